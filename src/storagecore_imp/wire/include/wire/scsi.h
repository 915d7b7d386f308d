// The SCSI commands that the storage core sends to a drive itself.
#pragma once

#include "wire/record.h"

namespace wire {

enum class ScsiOpcode : std::uint8_t { kTestUnitReady = 0x00, kInquiry = 0x12, kStartStopUnit = 0x1B };

/// A six-byte command. Left zeroed it is TEST UNIT READY.
struct CDB6 : Record<6> {
    static constexpr Field<ScsiOpcode, 0> opcode{};
};

struct INQUIRY_CDB : CDB6 {
    static constexpr Bit<1, 0> vital_product_data{};
    static constexpr U8<2> page{};
    static constexpr BigEndian<std::uint16_t, 3> allocation_length{};
};

struct START_STOP_UNIT_CDB : CDB6 {
    static constexpr Bit<1, 0> immediate{};
    static constexpr Bit<4, 0> start{};
};

/// The start of the standard inquiry data.
struct INQUIRY_HEADER : Record<5> {
    static constexpr U8<4> remaining_length{};
};

/// The start of a page of vital product data.
struct VPD_HEADER : Record<4> {
    static constexpr U8<1> page{};
    static constexpr BigEndian<std::uint16_t, 2> remaining_length{};
};

inline constexpr std::uint8_t kUnitSerialNumberPage = 0x80;

}  // namespace wire
