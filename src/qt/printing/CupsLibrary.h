// SPDX-License-Identifier: MIT
#pragma once

#include <cups/cups.h>

namespace printing {

// The functions of the CUPS client library that printing uses, each one a member of the same
// name. The library is opened the first time the pupil prints rather than linked to the program:
// linked, it and the libraries it needs (GnuTLS, Kerberos, Avahi...) would load at every start,
// before the welcome box, for a program that most often never prints (`make bench` compares).
class CupsLibrary
{
public:
    // The library, opened once and kept open; null when it or one of its functions is missing.
    static const CupsLibrary *Get();

private:
    CupsLibrary();
    // The function of that name; null, and the library incomplete, when it is missing.
    void *Find(const char *name);

    // Declared before the functions, which are looked up in it as they are initialised.
    void *m_handle;
    bool m_complete = true;

public:
// A member is named by the macro argument, which cannot be put in parentheses.
// NOLINTNEXTLINE(bugprone-macro-parentheses)
#define CUPS_FUNCTION(name) decltype(&::name) name = reinterpret_cast<decltype(name)>(Find(#name))
    CUPS_FUNCTION(cupsServer);
    CUPS_FUNCTION(ippPort);
    CUPS_FUNCTION(cupsEncryption);
    CUPS_FUNCTION(cupsUser);
    CUPS_FUNCTION(cupsSetUser);
    CUPS_FUNCTION(cupsSetPasswordCB2);
    CUPS_FUNCTION(cupsDoAuthentication);
    CUPS_FUNCTION(httpConnect2);
    CUPS_FUNCTION(httpReconnect2);
    CUPS_FUNCTION(httpSetTimeout);
    CUPS_FUNCTION(httpClose);
    CUPS_FUNCTION(httpGetFd);
    CUPS_FUNCTION(httpGetStatus);
    CUPS_FUNCTION(httpGetKeepAlive);
    CUPS_FUNCTION(httpIsEncrypted);
    CUPS_FUNCTION(httpEncryption);
    CUPS_FUNCTION(httpFlush);
    CUPS_FUNCTION(httpFlushWrite);
    CUPS_FUNCTION(httpWait);
    CUPS_FUNCTION(httpUpdate);
    CUPS_FUNCTION(httpStatus);
    CUPS_FUNCTION(httpClearFields);
    CUPS_FUNCTION(httpSetField);
    CUPS_FUNCTION(httpSetLength);
    CUPS_FUNCTION(httpSetExpect);
    CUPS_FUNCTION(httpGetAuthString);
    CUPS_FUNCTION(httpPost);
    CUPS_FUNCTION(httpSeparateURI);
    CUPS_FUNCTION(cupsGetNamedDest);
    CUPS_FUNCTION(cupsGetDefault2);
    CUPS_FUNCTION(cupsFreeDests);
    CUPS_FUNCTION(cupsGetOption);
    CUPS_FUNCTION(cupsCopyDestInfo);
    CUPS_FUNCTION(cupsFreeDestInfo);
    CUPS_FUNCTION(cupsFindDestDefault);
    CUPS_FUNCTION(cupsGetDestMediaByName);
    CUPS_FUNCTION(cupsGetDestMediaDefault);
    CUPS_FUNCTION(pwgMediaForPPD);
    CUPS_FUNCTION(cupsEncodeOptions2);
    CUPS_FUNCTION(cupsWriteRequestData);
    CUPS_FUNCTION(cupsDoRequest);
    CUPS_FUNCTION(cupsLastError);
    CUPS_FUNCTION(ippNew);
    CUPS_FUNCTION(ippNewRequest);
    CUPS_FUNCTION(ippDelete);
    CUPS_FUNCTION(ippLength);
    CUPS_FUNCTION(ippWrite);
    CUPS_FUNCTION(ippSetState);
    CUPS_FUNCTION(ippRead);
    CUPS_FUNCTION(ippGetStatusCode);
    CUPS_FUNCTION(ippErrorString);
    CUPS_FUNCTION(ippAddString);
    CUPS_FUNCTION(ippAddInteger);
    CUPS_FUNCTION(ippAddSeparator);
    CUPS_FUNCTION(ippFindAttribute);
    CUPS_FUNCTION(ippFirstAttribute);
    CUPS_FUNCTION(ippNextAttribute);
    CUPS_FUNCTION(ippGetName);
    CUPS_FUNCTION(ippGetGroupTag);
    CUPS_FUNCTION(ippGetInteger);
    CUPS_FUNCTION(ippGetString);
#undef CUPS_FUNCTION
};

} // namespace printing
