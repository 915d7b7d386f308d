// The table in a reply of ReadMirrorPairs.
#pragma once

#include <optional>

#include "storagecore/features.h"
#include "syscore/debug.h"
#include "wire/logical_drive_config.h"

/// `function` is the name under which an oversized table is logged.
inline wire::View MirrorPairTable(const char* function, PCDA cda, wire::View reply)
{
    using Pairs = wire::MIRROR_DRIVE_PAIR_INFO;
    if (!_SA_ControllerSupportsExtendedDriveMap(cda)) return reply;
    SA_ASSERT_IN(function, reply.get(Pairs::wMaximumPhysicalDevicesSupported) <= kMaxPhysicalDrivesSupported,
                 "mirror_pair_buffer->wMaximumPhysicalDevicesSupported <= kMaxPhysicalDrivesSupported",
                 "Get Mirror Pair Info supports more pd that we do");
    return reply.sub(reply.get(Pairs::extended_table_offset));
}

/// The drive's partner or group, as the controller states it; nothing when the table ends before the drive.
inline std::optional<std::uint16_t> MirrorPairEntry(wire::View table, std::uint16_t drive)
{
    using Pairs = wire::MIRROR_DRIVE_PAIR_INFO;
    if (drive >= table.size() / Pairs::table.stride) return std::nullopt;
    return table.get(Pairs::table, drive);
}
