// SPDX-License-Identifier: MIT
#include "win32/ReportPrintJob.h"

#include "printout/PrintFailure.h"
#include "win32/ReportPageDrawing.h"
#include "win32/Utf16.h"

#include <windows.h>
#include <winspool.h>

#include <memory>

namespace win32 {

using printout::Failure;
using printout::PrintError;

namespace {

// What the spooler's library gives of the default printer.
class Spooler
{
public:
    Spooler() : m_library(LoadLibraryW(L"winspool.drv"))
    {
        // The library is loaded by hand, so a failure can be told as a print error like the
        // others.
        if (!m_library)
            throw PrintError(Failure::Other, {}, SystemMessage(GetLastError()));
        m_getDefaultPrinter = Function<decltype(&GetDefaultPrinterW)>("GetDefaultPrinterW");
        m_openPrinter = Function<decltype(&OpenPrinterW)>("OpenPrinterW");
        m_closePrinter = Function<decltype(&ClosePrinter)>("ClosePrinter");
    }
    ~Spooler() { FreeLibrary(m_library); }
    Spooler(const Spooler &) = delete;
    Spooler &operator=(const Spooler &) = delete;

    // The default printer's name; none when there is no default printer.
    std::wstring DefaultPrinter() const
    {
        DWORD size = 0;
        // Asked without a buffer, the call fails on purpose and puts the needed length, terminator
        // included, in `size`.
        m_getDefaultPrinter(nullptr, &size);
        // Any error but a buffer too small means that there is no name to fetch.
        if (GetLastError() != ERROR_INSUFFICIENT_BUFFER || size == 0)
            throw PrintError(Failure::NoDefaultPrinter);
        std::wstring name(size, L'\0');
        if (!m_getDefaultPrinter(name.data(), &size))
            throw PrintError(Failure::NoDefaultPrinter);
        // Drops the terminator that `size` counted: a name of 5 characters comes in a buffer of 6
        // and is cut back to 5.
        name.resize(wcsnlen(name.c_str(), name.size()));
        return name;
    }

    // Whether the printer can be opened.
    bool CanOpen(const std::wstring &printer) const
    {
        HANDLE handle = nullptr;
        if (!m_openPrinter(const_cast<wchar_t *>(printer.c_str()), &handle, nullptr))
            return false;
        m_closePrinter(handle);
        return true;
    }

    // Gives the system's text for an error code in UTF-8. Callers pass GetLastError() directly,
    // before another call can change it.
    static std::string SystemMessage(DWORD error)
    {
        wchar_t *text = nullptr;
        // With ALLOCATE_BUFFER the system allocates the text and writes its address through the
        // pointer argument, hence the cast. IGNORE_INSERTS leaves placeholders such as %1 as they
        // are, since no values are given for them.
        const DWORD length =
                FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM
                                       | FORMAT_MESSAGE_IGNORE_INSERTS,
                               nullptr, error, 0, reinterpret_cast<wchar_t *>(&text), 0, nullptr);
        std::wstring message(text ? std::wstring_view(text, length) : std::wstring_view());
        LocalFree(text);
        // System messages end in a line break, which would spoil the sentence they are put in.
        while (!message.empty() && iswspace(message.back()))
            message.pop_back();
        // A code without a text is still told by number, for example "error 1801".
        return message.empty() ? "error " + std::to_string(error) : ToUtf8(message);
    }

private:
    // Finds a function of the library by its exported name and gives it the type that the Windows
    // header declares, so calls through the pointer are checked like direct ones.
    template <typename Pointer>
    Pointer Function(const char *name) const
    {
        const auto function = reinterpret_cast<Pointer>(
                reinterpret_cast<void (*)()>(GetProcAddress(m_library, name)));
        if (!function)
            throw PrintError(Failure::Other, {}, SystemMessage(GetLastError()));
        return function;
    }

    // Must stay loaded as long as the pointers below are used, since they point into it.
    HMODULE m_library;
    decltype(&GetDefaultPrinterW) m_getDefaultPrinter = nullptr;
    decltype(&OpenPrinterW) m_openPrinter = nullptr;
    decltype(&ClosePrinter) m_closePrinter = nullptr;
};

struct DeviceContextDeleter
{
    void operator()(HDC dc) const { DeleteDC(dc); }
};
using DeviceContext = std::unique_ptr<std::remove_pointer_t<HDC>, DeviceContextDeleter>;

// One document on the printer, ended by AbortDoc unless it was ended whole.
class Document
{
public:
    // Starts the job. If StartDocW fails, the constructor throws and the destructor does not run,
    // so AbortDoc is not called for a job that never began.
    Document(HDC dc, const std::string &printer) : m_dc(dc), m_printer(printer)
    {
        const std::wstring title = ToUtf16(printout::JobTitle);
        DOCINFOW info{};
        info.cbSize = sizeof info;
        info.lpszDocName = title.c_str();
        if (StartDocW(dc, &info) <= 0)
            throw PrintError(Failure::Refused, printer, Spooler::SystemMessage(GetLastError()));
    }
    ~Document()
    {
        // Reached without End when a page failed or something threw: the job is then given up and
        // not left half printed.
        if (!m_ended)
            AbortDoc(m_dc);
    }
    Document(const Document &) = delete;
    Document &operator=(const Document &) = delete;

    // Throws JobFailed when the step failed.
    void Check(int result) const
    {
        if (result <= 0)
            throw PrintError(Failure::JobFailed, m_printer, Spooler::SystemMessage(GetLastError()));
    }

    void End()
    {
        const int result = EndDoc(m_dc);
        // Set before the result is checked, so that a failed EndDoc throws without AbortDoc
        // following it.
        m_ended = true;
        Check(result);
    }

private:
    HDC m_dc;
    // A reference, so the name must outlive the document.
    const std::string &m_printer;
    bool m_ended = false;
};

} // namespace

// The locals are destroyed in reverse order, and that order matters: the document is aborted if
// need be, then the fonts leave the device context, then the context is deleted, and the spooler's
// library goes last.
std::string PrintReportOnDefaultPrinter(const std::vector<reportlines::Line> &lines,
                                        const std::function<void()> &answered)
{
    const Spooler spooler;
    const std::wstring printer = spooler.DefaultPrinter();
    // Each call restarts the watching side's count of silence, so it stands after each step that
    // may wait for the print system.
    answered();
    if (!spooler.CanOpen(printer))
        throw PrintError(Failure::InvalidPrinter);
    const DeviceContext dc(CreateDCW(L"WINSPOOL", printer.c_str(), nullptr, nullptr));
    if (!dc)
        throw PrintError(Failure::InvalidPrinter);
    answered();

    const FormattedReport report = FormatReport(lines);
    GdiFonts fonts(dc.get(), report.Formats);
    // Laid out in the printer's own units and fonts, so the line breaks fit what is drawn. This
    // happens before the document starts, so an exception here leaves no job behind.
    const std::vector<LaidOutPage> pages = LayOutPages(report, PrintableArea(dc.get()), fonts);

    const std::string printerName = ToUtf8(printer);
    Document document(dc.get(), printerName);
    answered();
    // LayOutPages gives at least one page, so an empty report still prints a blank one.
    for (const LaidOutPage &page : pages) {
        document.Check(StartPage(dc.get()));
        DrawPage(dc.get(), page, fonts);
        document.Check(EndPage(dc.get()));
        answered();
    }
    // Only now is the job whole; until here, any exception makes the document's destructor abort
    // it.
    document.End();
    return printerName;
}

} // namespace win32
