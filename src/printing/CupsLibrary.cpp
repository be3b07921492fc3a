// SPDX-License-Identifier: MIT
#include "printing/CupsLibrary.h"

#include <dlfcn.h>

#include <optional>
#include <type_traits>

namespace printing {

namespace {

std::optional<CupsLibrary> Open()
{
    void *const handle = dlopen("libcups.so.2", RTLD_LAZY | RTLD_LOCAL);
    if (!handle)
        return std::nullopt;
    CupsLibrary library;
    bool complete = true;
    const auto resolve = [&](auto &function, const char *name) {
        function =
                reinterpret_cast<std::remove_reference_t<decltype(function)>>(dlsym(handle, name));
        complete = complete && function;
    };
#define CUPS_LIBRARY_RESOLVE(name) resolve(library.name, #name);
    CUPS_LIBRARY_FUNCTIONS(CUPS_LIBRARY_RESOLVE)
#undef CUPS_LIBRARY_RESOLVE
    if (!complete) {
        dlclose(handle);
        return std::nullopt;
    }
    return library;
}

} // namespace

const CupsLibrary *CupsLibrary::Get()
{
    // Opened by whichever print asks first (C++ makes that thread-safe), and kept to the end.
    static const std::optional<CupsLibrary> library = Open();
    return library ? &*library : nullptr;
}

} // namespace printing
