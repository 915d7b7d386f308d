// Locations and paths, which drives and enclosures report in the same way.
#pragma once

#include <bit>
#include <optional>

#include "storagecore/features.h"
#include "storc_common/text_result.h"
#include "wire/physical_drive.h"

/// The names point into a cached reply, so a location is good only while `cda_lock` is held.
struct Location {
    std::string_view long_connector_name;  ///< Blank: the short name is used.
    std::string_view short_connector_name;
    std::uint8_t box = wire::kNoNumber;
    std::optional<std::uint8_t> bay;  ///< Only drives have one.
};

/// The buffer that a text of this format needs, however long its parts turn out.
std::size_t LocationTextSize(SA_LOCATION_FORMAT format, bool with_bay);

void AppendLocation(TextResult& text, const Location& location, SA_LOCATION_FORMAT format);

// `Reply` is wire::IDENTIFY_PHYSICAL_DRIVE or wire::SENSE_BUS_PARAMETERS. The maps have one bit a path.

template <class Reply>
Location PathLocation(PCDA cda, const Reply& reply, std::uint8_t path)
{
    Location location{.short_connector_name = reply.get(Reply::path_connector_names, path),
                      .box = reply.get(Reply::path_box_numbers, path)};
    if (SA_ControllerSupportsLongConnectorNames(cda)) {
        location.long_connector_name = reply.get(Reply::path_long_connector_names, path);
    }
    return location;
}

template <class Reply>
bool HasValidActivePath(const Reply& reply)
{
    return reply.get(Reply::bActivePathNumber) < wire::kPathsPerDevice;
}

template <class Reply>
std::uint8_t ActivePaths(const Reply& reply)
{
    const unsigned main_path = HasValidActivePath(reply) ? 1U << reply.get(Reply::bActivePathNumber) : 0;
    return static_cast<std::uint8_t>(reply.get(Reply::extra_active_paths) | main_path);
}

template <class Reply>
std::uint8_t PresentPaths(const Reply& reply)
{
    return reply.get(Reply::present_paths) | reply.get(Reply::extra_present_paths);
}

template <class Reply>
std::uint8_t PathCount(const Reply& reply)
{
    const unsigned paths = PresentPaths(reply) | reply.get(Reply::failed_paths) | reply.get(Reply::extra_active_paths);
    return static_cast<std::uint8_t>(std::popcount(paths));
}
