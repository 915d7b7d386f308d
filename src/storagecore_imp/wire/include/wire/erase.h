#pragma once

#include "wire/device_map.h"
#include "wire/drive_commands.h"

namespace wire {

/// What follows the header of `ERASE_STATE`, by device number.
struct ERASE_ENTRIES : Record<kDeviceNumbers * ERASE_ENTRY::kSize> {
    static constexpr Array<ERASE_ENTRY, 0, kDeviceNumbers> entries{};
};

/// The start of the reply to SENSE ERASE STATUS.
struct ERASE_STATE : Record<16> {
    static constexpr U32<0> header_length{};  ///< where the entries start
    static constexpr U16<8> wMaximumPhysicalDevicesSupported{};
    static constexpr U16<10> wMaximumLogicalDevicesSupported{};
    static constexpr U32<12> dwTotalStructureLength{};

    /// How much to ask for at first when the entry of `device` is wanted.
    static constexpr std::uint32_t FirstReadSize(std::uint16_t device) { return (device + 333U) * 2; }
};

}  // namespace wire
