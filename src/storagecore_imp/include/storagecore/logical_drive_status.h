// How a logical drive fares, how far its background work has come, and how a failed one is brought back.
#pragma once

#include "storagecore/types.h"

/// The parts of SA_GetLogicalDriveStatusInfo. Either flag says that a failed drive can be enabled again.
namespace ld_status {
inline constexpr std::uint32_t kResumable = 0x100;
inline constexpr std::uint32_t kMediaExchanged = 0x200;

constexpr SA_LOGICAL_DRIVE_STATUS Code(std::uint32_t info) { return static_cast<SA_LOGICAL_DRIVE_STATUS>(info & 0xFF); }
}  // namespace ld_status

/// The bits of SA_GetLogicalDriveSurfaceStatus.
namespace surface_status = wire::surface_word;

/// In place of the progress of a parity initialization.
inline constexpr std::uint8_t kProgressFailed = 102;

enum class SA_PARITY_INITIALIZATION_TYPE : std::uint8_t { kRapid = 0, kDefault = 1 };

/// The last complete pass of the surface scan, as the controller reports it.
struct SA_SURFACE_ANALYSIS_INFO {
    std::uint32_t duration;
    std::uint16_t year;
    std::uint8_t month;
    std::uint8_t day;
    std::uint32_t time;
};

enum class SA_GET_SURFACE_ANALYSIS : std::int8_t {
    kSuccess = 0,
    kNotSupported = 1,
    kNullArgument = 2,
    kNoSuchDrive = 3,
    kReadFailed = 4,
    kNoData = 5,
};

enum class SA_CAN_ENABLE_FAILED_LOGICAL_DRIVE : std::uint8_t {
    kAllowed = 1,
    kNotFailed = 2,
    kSplitMirrorBackup = 3,
    kArrayNotReady = 4,
    kNotRecoverable = 5,
    kArrayInitializing = 6,
    kControllerLocked = 7,
    kFirmwareActivationRunning = 8,
};

SC_BEGIN_INTERFACE

/// See ld_status. A drive that is absent or cannot be read gives 0, as a sound one does.
std::uint32_t SA_GetLogicalDriveStatusInfo(PCDA cda, std::uint16_t ld_number);
SA_HEALTH SA_GetLogicalDriveHealth(PCDA cda, std::uint16_t ld_number);

std::uint64_t SA_GetLogicalDriveBlocksLeftToRecover(PCDA cda, std::uint16_t ld_number);
/// Picks from the controller's two counts the one that holds.
std::uint64_t _SA_GetLogicalDriveBlocksLeftToRecover(std::uint32_t short_count, std::uint64_t long_count);

// Progress: a percentage, which is 0 while the work is queued, or kProgressNotAvailable.

std::uint8_t SA_GetLogicalDriveRebuildProgress(PCDA cda, std::uint16_t ld_number);
std::uint8_t SA_GetLogicalDriveTransformationProgress(PCDA cda, std::uint16_t ld_number);
std::uint8_t SA_GetLogicalDriveRekeyProgress(PCDA cda, std::uint16_t ld_number);
/// Or kProgressFailed. Not available once the initialization is over.
std::uint8_t SA_GetLogicalDriveParityInitializationProgress(PCDA cda, std::uint16_t ld_number);

// These ask the controller on every call, and leave the cached status alone.

/// Spans all the drives that wait for a rebuild, where the cached form tells only of the current one.
std::uint8_t SA_GetLogicalDriveRebuildProgressLive(PCDA cda, std::uint16_t ld_number);
std::uint8_t SA_GetLogicalDriveTransformationProgressLive(PCDA cda, std::uint16_t ld_number);
std::uint8_t SA_GetLogicalDriveRekeyProgressLive(PCDA cda, std::uint16_t ld_number);
/// Rapid parity initialization only.
std::uint8_t SA_GetLogicalDriveRPIProgressLive(PCDA cda, std::uint16_t ld_number);
/// Or kProgressFailed. Stays at 100 once the initialization is over.
std::uint8_t SA_GetLogicalDriveParityInitializationProgressLive(PCDA cda, std::uint16_t ld_number);

SA_PARITY_INITIALIZATION_TYPE SA_GetLogicalDriveParityInitializationType(PCDA cda, std::uint16_t ld_number);

// Surface scan

/// surface_status bits; 0 for RAID 0 and for a failed drive. Stays the same until SA_ResetSurfaceStatusInformation or
/// a re-initialization.
std::uint16_t SA_GetLogicalDriveSurfaceStatus(PCDA cda, std::uint16_t ld_number);
void SA_ResetSurfaceStatusInformation(PCDA cda);
/// Asks the controller on every call.
SA_GET_SURFACE_ANALYSIS SA_GetLogicalDriveSurfaceAnalysisInfo(PCDA cda, std::uint16_t ld_number,
                                                              SA_SURFACE_ANALYSIS_INFO* info);

// Operations, which take effect at once

SA_CAN_ENABLE_FAILED_LOGICAL_DRIVE SA_CanEnableFailedLogicalDrive(PCDA cda, std::uint16_t ld_number);
/// Re-initializes the data area when it succeeds.
bool SA_DoEnableFailedLogicalDrive(PCDA cda, std::uint16_t ld_number);

/// Take the drive from the host's sight and bring it back. The caller re-initializes the data area.
bool _SA_HideLogicalDrive(PCDA cda, std::uint16_t ld_number);
bool _SA_UnhideLogicalDrive(PCDA cda, std::uint16_t ld_number);

SC_END_INTERFACE
