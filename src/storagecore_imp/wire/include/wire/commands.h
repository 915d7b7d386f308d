// The BMIC commands, their sub-commands, and how each packs its arguments into the request's index and drive fields.
#pragma once

#include <cstdint>

namespace wire {

/// The command byte. "By drive" means that the drive field holds a logical-drive number.
enum class Bmic : std::uint8_t {
    kIdentifyLogicalDrive = 0x10,  ///< by drive
    kIdentifyController = 0x11,
    kSenseLogicalDriveStatus = 0x12,  ///< by drive
    kIdentifyPhysicalDrive = 0x15,    ///< DeviceIndex, DeviceDrive
    kSetIdentificationLeds = 0x16,
    kSenseIdentificationLeds = 0x17,
    kEncryption = 0x1E,                  ///< the index is the sub-command
    kRefreshSecurityStatus = 0x1F,       ///< DeviceIndex
    kSenseConfiguration = 0x50,          ///< by drive
    kSetConfiguration = 0x51,            ///< by drive
    kResumeLogicalDrive = 0x52,          ///< by drive
    kChangeConfiguration = 0x54,         ///< by drive
    kSenseOriginalConfiguration = 0x55,  ///< by drive
    kLabelLogicalDrive = 0x57,           ///< by drive
    kSenseExpansionAbility = 0x59,
    kSenseMirrorPairs = 0x5D,  ///< by drive
    kJoinSplitMirror = 0x5E,   ///< by drive
    kSetSurfaceDelay = 0x60,
    kSenseFeaturePages = 0x61,  ///< kAllFeaturePages
    kSetMnpDelay = 0x62,
    kSetControllerParameters = 0x63,
    kSenseControllerParameters = 0x64,
    kSenseBusParameters = 0x65,  ///< the index is the enclosure number
    kSenseSubsystemParameters = 0x66,
    kCsmiPassThrough = 0x68,  ///< kCsmiSmpPassThrough
    kClearConfiguration = 0x6E,
    kSenseSurfaceStatus = 0x70,
    kSenseMnpStatus = 0x72,
    kSenseSensors = 0x78,            ///< SensorDrive
    kOutOfBand = 0x80,               ///< out_of_band::
    kSenseManufacturingData = 0x82,  ///< kManufacturingDataIndex, OemDrive
    kConnectorDiscovery = 0x83,      ///< connector_discovery::
    kSenseDriveOemData = 0x84,       ///< DeviceIndex with the sub-page
    kRequeryDevice = 0x9A,
    kMnpStatistics = 0xA0,
    kSetTime = 0xA5,
    kSenseBackupPower = 0xBF,
    kSetCache = 0xC0,    ///< index 0: the controller cache; else LuCacheIndex, kLuCacheDrive
    kSenseCache = 0xC1,  ///< as kSetCache
    kNextEvent = 0xD0,
    kOnlineFirmwareActivation = 0xD4,  ///< kOfaStatusIndex
    kAcceptMediaExchange = 0xE0,       ///< by drive
    kSenseEraseStatus = 0xE5,
    kManagedSed = 0xE8,    ///< the index is the sub-command
    kPowerMode = 0xEE,     ///< power::
    kDisableDrive = 0xF1,  ///< kDisableDriveIndex, kReenableDriveIndex
};

/// The index of a command about one physical device: it holds the low byte of the number.
constexpr std::uint32_t DeviceIndex(std::uint16_t device, std::uint32_t low_bits = 0)
{
    return std::uint32_t{device} << 24 | low_bits;
}

/// The drive field that goes with `DeviceIndex`: it holds the high byte of the number.
constexpr std::uint16_t DeviceDrive(std::uint16_t device, std::uint8_t lun = 0)
{
    return static_cast<std::uint16_t>((device & 0xFF00) | lun);
}

constexpr std::uint16_t SensorDrive(std::uint8_t sub_command)
{
    return static_cast<std::uint16_t>(sub_command << 8 & 0xF00);
}

constexpr std::uint16_t OemDrive(std::uint8_t oem_id) { return static_cast<std::uint16_t>(oem_id << 8); }

constexpr std::uint32_t LuCacheIndex(std::uint16_t sub_command, std::uint16_t logical_drive = 0)
{
    return std::uint32_t{sub_command} << 16 | logical_drive;
}

inline constexpr std::uint32_t kAllFeaturePages = 0xFFFF0000;
inline constexpr std::uint32_t kCsmiSmpPassThrough = 23;
inline constexpr std::uint32_t kManufacturingDataIndex = 1;
inline constexpr std::uint32_t kOfaStatusIndex = 3;
inline constexpr std::uint32_t kDisableDriveIndex = 0;
inline constexpr std::uint32_t kReenableDriveIndex = 0x10000;

/// The drive field that turns kSetCache and kSenseCache to the LU cache.
inline constexpr std::uint16_t kLuCacheDrive = 1;

namespace lu_cache {
inline constexpr std::uint16_t kSense = 0;
inline constexpr std::uint16_t kStatistics = 1;
inline constexpr std::uint16_t kRamInformation = 3;

inline constexpr std::uint16_t kCreate = 1;
inline constexpr std::uint16_t kForceDestroy = 2;
inline constexpr std::uint16_t kModify = 5;
}  // namespace lu_cache

namespace out_of_band {
inline constexpr std::uint32_t kSenseI2cConfiguration = 0x10000;
inline constexpr std::uint32_t kSetMessageInterface = 0x50000;
inline constexpr std::uint32_t kSenseMessageInterface = 0x60000;
}  // namespace out_of_band

namespace connector_discovery {
inline constexpr std::uint32_t kSenseActive = 0;
inline constexpr std::uint32_t kSensePending = 1;
inline constexpr std::uint32_t kSet = 2;
inline constexpr std::uint32_t kSenseDefault = 3;
}  // namespace connector_discovery

namespace power {
inline constexpr std::uint32_t kSetMode = 0;
inline constexpr std::uint32_t kSenseMode = 1;
inline constexpr std::uint32_t kSetSurvivalMode = 2;
inline constexpr std::uint32_t kSenseDefaultMode = 3;
}  // namespace power

}  // namespace wire
