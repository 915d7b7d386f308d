// The properties of a physical drive. Most also answer for the expanders and enclosure processors that share the device
// numbers. What cannot be read is 0 unless stated; a text that cannot be read, or does not fit, is empty.
#pragma once

#include <array>

#include "storagecore/types.h"

struct DeviceDescriptor;

// The smallest buffers that the text getters fill.
inline constexpr std::size_t kMinGetPhysicalDriveModelBufferLength = 49;
inline constexpr std::size_t kMinGetPhysicalDriveVendorIDBufferLength = 9;
inline constexpr std::size_t kMinGetPhysicalDriveProductIDBufferLength = 41;
inline constexpr std::size_t kMinGetPhysicalDriveSerialNumberBufferLength = 41;
inline constexpr std::size_t kMinGetPhysicalDriveFirmwareVersionBufferLength = 9;
inline constexpr std::size_t kMinGetPhysicalDriveUniqueVolumeIDBufferLength = 33;  ///< Also for the boot volume id.

// Buffers that hold any WWID, raw and as text, and any location.
inline constexpr std::size_t kWWIDLength = 20;
inline constexpr std::size_t kWWIDTextBufferLength = 2 * kWWIDLength + 1;
inline constexpr std::size_t kLocationBufferLength = 25;

/// The bits of SA_GetPhysicalDriveBasicInfo.
namespace pd_info {
inline constexpr std::uint32_t kSas = 0x1;
inline constexpr std::uint32_t kSata = 0x2;
inline constexpr std::uint32_t kNvme = 0x4;
inline constexpr std::uint32_t kOtherInterface = 0x8;
inline constexpr std::uint32_t kSolidState = 0x10;
inline constexpr std::uint32_t kRotating = 0x20;
inline constexpr std::uint32_t kPresent = 0x80;
inline constexpr std::uint32_t kHostAwareSmr = 0x100;
inline constexpr std::uint32_t kHostManagedSmr = 0x200;
inline constexpr std::uint32_t kDeviceManagedSmr = 0x400;
inline constexpr std::uint32_t kOnBootConnector = 0x800;
inline constexpr std::uint32_t kAttached = 0x1000;  ///< Directly, or inside an enclosure.
inline constexpr std::uint32_t kMultiLun = 0x2000;

inline constexpr std::uint32_t kInterfaceMask = 0xF;
inline constexpr std::uint32_t kMediaMask = 0x70;
inline constexpr std::uint32_t kRotationClassMask = 0x700;
}  // namespace pd_info

/// The block counts include those of every LUN.
enum class SA_PHYSICAL_DRIVE_SIZE_TYPE : std::uint8_t {
    kTotalBlocks = 1,
    kTotalBytes = 2,
    kConfigurableBlocks = 3,
    kConfigurableBytes = 4,
    kLogicalBlockSize = 5,
    kPhysicalBlockSize = 6,
    kReservedBlocks = 7,
    kReservedBytes = 8,
};

/// The flags that callers test by name. kPhysicalDriveFlagCount numbers are in use.
namespace pd_flag {
inline constexpr std::uint8_t kSmartSupported = 3;
}  // namespace pd_flag

inline constexpr std::uint8_t kPhysicalDriveFlagCount = 56;

struct _SA_PHYSICAL_DRIVE_FLAGS_INFO {
    std::array<std::uint8_t, 8> bits;
};

/// The parts of SA_GetPhysicalDriveTemperatureInfo, in degrees Celsius.
namespace temperature_info {
constexpr std::uint32_t Pack(std::uint8_t current, std::uint8_t maximum) { return current | maximum << 8U; }
constexpr std::uint8_t Current(std::uint32_t info) { return info & 0xFF; }
constexpr std::uint8_t Maximum(std::uint32_t info) { return info >> 8 & 0xFF; }
}  // namespace temperature_info

inline constexpr std::uint8_t kUnknownTemperatureThreshold = 0xFF;
inline constexpr std::uint16_t kUnknownUtilization = 0xFFFF;
inline constexpr std::uint8_t kUnknownDriveSanitizeLock = 3;
inline constexpr std::uint32_t kUnknownStorageEnclosure = 0xFFFFFFFF;

enum class SA_ERASE_STATUS : std::uint8_t {
    kNone = 0,
    kQueued = 1,
    kErasing = 2,
    kComplete = 3,
    kFailed = 4,
    kAborted = 5,
};

enum class SA_ERASE_PATTERN : std::uint8_t {
    kUnknown = 0,
    kOnePass = 1,
    kTwoPasses = 2,
    kThreePasses = 3,
    kCryptoScramble = 4,  ///< The first of the four ways to sanitize.
    kBlockErase = 5,
    kOverwrite = 6,
    kSanitize = 7,
    kLowLevelFormat = 8,
};

/// The parts of SA_GetPhysicalDriveEraseInfo.
namespace erase_info {
inline constexpr std::uint32_t kUnrestricted = 0x10;

constexpr std::uint32_t Pack(SA_ERASE_STATUS status, SA_ERASE_PATTERN pattern, std::uint8_t percent)
{
    return ToUnderlying(status) | ToUnderlying(pattern) << 8U | percent << 16U;
}
constexpr SA_ERASE_STATUS Status(std::uint32_t info) { return static_cast<SA_ERASE_STATUS>(info & 0xF); }
constexpr SA_ERASE_PATTERN Pattern(std::uint32_t info) { return static_cast<SA_ERASE_PATTERN>(info >> 8 & 0xF); }
constexpr std::uint8_t Percent(std::uint32_t info) { return info >> 16 & 0xFF; }
}  // namespace erase_info

enum class SA_DEVICE_CONNECTOR_LOCATION : std::uint8_t { kUnavailable = 0, kExternal = 1, kInternal = 2 };

enum class SA_PHYSICAL_DRIVE_PCI_VALUE : std::uint8_t { kFirst = 1, kSecond = 2 };

struct _SA_PHYSICAL_DRIVE_LUN {
    std::uint8_t lun;
    std::array<std::uint8_t, kWWIDLength> wwid;
    char wwid_text[kWWIDTextBufferLength];
    char unique_volume_id[kMinGetPhysicalDriveUniqueVolumeIDBufferLength];
    std::uint64_t size_bytes;
    std::uint64_t size_blocks;
};

/// LUN i is at `luns[i]`. A LUN that could not be read leaves its entry zeroed and does not count in `lun_count`.
struct _SA_PHYSICAL_DRIVE_LUN_INFO {
    std::uint8_t lun_count;
    _SA_PHYSICAL_DRIVE_LUN* luns;
};

enum class SA_GET_LUN_INFO : std::uint8_t { kSuccess = 0, kNullArgument = 1, kNoSuchDrive = 2, kOutOfMemory = 3 };

/// Only the controller knows what the counters count, so each is named by its place in the controller's reply.
struct _SA_PHYSICAL_DRIVE_MNP_STATISTICS {
    std::uint16_t counter_202;
    std::uint16_t counter_206;
    std::uint64_t counter_88;
    std::uint16_t counter_158;
    std::uint16_t counter_160;
    std::uint16_t counter_162;
    std::uint16_t counter_200;
    std::uint32_t counter_80;
    std::uint32_t counter_104;
    std::uint32_t counter_182;
    std::uint16_t counter_198;
    std::uint32_t counter_166;
    std::uint16_t counter_152;
    std::uint32_t counter_208;
    std::uint32_t counter_84;
    std::uint32_t counter_108;
    std::uint32_t counter_178;
    std::uint64_t counter_72;
    std::uint64_t counter_96;
    std::uint64_t counter_112;
    std::uint64_t counter_120;
    std::uint16_t counter_150;
    std::uint16_t counter_156;
    std::uint32_t service_hours;
};

enum class SA_GET_MNP_STATISTICS : std::uint8_t {
    kSuccess = 1,
    kNullArgument = 2,
    kNoStatistics = 3,  ///< Not a stamped drive, or numbered above 255, where the command does not reach.
    kDriveUnfit = 4,
    kReadFailed = 5,
};

SC_BEGIN_INTERFACE

// Enumeration

/// Includes the drives that are configured but missing.
std::uint16_t SA_EnumerateControllerPhysicalDrives(PCDA cda, std::uint16_t previous);
/// Finds none unless the controller supports mixed mode.
std::uint16_t SA_EnumerateControllerBootablePhysicalDrives(PCDA cda, std::uint16_t previous);
bool __SA_CheckBootPhysicalDrive(PCDA cda, std::uint16_t pd_number);
/// Bit 0: the primary boot volume. Bit 1: the secondary one.
std::uint8_t SA_GetPhysicalDriveBootPriority(PCDA cda, std::uint16_t pd_number);
/// The array whose data the drive holds, else the first that has it as a spare, or kInvalidArrayNumber.
std::uint16_t SA_GetPhysicalDriveArray(PCDA cda, std::uint16_t pd_number);

// Identity. Each returns its buffer.

char* SA_GetPhysicalDriveModel(PCDA cda, std::uint16_t pd_number, char* buffer, std::size_t size);
char* SA_GetPhysicalDriveVendorID(PCDA cda, std::uint16_t pd_number, char* buffer, std::size_t size);
char* SA_GetPhysicalDriveProductID(PCDA cda, std::uint16_t pd_number, char* buffer, std::size_t size);
char* SA_GetPhysicalDriveSerialNumber(PCDA cda, std::uint16_t pd_number, char* buffer, std::size_t size);
char* SA_GetPhysicalDriveFirmwareVersion(PCDA cda, std::uint16_t pd_number, char* buffer, std::size_t size);
char* SA_GetPhysicalDriveMinFirmwareVersion(PCDA cda, std::uint16_t pd_number, char* buffer, std::size_t size);
/// 16 hexadecimal digits; 32 for an NVMe drive whose id is that long.
char* SA_GetPhysicalDriveUniqueVolumeID(PCDA cda, std::uint16_t pd_number, char* buffer, std::size_t size);
/// Always 32 hexadecimal digits.
char* SA_GetPhysicalDriveBootVolumeID(PCDA cda, std::uint16_t pd_number, char* buffer, std::size_t size);
/// As text: at least 16 hexadecimal digits, without the trailing zero bytes. Otherwise as many raw bytes as fit.
char* SA_GetPhysicalDriveWWID(PCDA cda, std::uint16_t pd_number, char* buffer, std::size_t size, bool as_text);

// Kind and size

/// pd_info bits.
std::uint32_t SA_GetPhysicalDriveBasicInfo(PCDA cda, std::uint16_t pd_number);
SA_PHYSICAL_DRIVE_USAGE SA_GetPhysicalDriveUsageInfo(PCDA cda, std::uint16_t pd_number);
std::uint64_t SA_GetPhysicalDriveSize(PCDA cda, std::uint16_t pd_number, SA_PHYSICAL_DRIVE_SIZE_TYPE type);
/// Revolutions a minute, to the nearest hundred.
std::uint32_t SA_GetPhysicalDriveRotationalSpeed(PCDA cda, std::uint16_t pd_number);
/// In the high 16 bits. Only NVMe drives have these values.
std::uint32_t SA_GetPhysicalDrivePCIValue(PCDA cda, std::uint16_t pd_number, SA_PHYSICAL_DRIVE_PCI_VALUE which);
/// `*lun_info` is one block, entries included: free it with _SA_free.
SA_GET_LUN_INFO SA_GetPhysicalDriveLunInfo(PCDA cda, std::uint16_t pd_number, _SA_PHYSICAL_DRIVE_LUN_INFO** lun_info);

/// Null on failure, which the other two accept.
_SA_PHYSICAL_DRIVE_FLAGS_INFO* SA_GetPhysicalDriveFlagsInfo(PCDA cda, std::uint16_t pd_number);
bool SA_IsPhysicalDriveFlagSet(const _SA_PHYSICAL_DRIVE_FLAGS_INFO* flags, std::uint8_t flag);
void SA_DestroyPhysicalDriveFlagsInfo(_SA_PHYSICAL_DRIVE_FLAGS_INFO* flags);

// Condition

std::uint8_t SA_GetPhysicalDriveCurrentTemperature(PCDA cda, std::uint16_t pd_number);
std::uint8_t SA_GetPhysicalDriveMaximumTemperature(PCDA cda, std::uint16_t pd_number);
/// Or kUnknownTemperatureThreshold.
std::uint8_t SA_GetPhysicalDriveTemperatureThreshold(PCDA cda, std::uint16_t pd_number);
/// Asks the controller on every call. See temperature_info.
std::uint32_t SA_GetPhysicalDriveTemperatureInfo(PCDA cda, std::uint16_t pd_number);
/// Only drives with a wear gauge tell these two.
std::uint16_t SA_GetPhysicalDrivePowerOnHours(PCDA cda, std::uint16_t pd_number);
/// The percentage of the drive's endurance that is used up, which may pass 100; or kUnknownUtilization.
std::uint16_t SA_GetPhysicalDriveUtilization(PCDA cda, std::uint16_t pd_number);
/// The controller's state 1 or 2, or 3 for its state 0.
std::uint8_t SA_GetPhysicalDriveCarrierAuthentication(PCDA cda, std::uint16_t pd_number);
std::uint8_t SA_GetPhysicalDriveCarrierApplicationVersion(PCDA cda, std::uint16_t pd_number);
/// Or kUnknownDriveSanitizeLock.
std::uint8_t SA_GetPhysicalDriveSanitizeLock(PCDA cda, std::uint16_t pd_number);

/// Asks the controller on every call.
SA_GET_MNP_STATISTICS SA_GetPhysicalDriveMNPStatistics(PCDA cda, std::uint16_t pd_number,
                                                       _SA_PHYSICAL_DRIVE_MNP_STATISTICS* statistics);
/// Always 0.
std::uint32_t SA_GetPhysicalDriveMNPStatistic(PCDA cda, std::uint16_t pd_number);
/// 64 bytes to be freed with _SA_free, or null. `*oem_id` tells whose format they have.
std::uint8_t* SA_GetPhysicalDriveOEMExtendedData(PCDA cda, std::uint16_t pd_number, std::uint8_t* oem_id);

// Erasing

/// See erase_info. Stays the same until SA_RefreshDriveEraseInfo or a re-initialization.
std::uint32_t SA_GetPhysicalDriveEraseInfo(PCDA cda, std::uint16_t pd_number);
void SA_RefreshDriveEraseInfo(PCDA cda);
/// Asks the controller on every call. A percentage, or kProgressNotAvailable.
std::uint8_t SA_GetPhysicalDriveEraseProgressLive(PCDA cda, std::uint16_t pd_number);

// Place

/// Such as "1I:1:3", with "Unknown" for a part that the controller does not know. Only drives have a bay.
char* SA_GetPhysicalDriveLocation(PCDA cda, std::uint16_t pd_number, SA_LOCATION_FORMAT format, char* buffer,
                                  std::size_t size);
/// The connector of the active path, or kInvalidConnectorIndex. The two are the same.
std::uint16_t SA_GetConnectorIndexOfPhysicalDrive(PCDA cda, std::uint16_t pd_number);
std::uint16_t SA_GetPhysicalDriveConnectorIndex(PCDA cda, std::uint16_t pd_number);
/// The connector indexes of the drive's paths, each once.
std::uint16_t SA_EnumeratePhysicalDriveConnectors(PCDA cda, std::uint16_t pd_number, std::uint16_t previous);
SA_DEVICE_CONNECTOR_LOCATION SA_GetPhysicalDeviceConnectorLocation(PCDA cda, std::uint16_t pd_number);
/// Or kUnknownStorageEnclosure.
std::uint32_t SA_GetPhysicalDeviceStorageEnclosureNumber(PCDA cda, std::uint16_t pd_number);

/// Null on failure. The data area owns the descriptor, and frees it when it is re-initialized.
const DeviceDescriptor* SA_GetPhysicalDriveDescriptor(PCDA cda, std::uint16_t pd_number);

SC_END_INTERFACE
