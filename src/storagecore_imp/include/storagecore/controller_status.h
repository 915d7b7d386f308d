// How a controller, its cache, its backup power and its enclosures are doing.
#pragma once

#include <array>

#include "storagecore/types.h"

enum class SA_CONTROLLER_STATUS : std::uint8_t {
    kOk = 1,
    kUnreadable = 2,
    kBadZmrMode = 3,
    kCacheProblem = 4,
    kIncompatibleCacheModule = 5,
    kDiskNeedsFirmwareDowngrade = 6,
};

enum class SA_CACHE_STATUS : std::uint8_t {
    kUnreadable = 0,
    kOk = 1,
    kNotConfigured = 2,
    kTemporarilyDisabled = 3,
    kPermanentlyDisabled = 4,
};

/// The status in bits 0-3, the cache status in bits 4-7, the cache's error code in bits 8-15, and controller_status::
/// bits.
using SA_CONTROLLER_STATUS_INFO = std::uint32_t;

namespace controller_status {
inline constexpr std::uint32_t kFirstCacheWarning = 0x10000;
inline constexpr std::uint32_t kSecondCacheWarning = 0x20000;
inline constexpr std::uint32_t kThirdCacheWarning = 0x40000;
inline constexpr std::uint32_t kFourthCacheWarning = 0x80000;
inline constexpr std::uint32_t kOtherCacheError = 0x100000;
inline constexpr std::uint32_t kCacheHoldsDriveData = 0x200000;
inline constexpr std::uint32_t kLogicalDrivesFine = 0x1000000;  ///< Or there are none.
inline constexpr std::uint32_t kConfigurationTooNew = 0x2000000;
inline constexpr std::uint32_t kDrivesMisplaced = 0x10000000;
inline constexpr std::uint32_t kDrivePositionsChanged = 0x20000000;

inline constexpr std::uint32_t kFieldMask = 0xF;
inline constexpr unsigned kCacheStatusShift = 4;
inline constexpr unsigned kCacheErrorShift = 8;
inline constexpr std::uint32_t kLogicalDriveSummary = 0xFF000000;

constexpr SA_CONTROLLER_STATUS Status(SA_CONTROLLER_STATUS_INFO info)
{
    return static_cast<SA_CONTROLLER_STATUS>(info & kFieldMask);
}
constexpr SA_CACHE_STATUS CacheStatus(SA_CONTROLLER_STATUS_INFO info)
{
    return static_cast<SA_CACHE_STATUS>(info >> kCacheStatusShift & kFieldMask);
}
constexpr std::uint8_t CacheErrorCode(SA_CONTROLLER_STATUS_INFO info)
{
    return static_cast<std::uint8_t>(info >> kCacheErrorShift);
}
/// Temporarily or permanently.
constexpr bool IsCacheDisabled(SA_CONTROLLER_STATUS_INFO info)
{
    return CacheStatus(info) >= SA_CACHE_STATUS::kTemporarilyDisabled;
}
constexpr bool AreLogicalDrivesFine(SA_CONTROLLER_STATUS_INFO info)
{
    return (info & kLogicalDriveSummary) == kLogicalDrivesFine;
}
}  // namespace controller_status

enum class SA_BACKUP_POWER_SOURCE_STATUS : std::uint16_t { kFailed = 0, kNotPresent = 1, kCharging = 2, kCharged = 3 };

struct _SA_BACKUP_POWER_SOURCE_INFO {
    std::uint16_t first_value = 0;
    std::uint16_t design_voltage = 0;  ///< mV
    std::int16_t temperature = 0;
    std::uint16_t voltage = 0;  ///< mV
    std::int16_t current = 0;
    std::array<std::uint16_t, 3> further_values{};
    std::uint16_t summary = 0;
};

enum class SA_GET_BACKUP_POWER_RESULT : std::uint8_t {
    kFilled = 1,
    kUnsupported = 2,
    kNoSource = 3,  ///< Also when the cache's status cannot be read.
    kReadFailed = 4,
    kNoRecord = 5,
};

/// Passed on as the cache module reports it.
struct _GREEN_BACKUP_INFO {
    std::uint8_t first_byte = 0;
    std::uint16_t first_word = 0;
    std::uint32_t first_dword = 0;
    std::uint32_t second_dword = 0;
    std::uint8_t second_byte = 0;
    std::uint8_t third_byte = 0;
    std::uint16_t second_word = 0;
    std::uint8_t fourth_byte = 0;
};

enum class SA_GET_GREEN_BACKUP_RESULT : std::uint8_t { kFilled = 1, kNoRecord = 2, kUnsupported = 3, kUnreadable = 4 };

/// reboot_reason:: bits.
using SA_REBOOT_REASONS = std::uint64_t;

namespace reboot_reason {
inline constexpr std::uint64_t kUnspecified = 0x1;
inline constexpr std::uint64_t kPowerOrPerformance = 0x2;
inline constexpr std::uint64_t kPowerMode = 0x4;
inline constexpr std::uint64_t kConnectorMode = 0x8;
inline constexpr std::uint64_t kOobConfiguration = 0x10;
inline constexpr std::uint64_t kDiscoveryConfiguration = 0x20;
inline constexpr std::uint64_t kSanitizeLock = 0x400;
inline constexpr std::uint64_t kEncryption = 0x800;
inline constexpr std::uint64_t kUnknown = std::uint64_t{1} << 63;

// Reasons that the firmware states without naming them, by the number of its own bit.
inline constexpr std::uint64_t kFirmwareReason0 = 0x40;
inline constexpr std::uint64_t kFirmwareReason1 = 0x80;
inline constexpr std::uint64_t kFirmwareReason5 = 0x200;
inline constexpr std::uint64_t kFirmwareReason6 = 0x100;
inline constexpr std::uint64_t kFirmwareReason9 = 0x1000;
}  // namespace reboot_reason

/// The state of an online firmware activation. Its six steps are the values from kFirstStep to kLastStep.
enum class SA_OFA_STATE : std::uint8_t {
    kNotSupported = 0,
    kIdle = 1,
    kAborted = 2,
    kPending = 3,
    kFirstStep = 4,
    kLastStep = 9,
    kFinished = 10,
    kUnknown = 255,
};

struct SA_OFA_STATUS {
    SA_OFA_STATE state = SA_OFA_STATE::kNotSupported;
    std::uint8_t progress = kProgressNotAvailable;
    std::uint16_t first_detail = 0;
    std::uint16_t second_detail = 0;
};

/// Two bits each for the enclosure as a whole, its fans, its temperature and its power supplies, from bit 0 up; then
/// bit 8 for a cabling fault and bit 9 for a failed path.
using SA_ENCLOSURE_STATUS_INFO = std::uint32_t;

enum class SA_ENCLOSURE_STATE : std::uint8_t { kOk = 0, kOkToo = 1, kWarning = 2, kFailed = 3 };

constexpr SA_ENCLOSURE_STATE EnclosureState(SA_ENCLOSURE_STATUS_INFO info)
{
    return static_cast<SA_ENCLOSURE_STATE>(info & 0x3);
}

SC_BEGIN_INTERFACE

SA_CONTROLLER_STATUS_INFO SA_GetControllerStatusInfo(PCDA cda);
SA_HEALTH SA_GetControllerHealth(PCDA cda);
/// The OR of the healths of the controller and of all its arrays, logical drives and physical drives; so 0 to 3.
std::uint8_t SA_GetControllerHealthRollup(PCDA cda);
SA_REBOOT_REASONS SA_ControllerRebootRequired(PCDA cda);

SA_BACKUP_POWER_SOURCE_STATUS SA_GetControllerBackupPowerSourceStatus(PCDA cda);
/// Asks the controller afresh. Every result but kFilled leaves the record untouched.
SA_GET_BACKUP_POWER_RESULT SA_GetControllerBackupPowerSourceInfo(PCDA cda, _SA_BACKUP_POWER_SOURCE_INFO* info);
SA_GET_GREEN_BACKUP_RESULT SA_GetControllerGreenBackupInfo(PCDA cda, _GREEN_BACKUP_INFO* info);

/// Drops the cached status, so that the next reader asks the controller.
void SA_UpdateControllerOnlineFirmwareActivationStatus(PCDA cda);
bool SA_GetControllerOnlineFirmwareActivationStatus(PCDA cda, SA_OFA_STATUS* status);
/// From kPending on, until it has finished. False when the status cannot be read.
bool _SA_IsControllerOnlineFirmwareActivationRunning(PCDA cda, bool refresh = false);
/// From kFirstStep on, until it has finished.
bool _SA_HasControllerOnlineFirmwareActivationStarted(PCDA cda, bool refresh = false);

/// 0 also when there is no such enclosure.
SA_ENCLOSURE_STATUS_INFO SA_GetStorageEnclosureStatusInfo(PCDA cda, std::uint16_t enclosure);

SC_END_INTERFACE
