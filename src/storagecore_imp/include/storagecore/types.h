// The handle, the numbering and the enumerations that the whole storage core shares.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "syscore/export.h"
#include "wire/states.h"

/// The controller data area: the storage core's state for one controller. See storagecore/cda.h.
struct CDA;
using PCDA = CDA*;

/// Drives, expanders and enclosure processors share the device numbers.
inline constexpr std::uint16_t kMaxPhysicalDrivesSupported = 384;
inline constexpr std::uint16_t kMaxLogicalDrivesSupported = 64;
inline constexpr std::uint16_t kMaxArraysSupported = 64;
inline constexpr std::uint16_t kMaxStorageEnclosuresSupported = 16;
inline constexpr std::uint16_t kMaxRemoteVolumesSupported = 8208;
inline constexpr std::uint16_t kMaxPhysicalDrivesPerLogicalDriveSupported = 128;
inline constexpr std::uint8_t kMaxPhysicalDriveLunsSupported = 4;

/// "No such thing". An enumerator takes it to start and gives it at the end.
inline constexpr std::uint16_t kInvalidNumber = 0xFFFF;
inline constexpr std::uint16_t kInvalidPDNumber = kInvalidNumber;
inline constexpr std::uint16_t kInvalidLDNumber = kInvalidNumber;
inline constexpr std::uint16_t kInvalidArrayNumber = kInvalidNumber;
inline constexpr std::uint16_t kInvalidEnclosureNumber = kInvalidNumber;
inline constexpr std::uint16_t kInvalidConnectorIndex = kInvalidNumber;
inline constexpr std::uint8_t kInvalidConnectorNumber = 0xFF;

/// A share of the cache that cannot be told.
inline constexpr std::uint8_t kUnknownPercent = 0xFF;
/// The progress of an operation that is not running or cannot be read.
inline constexpr std::uint8_t kProgressNotAvailable = 101;

/// The number behind an enumerator, for packed results and log lines.
template <class Enum>
constexpr std::underlying_type_t<Enum> ToUnderlying(Enum value)
{
    return static_cast<std::underlying_type_t<Enum>>(value);
}

enum class SA_HEALTH : std::uint8_t { kOk = 0, kWarning = 1, kCritical = 2 };

enum class SA_RAID_LEVEL : std::uint8_t {
    kNotSet = 0,
    kRaid0 = 1,
    kRaid1 = 2,
    kRaid10 = 3,
    kRaid5 = 4,
    kRaid50 = 5,
    kRaid6 = 6,
    kRaid60 = 7,
    kTripleMirror = 8,
    kStripedTripleMirror = 9,
    kUnknown = 255,
};

enum class SA_ACCELERATOR : std::uint8_t {
    kNotSet = 0,
    kNone = 1,
    kControllerCache = 2,
    kIoBypass = 3,
    kLuCache = 4,
};

/// What a logical drive is for. An array takes its kind from its logical drives.
enum class SA_VOLUME_KIND : std::uint8_t {
    kNone = 0,
    kData = 1,
    kLuCache = 2,
    kSplitMirrorPrimary = 3,
    kSplitMirrorBackup = 4,
    kSplitMirrorOrphan = 5,  ///< A backup that no longer matches a primary.
};

/// The state of a logical drive, as the controller reports it.
using SA_LOGICAL_DRIVE_STATUS = wire::LogicalDriveStatus;

enum class SA_PHYSICAL_DRIVE_USAGE : std::uint8_t {
    kNone = 0,
    kUnassigned = 1,
    kData = 2,
    kAutoReplaceSpare = 3,
    kDedicatedSpare = 4,
    kActivatedSpare = 5,
    kTransientData = 6,  ///< A transformation is moving the data off it.
    kLuCacheData = 7,
    kHba = 8,
    kTransientUnassigned = 9,  ///< Unassigned until the pending HBA mode takes effect.
    kNotConfigurable = 10,
};

enum class SA_PHYSICAL_DEVICE_TYPE : std::uint8_t {
    kDrive = 0,
    kExpander = 1,
    kEnclosureProcessor = 2,
    kController = 3,
    kOther = 4,
    kUnknown = 5,
    kNoSuchDevice = 0xFF,
};

enum class SA_SPARE_TYPE : std::uint8_t { kNone = 0, kAutoReplace = 1, kDedicated = 2 };

enum class SA_CONTROLLER_MODE : std::uint8_t { kUnavailable = 0, kUnknown = 1, kRaid = 2, kHba = 3, kMixed = 4 };

using SA_CONNECTOR_MODE = wire::OperatingMode;

/// Which part of "connector:box:bay" a location text holds.
enum class SA_LOCATION_FORMAT : std::uint8_t { kFull = 1, kConnector = 2, kBox = 3, kBay = 4 };
