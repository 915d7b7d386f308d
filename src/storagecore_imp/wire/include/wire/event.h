#pragma once

#include "wire/record.h"

namespace wire {

/// Reply to NEXT EVENT. All three codes are 0 when no event is pending.
struct _ControllerEvent : Record<512> {
    static constexpr U16<4> event_class_code{};
    static constexpr U16<6> event_subclass_code{};
    static constexpr U16<8> event_detail_code{};
    static constexpr Text<74, 438> message{};
};

inline constexpr std::uint16_t kSerialLogEventClass = 11;
inline constexpr std::uint8_t kHighestEventFilter = 3;

/// The bits of the index of NEXT EVENT.
inline constexpr std::uint32_t kEventIndexNext = 0x0001;
inline constexpr std::uint32_t kEventIndexFilter = 0x0030;
inline constexpr std::uint32_t kEventIndexSerialLog = 0x8000;

constexpr std::uint32_t NextEventIndex(std::uint8_t filter, bool serial_log)
{
    return (std::uint32_t{filter} << 4 & kEventIndexFilter) | kEventIndexNext | (serial_log ? kEventIndexSerialLog : 0);
}

}  // namespace wire
