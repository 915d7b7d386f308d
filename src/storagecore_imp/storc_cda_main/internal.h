// What the files of this folder share among themselves.
#pragma once

#include "storc_cda_main/bmic.h"
#include "storc_cda_main/cached.h"

/// Logs a number that is out of range.
bool CheckLogicalDriveNumber(std::uint16_t ld_number);

bool SupportsLuCache(PCDA cda);

/// Whether a 32-bit block count of all ones stands for its 64-bit twin. Also true while the controller's features
/// cannot be read: a count that was cut would outlast the failure in its record, and a commit would write it back.
bool Has64BitBlockCounts(PCDA cda);

/// Reads one of the wire::lu_cache replies. Fails without a command on a controller that has no LU cache.
bool _SA_RequestLUCacheInfoBuffer(PCDA cda, std::uint16_t ld_number, std::uint16_t sub_command,
                                  wire::MutableView reply);

/// Whether the unique id of a storage volume, as a text that fits into `size` bytes, is `unique_id`.
bool __SA_CheckStorageVolumeUniqueIdMatch(const DeviceDescriptor* volume, const char* unique_id, std::uint16_t size);

/// The numbers whose configuration was read and describes a logical drive. Walk them under the lock.
inline auto ConfiguredLogicalDrives(const CDA& cda)
{
    return NumberRange([&cda](std::uint16_t previous) {
        return NextNumber(previous, cda.ld_record_list.size(),
                          [&](std::uint16_t number) { return cda.ld_record_list[number].configured; });
    });
}

/// Zeroes the fields that lie beyond the fixed part of a reply: older firmware keeps other data in their place.
template <class Record, class... Fields>
void ClearUnpublished(Record& reply, std::size_t fixed_length, Fields... fields)
{
    const auto clear = [&](auto field) {
        if (fixed_length <= field.offset) std::ranges::fill(reply.view(field).bytes(), 0);
    };
    (clear(fields), ...);
}

/// Of a map whose length the controller gives in bits, only the whole bytes count.
constexpr std::size_t WholeBytesOfBits(std::size_t bits) { return bits - bits % 8; }

// The steps of the array model after the logical drives were grouped, in their order.

/// Gives every logical drive its kind and its accelerator.
void ClassifyLogicalDrives(CDA& cda);
/// Gives the array its kind, which may change that of its logical drives.
void ClassifyArray(CDA& cda, ArrayRecord& array);
void AssignUsageOfMembers(CDA& cda, const ArrayRecord& array);
/// Marks the devices that are there, and gives a usage to those outside the arrays.
void SurveyDevices(CDA& cda);
