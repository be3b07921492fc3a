// SPDX-License-Identifier: MIT
#pragma once

#include <cstring>
#include <string>

namespace printing {

// Overwrites `secret` (a password) where it lies in memory, and empties it: what the pupil typed
// is not kept once it has been passed on.
inline void Forget(std::string &secret)
{
    explicit_bzero(secret.data(), secret.size());
    secret.clear();
}

} // namespace printing
