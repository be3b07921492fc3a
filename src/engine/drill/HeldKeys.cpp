// SPDX-License-Identifier: MIT
#include "drill/HeldKeys.h"

namespace drill {

// A set of the keys now down decides what repeats: inserting a key fails while it is there, until
// release or clearing removes it.
bool HeldKeys::IsRepeat(int key, bool markedAsRepeat)
{
    const bool alreadyDown = !m_down.insert(key).second;
    return alreadyDown || markedAsRepeat;
}

void HeldKeys::Released(int key)
{
    m_down.erase(key);
}

void HeldKeys::Forget()
{
    m_down.clear();
}

} // namespace drill
