// Which blocks of which disks the logical drives take. The caller holds `cda_lock`.
//
// Arrays can have disks in common: a change of their drives that reached only some of the logical drives leaves the
// others behind as an array of their own. What looks free in one of the two may then hold the data of the other.
#pragma once

#include <limits>

#include "storc_common/device_set.h"
#include "storc_config_controller/editable_records.h"

inline constexpr std::uint64_t kEndOfDisks = std::numeric_limits<std::uint64_t>::max();

/// The blocks from `start` to just before `end` on each of the disks.
struct Extent {
    DeviceSet disks;
    std::uint64_t start = 0;
    std::uint64_t end = 0;

    bool Overlaps(const Extent& other) const
    {
        return start < other.end && other.start < end && disks.Overlaps(other.disks);
    }
};

/// Empty when the controller has no such drive.
Extent LiveExtent(PCDA cda, std::uint16_t ld_number);

/// The first block from which on none of the drives holds data of a live logical drive that this configuration keeps.
/// The commit creates and moves logical drives before it transforms the others, so it can put none in front of that.
std::uint64_t EndOfLiveData(PCDA cda, std::span<const std::uint16_t> pd_numbers);

/// Whether a logical drive of another array has any of these blocks of the array's disks, or is staged to get them.
bool IsTakenByAnotherArray(PCDA cda, const EDITABLE_ARRAY& array, std::uint64_t start, std::uint64_t end);
