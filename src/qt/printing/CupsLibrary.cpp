// SPDX-License-Identifier: MIT
#include "printing/CupsLibrary.h"

#include <dlfcn.h>

namespace printing {

const CupsLibrary *CupsLibrary::Get()
{
    // Opened by whichever print asks first (C++ makes that thread-safe), and kept to the end.
    static const CupsLibrary library;
    return library.m_complete ? &library : nullptr;
}

CupsLibrary::CupsLibrary() : m_handle(dlopen("libcups.so.2", RTLD_LAZY | RTLD_LOCAL))
{
    if (m_handle && !m_complete)
        dlclose(m_handle);
}

void *CupsLibrary::Find(const char *name)
{
    void *function = m_handle ? dlsym(m_handle, name) : nullptr;
    m_complete = m_complete && function;
    return function;
}

} // namespace printing
