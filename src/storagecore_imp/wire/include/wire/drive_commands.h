// The data of the controller's commands that act on physical drives.
#pragma once

#include "wire/record.h"

namespace wire {

/// The data of Bmic::kSenseIdentificationLeds and Bmic::kSetIdentificationLeds.
struct IDENTIFICATION_LEDS : Record<1024> {
    static constexpr std::uint32_t kTicksPerSecond = 10;
    static constexpr std::uint8_t kDark = 0;
    static constexpr std::uint8_t kLit = 1;

    static constexpr U32<0> duration{};  ///< in ticks
    static constexpr U32<4> elapsed{};   ///< in ticks
    static constexpr Bytes<8, 256> legacy_states{};
    static constexpr U16<264> maint_op{};  ///< where the states lie
    static constexpr U16<266> wMaximumPhysicalDevicesSupported{};
    static constexpr U32<268> structure_length{};

    static constexpr bool IsLit(std::uint8_t state) { return (state & 0xF1) == kLit; }

    /// One byte for each device number, as far as they lie inside the record.
    View states() const { return view().sub(get(maint_op), get(wMaximumPhysicalDevicesSupported)); }
    MutableView states() { return view().sub(get(maint_op), get(wMaximumPhysicalDevicesSupported)); }
};

/// The data of Bmic::kRequeryDevice.
struct REQUERY_DEVICE : Record<8> {
    static constexpr std::uint32_t kRequery = 1;
    static constexpr std::uint32_t kAllDevices = 0xFFFFFFFF;

    static constexpr U32<0> action{};
    static constexpr U32<4> device{};
};

/// The data of Bmic::kDisableDrive, for disabling and for re-enabling.
struct DISABLE_DRIVE : Record<512> {
    static constexpr U16<0> device{};
};

/// Reply to Bmic::kSenseDriveOemData.
struct DRIVE_OEM_DATA : Record<64> {};

/// Bmic::kMnpStatistics has no room for the high byte of a device number.
inline constexpr std::uint16_t kLastMnpDevice = 255;

/// The low bits of the `DeviceIndex` of Bmic::kMnpStatistics.
namespace mnp_statistics {
inline constexpr std::uint32_t kSense = 0x200;
inline constexpr std::uint32_t kReset = 0x1000;
inline constexpr std::uint32_t kResetWithSignature = 0x8400;
}  // namespace mnp_statistics

/// The data that resets a drive's MNP statistics.
struct MNP_RESET : Record<512> {
    static constexpr Text<0, 80> signature{};  ///< only for mnp_statistics::kResetWithSignature
};

/// A drive's MNP statistics. Only the controller knows what the counters count, so each is named by its place.
struct MNP_STATISTICS : Record<512> {
    static constexpr U32<68> service_minutes{};
    static constexpr U64<72> counter_72{};
    static constexpr U32<80> counter_80{};
    static constexpr U32<84> counter_84{};
    static constexpr U64<88> counter_88{};
    static constexpr U64<96> counter_96{};
    static constexpr U32<104> counter_104{};
    static constexpr U32<108> counter_108{};
    static constexpr U64<112> counter_112{};
    static constexpr U64<120> counter_120{};
    static constexpr U16<150> counter_150{};
    static constexpr U16<152> counter_152{};
    static constexpr U16<156> counter_156{};
    static constexpr U16<158> counter_158{};
    static constexpr U16<160> counter_160{};
    static constexpr U16<162> counter_162{};
    static constexpr U32<166> counter_166{};
    static constexpr U32<178> counter_178{};
    static constexpr U32<182> counter_182{};
    static constexpr U16<198> counter_198{};
    static constexpr U16<200> counter_200{};
    static constexpr U16<202> counter_202{};
    static constexpr U16<206> counter_206{};
    static constexpr U32<208> counter_208{};
};

/// One device's entry in the erase status.
struct ERASE_ENTRY : Record<2> {
    static constexpr Bits<0, 0, 3> status{};
    static constexpr Bits<0, 3, 2> sanitize_method{};  ///< for the two sanitizing kinds
    static constexpr Bits<0, 5, 3> kind{};
    static constexpr Bits<0, 8, 7> percent{};
};

namespace erase_kind {
inline constexpr std::uint8_t kLowLevelFormat = 0;
inline constexpr std::uint8_t kOnePass = 1;
inline constexpr std::uint8_t kTwoPasses = 2;
inline constexpr std::uint8_t kThreePasses = 3;
inline constexpr std::uint8_t kSanitize = 4;
inline constexpr std::uint8_t kSanitizeUnrestricted = 5;
}  // namespace erase_kind

}  // namespace wire
