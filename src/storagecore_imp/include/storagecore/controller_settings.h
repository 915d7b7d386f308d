// A controller's settings, its operating mode and its power state.
//
// The controller keeps many of its settings on its drives. Those marked "needs a logical drive" are unavailable
// without.
#pragma once

#include <ctime>

#include "storagecore/types.h"

/// The current mode in bits 0-2, the pending one in bits 3-5, and mode_info:: bits; 0 when unreadable.
using SA_CONTROLLER_MODE_INFO = std::uint32_t;

namespace mode_info {
inline constexpr std::uint32_t kSwitchedInParameters = 0x40;
inline constexpr std::uint32_t kRarivIDUMode = 0x80;
inline constexpr std::uint32_t kConnectorModes = 0x100;

inline constexpr std::uint32_t kModeMask = 0x7;
inline constexpr unsigned kPendingShift = 3;

constexpr SA_CONTROLLER_MODE Current(SA_CONTROLLER_MODE_INFO info)
{
    return static_cast<SA_CONTROLLER_MODE>(info & kModeMask);
}
constexpr SA_CONTROLLER_MODE Pending(SA_CONTROLLER_MODE_INFO info) { return Current(info >> kPendingShift); }
}  // namespace mode_info

enum class SA_POWER_MODE : std::uint8_t { kInvalid = 0, kMinimum = 1, kBalanced = 2, kMaximum = 3 };

/// The current mode in bits 0-1, the pending one in bits 2-3, the default in bits 14-15, and power_info:: bits.
using SA_POWER_MODE_INFO = std::uint32_t;

namespace power_info {
inline constexpr std::uint32_t kRebootRequired = 0x10;
inline constexpr std::uint32_t kTemperature = 0x20;
inline constexpr std::uint32_t kNewMode = 0x40;
inline constexpr std::uint32_t kConfigurationChange = 0x80;
inline constexpr std::uint32_t kRebootForPower = 0x100;
inline constexpr std::uint32_t kRebootForPerformance = 0x200;
inline constexpr std::uint32_t kRebootForOtherReason = 0x400;
inline constexpr std::uint32_t kWarnings = 0x7F0;
inline constexpr std::uint32_t kMinimumSupported = 0x800;
inline constexpr std::uint32_t kBalancedSupported = 0x1000;
inline constexpr std::uint32_t kMaximumSupported = 0x2000;

inline constexpr std::uint32_t kModeMask = 0x3;
inline constexpr unsigned kPendingShift = 2;
inline constexpr unsigned kDefaultShift = 14;

constexpr SA_POWER_MODE Current(SA_POWER_MODE_INFO info) { return static_cast<SA_POWER_MODE>(info & kModeMask); }
constexpr SA_POWER_MODE Pending(SA_POWER_MODE_INFO info) { return Current(info >> kPendingShift); }
constexpr SA_POWER_MODE Default(SA_POWER_MODE_INFO info) { return Current(info >> kDefaultShift); }
}  // namespace power_info

enum class SA_SWITCH : std::uint8_t { kOff = 0, kOn = 1, kUnavailable = 0xFF };

enum class SA_EXPAND_PRIORITY : std::uint8_t { kLow = 0, kMedium = 1, kHigh = 2, kUnavailable = 0xFF };

/// kMediumHigh only with rapid rebuild.
enum class SA_REBUILD_PRIORITY : std::uint8_t {
    kLow = 0,
    kMedium = 1,
    kMediumHigh = 2,
    kHigh = 3,
    kUnavailable = 0xFF
};

enum class SA_QUEUE_DEPTH : std::uint8_t {
    kAutomatic = 0,
    k2 = 1,
    k4 = 2,
    k8 = 3,
    k16 = 4,
    k32 = 5,
    kUnavailable = 0xFF
};

enum class SA_SPARE_ACTIVATION_MODE : std::uint8_t { kOnFailure = 0, kPredictive = 1, kUnavailable = 0xFF };

enum class SA_NOTIFY_ON_ANY_BROADCAST : std::uint8_t { kUnavailable = 0, kUnsupported = 1, kOff = 2, kOn = 3 };

enum class SA_SANITIZE_LOCK : std::uint8_t { kNone = 0, kFreeze = 1, kAntiFreeze = 2, kUnknown = 3 };

enum class SA_PCIE_ORDERING : std::uint8_t { kUnsupported = 0, kUnknown = 1, kStrict = 2, kRelaxed = 3 };

enum class SA_EVENT_LOG_POLICY : std::uint8_t { kUnavailable = 0, kKeepOldest = 1, kKeepNewest = 2 };

enum class SA_DRIVE_WRITE_CACHE_POLICY : std::uint8_t {
    kDefault = 0,  ///< Left to the drive.
    kEnabled = 1,
    kDisabled = 2,
    kUnchanged = 3,
    kInvalid = 0xFF,
};

/// kAll only where a policy is changed.
enum class SA_DRIVE_WRITE_CACHE_USAGE : std::uint8_t { kConfigured = 0, kUnconfigured = 1, kHba = 2, kAll = 0xFF };

enum class SA_BACKUP_POWER_SOURCE_TYPE : std::uint8_t {
    kNone = 0,
    kFlashBackup = 1,
    kBattery = 2,
    kIntelligentBattery = 3,
    kUnknown = 0xFF,
};

/// The parts of SA_GetControllerBackupPowerSourceCounts.
namespace backup_power_counts {
constexpr bool AreValid(std::uint32_t counts) { return counts >> 24 == 1; }
constexpr std::uint8_t Installed(std::uint32_t counts) { return counts & 0xFF; }
}  // namespace backup_power_counts

struct SA_OOB_CONFIGURATION {
    std::uint8_t interface = 0;  ///< 0: none.
    std::uint8_t settings = 0;
    std::uint16_t further_settings = 0;

    bool operator==(const SA_OOB_CONFIGURATION&) const = default;
};

enum class SA_GET_OOB_RESULT : std::uint8_t { kFilled = 1, kNoRecord = 2, kUnsupported = 3, kUnreadable = 4 };

/// The two halves of a byte that holds a setting and the value that it will have after the next reboot.
template <class Setting>
constexpr Setting CurrentSetting(std::uint8_t both)
{
    return static_cast<Setting>(both & 0xF);
}
template <class Setting>
constexpr Setting PendingSetting(std::uint8_t both)
{
    return static_cast<Setting>(both >> 4);
}

inline constexpr std::uint16_t kMaxSurfaceScanPriority = 300;
inline constexpr std::uint16_t kUnknownSurfaceScanPriority = 0xFFFF;
inline constexpr std::uint16_t kMaxMNPDelay = 1440;
inline constexpr std::uint16_t kUnknownMNPDelay = 0xFFFF;
inline constexpr std::uint8_t kMaxFLSSetting = 5;
inline constexpr std::uint8_t kUnknownFLSSetting = 0xFF;
inline constexpr std::uint32_t kDefaultWriteCacheBypassThreshold = 65;
inline constexpr std::uint32_t kScanDurationUnsupported = 0xFFFFFFFE;
inline constexpr std::uint32_t kScanDurationUnreadable = 0xFFFFFFFF;
inline constexpr std::uint16_t kUnknownI2CAddress = 0xFFFF;
inline constexpr std::uint8_t kOOBInterfaceI2C = 0x1;
inline constexpr std::uint8_t kMaxDriveWriteCacheTypes = 6;
/// Shares of the cache are multiples of this.
inline constexpr std::uint8_t kCachePercentStep = 5;
inline constexpr std::uint8_t kNoCachePercentLimit = 101;

SC_BEGIN_INTERFACE

// Operating mode
SA_CONTROLLER_MODE_INFO SA_GetControllerModeInfo(PCDA cda);
bool SA_ControllerCurrentModeIsRAID(PCDA cda);
bool SA_ControllerCurrentModeIsHBA(PCDA cda);
bool SA_ControllerCurrentModeIsMixed(PCDA cda);
bool SA_ControllerCurrentModeIsUnknown(PCDA cda);
bool SA_ControllerPendingModeIsRAID(PCDA cda);
bool SA_ControllerPendingModeIsHBA(PCDA cda);
bool SA_ControllerPendingModeIsMixed(PCDA cda);
bool SA_ControllerPendingModeIsUnknown(PCDA cda);

// Power
/// 0 for a controller without power modes.
SA_POWER_MODE_INFO SA_GetPowerModeInformation(PCDA cda);
bool SA_CurrentPowerModeIsInvalid(PCDA cda);
bool SA_CurrentPowerModeIsMin(PCDA cda);
bool SA_CurrentPowerModeIsBalanced(PCDA cda);
bool SA_CurrentPowerModeIsMax(PCDA cda);
bool SA_PendingPowerModeIsInvalid(PCDA cda);
bool SA_PendingPowerModeIsMin(PCDA cda);
bool SA_PendingPowerModeIsBalanced(PCDA cda);
bool SA_PendingPowerModeIsMax(PCDA cda);
SA_SWITCH SA_GetControllerSurvivalPowerMode(PCDA cda);

// Each is true only while its warning is the only one.
bool SA_PowerModeWarningRebootRequired(PCDA cda);
bool SA_PowerModeWarningTemp(PCDA cda);
bool SA_PowerModeWarningNewMode(PCDA cda);
bool SA_PowerModeWarningConfigChange(PCDA cda);
bool SA_PowerModeWarningRebootPower(PCDA cda);
bool SA_PowerModeWarningRebootPerformance(PCDA cda);

// Background work. All need a logical drive; an unavailable rate is kUnknownPercent.
SA_EXPAND_PRIORITY SA_GetControllerExpandPriority(PCDA cda);
std::uint8_t SA_GetControllerTransformationRatePercent(PCDA cda);
SA_REBUILD_PRIORITY SA_GetControllerRebuildPriority(PCDA cda);
std::uint8_t SA_GetControllerRebuildRatePercent(PCDA cda);
/// The surface scan: 0 is off, 1 the highest priority, more an idle delay. Or kUnknownSurfaceScanPriority.
std::uint16_t SA_GetControllerSSAPriority(PCDA cda);
std::uint8_t SA_GetControllerSSARatePercent(PCDA cda);
std::uint8_t _SA_GetControllerSSARatePercentFromPriority(std::uint16_t priority, std::uint32_t logical_drive_counts);
/// The number of parallel surface scans; 0 when unavailable.
std::uint8_t SA_GetControllerPSSCount(PCDA cda);
/// Or kUnknownMNPDelay.
std::uint16_t SA_GetControllerMNPDelay(PCDA cda);

// Switches that need a logical drive
SA_SWITCH SA_GetControllerDPO(PCDA cda);
SA_SWITCH SA_GetControllerIRP(PCDA cda);
SA_SWITCH SA_GetControllerElevatorSort(PCDA cda);
SA_QUEUE_DEPTH SA_GetControllerQueueDepth(PCDA cda);
/// 0 (off) to kMaxFLSSetting, or kUnknownFLSSetting.
std::uint8_t SA_GetControllerFLS(PCDA cda);
SA_SPARE_ACTIVATION_MODE SA_GetControllerSAM(PCDA cda);

// Other switches
SA_SWITCH SA_GetControllerInconsistencyEventNotification(PCDA cda);
SA_NOTIFY_ON_ANY_BROADCAST SA_GetControllerNotifyOnAnyBroadcast(PCDA cda);
/// Two SA_SANITIZE_LOCK, for CurrentSetting and PendingSetting.
std::uint8_t SA_GetControllerSanitizeLock(PCDA cda);
/// Two SA_PCIE_ORDERING, for CurrentSetting and PendingSetting.
std::uint8_t SA_GetControllerPCIeOrdering(PCDA cda);
std::uint8_t SA_GetControllerOSBootableDriveCount(PCDA cda);
SA_EVENT_LOG_POLICY SA_GetControllerPersistentEventLogPolicy(PCDA cda);
/// Or kScanDurationUnsupported, or kScanDurationUnreadable.
std::uint32_t SA_GetControllerExpanderMinimumScanDuration(PCDA cda);
std::uint32_t SA_GetControllerExpanderMaximumAllowableScanDuration(PCDA cda);
/// The controller's clock, taken as local time; -1 when it has none.
std::time_t SA_GetControllerTime(PCDA cda);
bool _SA_ControllerHasSelfEncryptingDrives(PCDA cda);

// The controller's cache
/// Rounded up to kCachePercentStep, or kUnknownPercent. Needs a logical drive.
std::uint8_t SA_GetControllerReadCachePercent(PCDA cda);
/// The share from before the controller changed it of its own accord; else the current one.
std::uint8_t SA_GetControllerPreviousReadCachePercent(PCDA cda);
/// minimum | maximum << 8; each may be kNoCachePercentLimit.
std::uint16_t SA_GetControllerNonBatteryBackedReadCachePercentLimits(PCDA cda);
/// Needs a logical drive.
SA_SWITCH SA_GetControllerNBWC(PCDA cda);
SA_SWITCH SA_GetControllerWaitForCacheRoom(PCDA cda);
/// Needs a logical drive; 0 when unavailable.
std::uint32_t SA_GetControllerWCBT(PCDA cda);
bool SA_IsControllerLUCacheEnabled(PCDA cda);
SA_BACKUP_POWER_SOURCE_TYPE SA_GetControllerBackupPowerSourceType(PCDA cda);
/// installed | present << 8 | failed << 16 | 1 << 24; 0 when unreadable.
std::uint32_t SA_GetControllerBackupPowerSourceCounts(PCDA cda);

// The drives' own write caches
/// The number of drive types that have a policy of their own on a controller with such policies: 4 or 6.
std::uint8_t _SA_GetControllerDriveWriteCacheTypeCount(PCDA cda);
SA_DRIVE_WRITE_CACHE_POLICY SA_GetControllerDriveWriteCachePolicy(PCDA cda, std::uint8_t drive_type,
                                                                  SA_DRIVE_WRITE_CACHE_USAGE usage);
/// kEnabled or kDisabled when that holds for the configured drives of every type, else kInvalid.
SA_DRIVE_WRITE_CACHE_POLICY SA_GetControllerDriveWriteCache(PCDA cda);

// Out-of-band management
/// One bit an interface, such as kOOBInterfaceI2C.
std::uint8_t SA_GetControllerOOBInterfaces(PCDA cda);
/// Asks the controller afresh. Or kUnknownI2CAddress.
std::uint16_t SA_GetControllerI2CAddress(PCDA cda);
SA_GET_OOB_RESULT SA_GetControllerActiveOOBConfiguration(PCDA cda, SA_OOB_CONFIGURATION* configuration);
SA_GET_OOB_RESULT SA_GetControllerPendingOOBConfiguration(PCDA cda, SA_OOB_CONFIGURATION* configuration);

SC_END_INTERFACE
