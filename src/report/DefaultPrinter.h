#pragma once

#include <memory>

class QPrinter;

namespace report {

// The system's default printer, ready to print on. Throws PrintError with
// NoDefaultPrinterMessage when no default printer is set (or no print system answers), and with
// InvalidPrinterMessage when the default names a printer that cannot be used. Never another
// printer in its place, nor a file.
std::unique_ptr<QPrinter> OpenDefaultPrinter();

} // namespace report
