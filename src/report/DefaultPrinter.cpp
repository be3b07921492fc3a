#include "DefaultPrinter.h"

#include "PrintError.h"

#include <QPrinter>
#include <QPrinterInfo>

#include <cups/cups.h>
#include <dlfcn.h>

namespace report {

namespace {

// True when CUPS has a default destination by name: from LPDEST or PRINTER, or the scheduler's
// own default. The name may be one that no queue has.
// The CUPS library is opened here, when the pupil prints, rather than linked to the program:
// Qt's print plugin has loaded it by then, while linking it would load it and its many
// dependencies at every start, before the welcome box.
bool IsDefaultNamed()
{
    void *const cups = dlopen("libcups.so.2", RTLD_LAZY);
    if (!cups)
        return false;
    using GetDefault = decltype(&cupsGetDefault2);
    const auto getDefault = reinterpret_cast<GetDefault>(dlsym(cups, "cupsGetDefault2"));
    const bool named = getDefault && getDefault(CUPS_HTTP_DEFAULT) != nullptr;
    dlclose(cups);
    return named;
}

} // namespace

std::unique_ptr<QPrinter> OpenDefaultPrinter()
{
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull()) {
        // Qt knows only defaults that exist.
        throw PrintError(
                std::string(IsDefaultNamed() ? InvalidPrinterMessage : NoDefaultPrinterMessage));
    }
    auto printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    // A printer Qt cannot reach is quietly swapped for another one, or for a PDF file.
    if (printer->outputFormat() != QPrinter::NativeFormat
        || printer->printerName() != info.printerName())
        throw PrintError(std::string(InvalidPrinterMessage));
    return printer;
}

} // namespace report
