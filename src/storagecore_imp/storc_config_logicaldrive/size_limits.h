// How small and how large an editable logical drive may be, in blocks. The caller holds `cda_lock`.
#pragma once

#include "storc_config_array/layout.h"

/// Before it is rounded down to whole cylinders.
inline constexpr std::uint64_t kMinLogicalDriveBlocks = 32768;

std::uint64_t MinimumSize(const EDITABLE_ARRAY& array, const EDITABLE_LOGICAL_DRIVE& drive);
/// What fits between its offset and the end of the drives.
std::uint64_t MaximumSize(PCDA cda, const EDITABLE_ARRAY& array, const EDITABLE_LOGICAL_DRIVE& drive);
/// What it can grow to when the drives behind it make room.
std::uint64_t MaximumExtendedSize(PCDA cda, const EDITABLE_ARRAY& array, const EDITABLE_LOGICAL_DRIVE& drive);
/// What it must not fall below: its size on the controller, or the minimum for a new one.
std::uint64_t CurrentSize(PCDA cda, const EDITABLE_ARRAY& array, const EDITABLE_LOGICAL_DRIVE& drive);

/// 0 for a block size of 0.
constexpr std::uint64_t BytesToBlocks(std::uint64_t bytes, std::uint32_t block_size)
{
    return block_size == 0 ? 0 : bytes / block_size;
}
