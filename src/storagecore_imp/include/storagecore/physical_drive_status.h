// Whether a physical drive is there, and how it fares.
#pragma once

#include "storagecore/types.h"

/// A severity in the low two bits, and the pd_status bits that account for it. A sound drive has 0.
using SA_PHYSICAL_DRIVE_STATUS = std::uint32_t;

enum class SA_DRIVE_SEVERITY : std::uint8_t { kNone = 0, kMinor = 1, kWarning = 2, kFailed = 3 };

namespace pd_status {
inline constexpr std::uint32_t kSeverityMask = 0x3;
inline constexpr std::uint32_t kNotConfigurable = 0x4;
inline constexpr std::uint32_t kFailed = 0x100;  ///< For a reason without a bit of its own, or unreadable.
inline constexpr std::uint32_t kDisabled = 0x200;
inline constexpr std::uint32_t kPredictiveFailure = 0x800;
inline constexpr std::uint32_t kWornOut = 0x1000;
inline constexpr std::uint32_t kTransient = 0x2000;
inline constexpr std::uint32_t kErasing = 0x4000;
inline constexpr std::uint32_t kInvalidSize = 0x8000;  ///< Reserved.
inline constexpr std::uint32_t kFirmwareUpdateRequired = 0x10000;
inline constexpr std::uint32_t kExposedToOs = 0x20000;
inline constexpr std::uint32_t kMaskedWithInvalidCcm = 0x40000;
inline constexpr std::uint32_t kUnsupportedForConfig = 0x80000;
inline constexpr std::uint32_t kRebuilding = 0x100000;
inline constexpr std::uint32_t kRebuildQueued = 0x200000;
inline constexpr std::uint32_t kHotRemoved = 0x400000;
inline constexpr std::uint32_t kEraseAborted = 0x800000;
inline constexpr std::uint32_t kSedFailed = 0x1000000;

constexpr SA_DRIVE_SEVERITY Severity(SA_PHYSICAL_DRIVE_STATUS status)
{
    return static_cast<SA_DRIVE_SEVERITY>(status & kSeverityMask);
}
}  // namespace pd_status

// What SA_GetPhysicalDriveLastFailureReason gives in place of one of the controller's reasons, 0 to 255.
inline constexpr std::uint16_t kFailureReasonNoSuchDrive = 256;
inline constexpr std::uint16_t kFailureReasonUnreadable = 512;

SC_BEGIN_INTERFACE

/// A drive that cannot be read counts as failed.
SA_PHYSICAL_DRIVE_STATUS SA_GetPhysicalDriveStatusInfo(PCDA cda, std::uint16_t pd_number);
SA_HEALTH SA_GetPhysicalDriveHealth(PCDA cda, std::uint16_t pd_number);
std::uint16_t SA_GetPhysicalDriveLastFailureReason(PCDA cda, std::uint16_t pd_number);

bool _SA_IsPhysicalDriveSupportedForConfig(PCDA cda, std::uint16_t pd_number);
/// The controller's reason bits; 0 unless the status has pd_status::kUnsupportedForConfig.
std::uint16_t SA_GetPhysicalDriveUnsupportedReasons(PCDA cda, std::uint16_t pd_number);

/// Whether the controller lists a device of any kind under this number.
bool SA_IsPhysicalDevicePresent(PCDA cda, std::uint16_t pd_number);
/// Whether SA_EnumerateControllerPhysicalDrives gives this number.
bool SA_IsPhysicalDrivePresent(PCDA cda, std::uint16_t pd_number);

SC_END_INTERFACE
