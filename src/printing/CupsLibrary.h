// SPDX-License-Identifier: MIT
#pragma once

#include <cups/cups.h>

// The functions of the CUPS client library that printing uses, each one a member of the same
// name. The library is opened the first time the pupil prints rather than linked to the program:
// linked, it and the libraries it needs (GnuTLS, Kerberos, Avahi...) would load at every start,
// before the welcome box, for a program that most often never prints (`make bench` compares).
// clang-format off
#define CUPS_LIBRARY_FUNCTIONS(X) \
  X(cupsServer) X(ippPort) X(cupsEncryption) X(cupsUser) X(cupsSetPasswordCB2) X(httpConnect2) \
  X(httpReconnect2) X(httpSetTimeout) X(httpClose) X(httpGetFd) X(httpGetStatus) \
  X(httpFlushWrite) X(httpWait) X(httpUpdate) X(httpStatus) X(httpClearFields) X(httpSetField) \
  X(httpSetLength) X(httpSetExpect) X(httpGetAuthString) X(httpPost) X(httpSeparateURI) \
  X(cupsGetNamedDest) X(cupsGetDefault2) X(cupsFreeDests) X(cupsGetOption) X(cupsCopyDestInfo) \
  X(cupsFreeDestInfo) X(cupsFindDestDefault) X(cupsGetDestMediaByName) \
  X(cupsGetDestMediaDefault) X(pwgMediaForPPD) X(cupsEncodeOptions2) X(cupsWriteRequestData) \
  X(cupsGetResponse) X(cupsDoRequest) X(cupsLastError) X(cupsLastErrorString) X(ippNewRequest) \
  X(ippDelete) X(ippLength) X(ippWrite) X(ippAddString) X(ippAddInteger) X(ippAddSeparator) \
  X(ippFindAttribute) X(ippFirstAttribute) X(ippNextAttribute) X(ippGetName) X(ippGetGroupTag) \
  X(ippGetInteger) X(ippGetString)
// clang-format on

namespace printing {

struct CupsLibrary
{
    // The library, opened once and kept open; null when it or one of its functions is missing.
    static const CupsLibrary *Get();

// A member is named by the macro argument, which cannot be put in parentheses.
// NOLINTNEXTLINE(bugprone-macro-parentheses)
#define CUPS_LIBRARY_MEMBER(name) decltype(&::name) name = nullptr;
    CUPS_LIBRARY_FUNCTIONS(CUPS_LIBRARY_MEMBER)
#undef CUPS_LIBRARY_MEMBER
};

} // namespace printing
