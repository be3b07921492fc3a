// SPDX-License-Identifier: MIT
#include "printing/Authentication.h"

#include "printing/CupsLibrary.h"
#include "printing/PrintControl.h"
#include "printing/Secret.h"
#include "printing/ServerConnection.h"

#include <string_view>
#include <utility>

namespace printing {

namespace {

// How often libcups is asked for its next answer after one refusal. It offers the schemes in
// turn, some more than once (the local ones up to three times, a password twice), and one that
// was sent is not sent again.
constexpr int MostOffers = 4;

// The scheme of an Authorization value ("Basic ...", "PeerCred pupil").
std::string SchemeOf(std::string_view authorization)
{
    return std::string(authorization.substr(0, authorization.find(' ')));
}

} // namespace

Authentication::Authentication(ServerConnection &connection) : m_connection(connection)
{
    m_connection.Cups().cupsSetPasswordCB2(&Password, this);
}

Authentication::~Authentication()
{
    // libcups's own would ask on a terminal.
    const auto none = [](const char *, http_t *, const char *, const char *,
                         void *) -> const char * { return nullptr; };
    m_connection.Cups().cupsSetPasswordCB2(none, nullptr);
    Forget(m_password);
}

bool Authentication::Next(const std::string &resource)
{
    const CupsLibrary &cups = m_connection.Cups();
    http_t *http = m_connection.Http();
    for (int offer = 0; offer < MostOffers; ++offer) {
        const int failed = cups.cupsDoAuthentication(http, "POST", resource.c_str());
        // libcups has its own copy now, in the connection, which goes with it.
        Forget(m_password);
        const char *authorization = cups.httpGetAuthString(http);
        if (failed != 0 || !authorization)
            return false;
        if (m_sent.insert(SchemeOf(authorization)).second)
            return true;
    }
    return false;
}

const char *Authentication::Password(const char *, http_t *, const char *, const char *, void *self)
{
    return static_cast<Authentication *>(self)->AskPupil();
}

// libcups asks again after a password that was not taken: the pupil is asked once.
const char *Authentication::AskPupil()
{
    if (std::exchange(m_asked, true))
        return nullptr;
    const CupsLibrary &cups = m_connection.Cups();
    m_user = cups.cupsUser();
    if (!m_connection.Control().AskForPassword(m_connection.ServerName(), m_user, m_password))
        return nullptr;
    // libcups sends the password with the name of its user.
    if (!m_user.empty())
        cups.cupsSetUser(m_user.c_str());
    return m_password.c_str();
}

} // namespace printing
