// SPDX-License-Identifier: MIT
#include "printing/Destination.h"

#include "printing/CupsLibrary.h"
#include "printing/PrintControl.h"
#include "printing/PrintError.h"
#include "printing/ServerConnection.h"

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <sstream>

namespace printing {

namespace {

// What the printer says nothing about its paper: A4, printable to the edges.
constexpr Paper UnknownPaper{ 210, 297, 0, 0, 0, 0 };

void ThrowIfCutShort(const ServerConnection &connection)
{
    if (connection.WasCutShort())
        throw connection.Unreachable();
}

struct DestinationInfo
{
    const CupsLibrary &Cups;
    http_t *Http;
    cups_dest_t *Dest;
    cups_dinfo_t *Info;

    std::optional<Paper> MediaNamed(const std::string &name) const
    {
        cups_size_t size{};
        if (!Cups.cupsGetDestMediaByName(Http, Dest, Info, name.c_str(), CUPS_MEDIA_FLAGS_DEFAULT,
                                         &size))
            return std::nullopt;
        return PaperOf(size);
    }

    static Paper PaperOf(const cups_size_t &size)
    {
        // cups_size_t gives hundredths of a millimetre.
        constexpr double perMillimetre = 100;
        return { size.width / perMillimetre, size.length / perMillimetre,
                 size.left / perMillimetre,  size.top / perMillimetre,
                 size.right / perMillimetre, size.bottom / perMillimetre };
    }

    // The media the saved options choose: `media` (a size, perhaps with a source or a type after
    // a comma) or the printer driver's PageSize, each by its own name or as a driver's name for
    // a size ("A5"); then the printer's own default.
    std::vector<std::string> ChosenMediaNames() const
    {
        std::vector<std::string> names;
        const auto add = [this, &names](const std::string &name) {
            names.push_back(name);
            if (const pwg_media_t *pwg = Cups.pwgMediaForPPD(name.c_str()))
                names.emplace_back(pwg->pwg);
        };
        if (const char *media = Cups.cupsGetOption("media", Dest->num_options, Dest->options)) {
            std::istringstream parts(media);
            for (std::string part; std::getline(parts, part, ',');)
                add(part);
        } else if (const char *pageSize =
                           Cups.cupsGetOption("PageSize", Dest->num_options, Dest->options)) {
            add(pageSize);
        }
        if (ipp_attribute_t *byDefault = Cups.cupsFindDestDefault(Http, Dest, Info, "media")) {
            if (const char *name = Cups.ippGetString(byDefault, 0, nullptr))
                names.emplace_back(name);
        }
        return names;
    }

    Paper ChosenPaper() const
    {
        const std::vector<std::string> names = ChosenMediaNames();
        const auto known =
                std::find_if(names.begin(), names.end(), [this](const std::string &name) {
                    return MediaNamed(name).has_value();
                });
        if (known != names.end())
            return *MediaNamed(*known);
        cups_size_t size{};
        if (Cups.cupsGetDestMediaDefault(Http, Dest, Info, CUPS_MEDIA_FLAGS_DEFAULT, &size))
            return PaperOf(size);
        return UnknownPaper;
    }
};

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
    ThrowIfCutShort(connection);
    if (!dest) {
        // No answer at all (libcups may still tell "not found").
        if (cups.httpGetStatus(http) == HTTP_STATUS_ERROR
            || cups.cupsLastError() != IPP_STATUS_ERROR_NOT_FOUND)
            throw connection.Unreachable();
        // A default that the environment or the scheduler names (cupsGetDefault2 asks libcups
        // which), and yet none found: the pupil's settings name one that does not exist.
        const bool named = cups.cupsGetDefault2(http) != nullptr;
        ThrowIfCutShort(connection);
        throw PrintError(named ? Failure::InvalidPrinter : Failure::NoDefaultPrinter);
    }
    connection.Control().Answered();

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
    ThrowIfCutShort(connection);
    connection.Control().Answered();
    destination.Media = info ? DestinationInfo{ cups, http, dest.get(), info.get() }.ChosenPaper()
                             : UnknownPaper;
    return destination;
}

} // namespace printing
