// SPDX-License-Identifier: MIT
#include "printout/PrintFailure.h"
#include "win32/Utf16.h"

#include <windows.h>

#include <cstdio>
#include <string>

// Prints one line, the first argument, on the default printer through the Windows spooler, under
// the report's job title, as the program prints its report: GetDefaultPrinterW, CreateDCW on
// WINSPOOL, StartDocW, a page, EndDoc. Says which printer it used; on a failure, which step failed
// and Windows's error, with exit status 1. printing_test.py checks what the printer received.

namespace {

int Failed(const char *step)
{
    std::fprintf(stderr, "%s failed: error %lu\n", step, GetLastError());
    return 1;
}

} // namespace

int wmain(int argc, const wchar_t *const argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: print_line LINE\n");
        return 2;
    }
    const std::wstring line = argv[1];

    DWORD size = 0;
    GetDefaultPrinterW(nullptr, &size);
    std::wstring printer(size, L'\0');
    if (size == 0 || !GetDefaultPrinterW(printer.data(), &size))
        return Failed("GetDefaultPrinterW");
    printer.resize(size - 1);
    std::printf("printer: %s\n", win32::ToUtf8(printer).c_str());

    HDC printerContext = CreateDCW(L"WINSPOOL", printer.c_str(), nullptr, nullptr);
    if (!printerContext)
        return Failed("CreateDCW");
    const std::wstring title = win32::ToUtf16(printout::JobTitle);
    DOCINFOW document{};
    document.cbSize = sizeof document;
    document.lpszDocName = title.c_str();
    int status = 0;
    if (StartDocW(printerContext, &document) <= 0) {
        status = Failed("StartDocW");
    } else {
        if (StartPage(printerContext) <= 0)
            status = Failed("StartPage");
        else if (!TextOutW(printerContext, 0, 0, line.c_str(), static_cast<int>(line.size())))
            status = Failed("TextOutW");
        else if (EndPage(printerContext) <= 0)
            status = Failed("EndPage");
        if (status != 0)
            AbortDoc(printerContext);
        else if (EndDoc(printerContext) <= 0)
            status = Failed("EndDoc");
    }
    DeleteDC(printerContext);
    return status;
}
