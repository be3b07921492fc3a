#include "DefaultPrinter.h"

#include "PrintError.h"

#include <QPrinter>
#include <QPrinterInfo>

#include <cups/cups.h>

namespace {

// True when CUPS has a default destination by name: from LPDEST or PRINTER, or the scheduler's
// own default. The name may be one that no queue has.
bool IsDefaultNamed()
{
    return cupsGetDefault2(CUPS_HTTP_DEFAULT) != nullptr;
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
