// SPDX-License-Identifier: MIT
#include "printing/Destination.h"

#include "printing/CupsLibrary.h"
#include "printing/PrintControl.h"
#include "printout/PrintFailure.h"
#include "printing/ServerConnection.h"

#include <array>
#include <memory>
#include <sstream>

namespace printing {

using printout::Failure;
using printout::Paper;
using printout::PrintError;

namespace {

// What the printer says nothing about its paper: A4, printable to the edges.
constexpr Paper UnknownPaper{ .Width = 210, .Length = 297 };

// The paper the saved options choose, as the printer has it: `media` (a size, perhaps with a
// source or type after a comma) or the driver's PageSize, each by its name or as a driver's name
// ("A5"); else the printer's default media; else its own default paper.
Paper ChosenPaper(const CupsLibrary &cups, http_t *http, cups_dest_t *dest, cups_dinfo_t *info)
{
    std::vector<std::string> names;
    const auto add = [&cups, &names](const std::string &name) {
        names.push_back(name);
        if (const pwg_media_t *pwg = cups.pwgMediaForPPD(name.c_str()))
            names.emplace_back(pwg->pwg);
    };
    if (const char *media = cups.cupsGetOption("media", dest->num_options, dest->options)) {
        std::istringstream parts(media);
        for (std::string part; std::getline(parts, part, ',');)
            add(part);
    } else if (const char *pageSize =
                       cups.cupsGetOption("PageSize", dest->num_options, dest->options)) {
        add(pageSize);
    }
    if (ipp_attribute_t *byDefault = cups.cupsFindDestDefault(http, dest, info, "media")) {
        if (const char *name = cups.ippGetString(byDefault, 0, nullptr))
            names.emplace_back(name);
    }
    names.emplace_back(); // the printer's own default
    cups_size_t size{};
    for (const std::string &name : names) {
        if (name.empty() ? cups.cupsGetDestMediaDefault(http, dest, info, CUPS_MEDIA_FLAGS_DEFAULT,
                                                        &size)
                         : cups.cupsGetDestMediaByName(http, dest, info, name.c_str(),
                                                       CUPS_MEDIA_FLAGS_DEFAULT, &size)) {
            // cups_size_t gives hundredths of a millimetre.
            const auto mm = [](int hundredths) { return hundredths / 100.0; };
            return Paper{ mm(size.width), mm(size.length), mm(size.left),
                          mm(size.top),   mm(size.right),  mm(size.bottom) };
        }
    }
    return UnknownPaper;
}

// The path of `uri` ("/printers/NAME"), or empty.
std::string ResourceOf(const CupsLibrary &cups, const std::string &uri)
{
    std::array<char, 32> scheme{};
    std::array<char, 256> userName{};
    std::array<char, 256> host{};
    std::array<char, 1024> resource{};
    int port = 0;
    if (cups.httpSeparateURI(HTTP_URI_CODING_ALL, uri.c_str(), scheme.data(),
                             static_cast<int>(scheme.size()), userName.data(),
                             static_cast<int>(userName.size()), host.data(),
                             static_cast<int>(host.size()), &port, resource.data(),
                             static_cast<int>(resource.size()))
        < HTTP_URI_STATUS_OK)
        return {};
    return resource.data();
}

} // namespace

Destination FindDefaultDestination(const ServerConnection &connection)
{
    const CupsLibrary &cups = connection.Cups();
    http_t *http = connection.Http();

    const auto freeDest = [&cups](cups_dest_t *dest) { cups.cupsFreeDests(1, dest); };
    const std::unique_ptr<cups_dest_t, decltype(freeDest)> dest(
            cups.cupsGetNamedDest(http, nullptr, nullptr), freeDest);
    connection.ThrowIfCutShort();
    if (!dest) {
        // No answer at all (libcups may still tell "not found").
        if (cups.httpGetStatus(http) == HTTP_STATUS_ERROR
            || cups.cupsLastError() != IPP_STATUS_ERROR_NOT_FOUND)
            throw connection.Unreachable();
        // A default that the environment or the scheduler names (cupsGetDefault2 asks libcups
        // which), and yet none found: the pupil's settings name one that does not exist.
        const bool named = cups.cupsGetDefault2(http) != nullptr;
        connection.ThrowIfCutShort();
        throw PrintError(named ? Failure::InvalidPrinter : Failure::NoDefaultPrinter);
    }
    connection.Control().Responded();

    Destination destination;
    destination.Name = dest->name;
    for (int i = 0; i < dest->num_options; ++i)
        destination.Options.emplace_back(dest->options[i].name, dest->options[i].value);
    const char *uri = cups.cupsGetOption("printer-uri-supported", dest->num_options, dest->options);
    destination.Uri = uri ? uri : "ipp://localhost/printers/" + destination.Name;
    destination.Resource = ResourceOf(cups, destination.Uri);
    if (destination.Resource.empty())
        destination.Resource = "/printers/" + destination.Name;

    const auto freeInfo = [&cups](cups_dinfo_t *info) { cups.cupsFreeDestInfo(info); };
    const std::unique_ptr<cups_dinfo_t, decltype(freeInfo)> info(
            cups.cupsCopyDestInfo(http, dest.get()), freeInfo);
    connection.ThrowIfCutShort();
    connection.Control().Responded();
    destination.Media = info ? ChosenPaper(cups, http, dest.get(), info.get()) : UnknownPaper;
    return destination;
}

} // namespace printing
