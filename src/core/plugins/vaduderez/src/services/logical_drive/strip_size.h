#pragma once

#include <optional>

#include "model/value_maps.h"
#include "storagecore/editable_array.h"
#include "storagecore/editable_logical_drive.h"

namespace ESXI_Vaduderez {

/// The host's strip size in the blocks of the array that an editable logical drive lies on; 0 when their size is
/// unknown. Nothing for a value that is no strip size.
inline std::optional<std::uint32_t> StripSizeInBlocks(PCDA cda, std::uint16_t ld_number, std::uint32_t value)
{
    const auto bytes = stripSizeMap.FindKey(static_cast<PI::_PROPERTY_VALUE>(value));
    if (!bytes) return std::nullopt;
    const std::uint64_t block_size =
        SA_GetEditableArraySize(cda, SA_GetEditableLogicalDriveArray(cda, ld_number), SA_ARRAY_SIZE_TYPE::kBlockSize);
    return block_size == 0 ? 0 : static_cast<std::uint32_t>(*bytes / block_size);
}

}  // namespace ESXI_Vaduderez
