// SPDX-License-Identifier: MIT
#pragma once

#include <cups/cups.h>

#include <set>
#include <string>

namespace printing {

class ServerConnection;

// Who prints, when the print system asks (HTTP 401) before it takes a print's request: libcups's
// own answers, as it gives them for `lp` (cupsDoAuthentication: the peer's credentials or the
// local certificate on this machine, Negotiate with the pupil's Kerberos ticket, Basic or Digest
// with a password), each scheme sent once. A password is asked of the pupil, never on a terminal:
// once per print, through the PrintQueue, and forgotten once libcups has it.
class Authentication
{
public:
    // Answers libcups's requests for a password on this thread, the print's worker, for as long
    // as it lives.
    explicit Authentication(ServerConnection &connection);
    ~Authentication();
    Authentication(const Authentication &) = delete;
    Authentication &operator=(const Authentication &) = delete;

    // After the print system asked who prints for a request posted to `resource`: true once the
    // connection carries a scheme not sent before, for the request to go again; false when the
    // refusal stays.
    bool Next(const std::string &resource);

private:
    static const char *Password(const char *prompt, http_t *http, const char *method,
                                const char *resource, void *self);
    const char *AskPupil();

    ServerConnection &m_connection;
    std::set<std::string> m_sent;
    bool m_asked = false;
    std::string m_user;
    std::string m_password; // forgotten once libcups has it
};

} // namespace printing
