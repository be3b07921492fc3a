// SPDX-License-Identifier: MIT
#include "ui/KeyRepeats.h"

#include <QGuiApplication>
#include <QKeyEvent>

#include <X11/XKBlib.h>

bool KeyRepeats::IsRepeat(const QKeyEvent &press)
{
    const bool alreadyDown = !m_down.insert(press.key()).second;
    return alreadyDown || press.isAutoRepeat();
}

void KeyRepeats::Released(const QKeyEvent &release)
{
    m_down.erase(release.key());
}

void KeyRepeats::Forget()
{
    m_down.clear();
}

void KeyRepeats::AskForRepeatsWithoutReleases()
{
    const auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    Bool supported = False;
    if (x11 && x11->display())
        XkbSetDetectableAutoRepeat(x11->display(), True, &supported);
}
