// What a controller is and what it holds.
//
// A text getter zeroes the caller's buffer and returns it; the text stays empty when it cannot be read or the buffer is
// smaller than the size named here. A number that cannot be read is 0 unless stated otherwise.
#pragma once

#include <array>

#include "storagecore/types.h"

// The smallest buffers of the text getters
inline constexpr std::size_t kControllerVendorIDSize = 9;
inline constexpr std::size_t kControllerProductIDSize = 17;
inline constexpr std::size_t kControllerFamilyIDSize = 33;
inline constexpr std::size_t kControllerSerialNumberSize = 33;
inline constexpr std::size_t kControllerWWNSize = 17;
inline constexpr std::size_t kControllerFirmwareVersionSize = 33;  ///< 5 will do for a controller with short versions.
inline constexpr std::size_t kControllerCompileTimeStampSize = 25;
inline constexpr std::size_t kControllerHardwareRevisionSize = 2;
inline constexpr std::size_t kMinGetControllerHardwareMinorRevisionBufferLength = 4;
inline constexpr std::size_t kControllerDriverVersionSize = 33;
inline constexpr std::size_t kControllerPCILocationSize = 17;
inline constexpr std::size_t kControllerSlotNumberSize = 8;
inline constexpr std::size_t kBootVolumeIDSize = 33;

inline constexpr std::uint8_t kUnknownNVRAMRevision = 0xFF;
inline constexpr std::uint8_t kNVRAMErrorsNotReported = 0xFE;
inline constexpr std::uint8_t kNVRAMErrorsUnreadable = 0xFF;

/// The bit of _SA_GetControllerAdditionalError that comes with a lock-up code. The five below it are hardware errors.
inline constexpr std::uint8_t kAdditionalErrorLockup = 0x20;

/// By the first letter of the product id: 'P', 'H', 'B'.
enum class SA_ADAPTER_TYPE : std::uint8_t { kPerformanceRaid = 0, kHba = 1, kBasicRaid = 2, kUnknown = 3 };

enum class SA_SPINUP_PARAMETER : std::uint8_t { kFirst = 1, kSecond = 2 };

enum class SA_PCI_VALUE : std::uint8_t {
    kVendorAndDevice = 1,  ///< vendor << 16 | device
    kSubsystemVendorAndDevice = 2,
    kMaxLinkRate = 3,
    kMaxLinkWidth = 4,
    kGeneration = 5,
    kWidth = 6,
};

/// The mask of SA_GetControllerPhysicalDriveCount.
namespace usage_mask {
inline constexpr std::uint32_t kUnassigned = 0x1;
inline constexpr std::uint32_t kData = 0x2;
inline constexpr std::uint32_t kLuCacheData = 0x4;
inline constexpr std::uint32_t kSpare = 0x8;
inline constexpr std::uint32_t kHba = 0x10;
inline constexpr std::uint32_t kAll = 0xFF;  ///< Or more: also the drives of any other usage.
}  // namespace usage_mask

/// kBoth only where a boot volume is set.
enum class SA_BOOT_PRECEDENCE : std::uint8_t { kPrimary = 1, kSecondary = 2, kBoth = 3 };

enum class SA_BOOT_DEVICE_TYPE : std::uint8_t { kLogicalDrive = 0, kPhysicalDrive = 1, kRemoteVolume = 2 };

/// The three texts are terminated.
struct _SA_MANUFACTURING_DATA {
    std::array<std::uint8_t, 8> first_code{};
    std::array<char, 16> first_text{};
    std::array<char, 16> second_text{};
    std::array<std::uint8_t, 12> second_code{};
    std::uint8_t third_code = 0;
    std::array<char, 16> part_number{};
};

struct _SA_TEMPERATURE_SENSOR_INFO {
    std::uint32_t reading = 0;
    std::uint32_t max_reading = 0;
    std::uint8_t location = 0;
    std::array<std::uint32_t, 3> thresholds{};
    std::uint8_t kind = 0;
};

enum class SA_SENSOR_VALUE : std::uint8_t { kLocation = 0, kReading = 1, kMaxReading = 2 };

SC_BEGIN_INTERFACE

// Identity
char* SA_GetControllerVendorID(PCDA cda, char* buffer, std::size_t size);
char* SA_GetControllerProductID(PCDA cda, char* buffer, std::size_t size);
char* SA_GetControllerFamilyID(PCDA cda, char* buffer, std::size_t size);
/// Leaves the product id in the buffer.
SA_ADAPTER_TYPE SA_GetControllerAdapterType(PCDA cda, char* buffer, std::size_t size);
char* SA_GetControllerSerialNumber(PCDA cda, char* buffer, std::size_t size);
char* SA_GetControllerWWN(PCDA cda, char* buffer, std::size_t size);
/// The eight bytes in memory order.
std::uint64_t SA_GetControllerRawWWN(PCDA cda);
char* SA_GetControllerHardwareRevision(PCDA cda, char* buffer, std::size_t size);
/// Leaves the buffer untouched when the controller has no minor revision.
char* SA_GetControllerHardwareMinorRevision(PCDA cda, char* buffer, std::size_t size);
std::uint16_t SA_GetControllerMemorySizeMB(PCDA cda);
std::uint16_t SA_GetControllerFlashSizeMB(PCDA cda);
std::uint16_t SA_GetControllerTotalCacheSize(PCDA cda);
std::uint16_t SA_GetControllerBatteryBackedCacheSize(PCDA cda);
std::uint32_t SA_GetControllerSpinupParameter(PCDA cda, SA_SPINUP_PARAMETER which);
/// False for a controller with an OEM id, whose data has another layout.
bool SA_GetControllerManufacturingData(PCDA cda, _SA_MANUFACTURING_DATA* data);
/// A block to free with _SA_free, or null: the 256 raw bytes, or an _SA_MANUFACTURING_DATA when `*oem_id` comes back 0.
void* SA_GetControllerOEMManufacturingData(PCDA cda, std::uint8_t* oem_id, std::uint8_t* oem_format);

// Firmware and driver
char* SA_GetControllerFirmwareVersion(PCDA cda, char* buffer, std::size_t size);
char* SA_GetControllerPendingFirmwareVersion(PCDA cda, char* buffer, std::size_t size);
/// 0 for a controller with long versions, which include the build.
std::uint16_t SA_GetControllerFirmwareBuildNumber(PCDA cda);
char* SA_GetControllerFirmwareCompileTimeStamp(PCDA cda, char* buffer, std::size_t size);
std::uint32_t SA_GetControllerFirmwareComparisonStamp(PCDA cda);
std::uint32_t SA_GetControllerPendingFirmwareComparisonStamp(PCDA cda);
char* SA_GetControllerDriverVersion(PCDA cda, char* buffer, std::size_t size);
/// Or kUnknownNVRAMRevision.
std::uint8_t SA_GetControllerPlatformNVRAMRevision(PCDA cda);
/// 0 to 3, kNVRAMErrorsNotReported or kNVRAMErrorsUnreadable.
std::uint8_t SA_GetControllerNVRAMErrors(PCDA cda);
std::uint8_t _SA_GetControllerAdditionalError(PCDA cda);
std::uint32_t _SA_GetControllerLastLockupCode(PCDA cda);

// PCI
std::uint32_t SA_GetControllerPCIValue(PCDA cda, SA_PCI_VALUE which);
std::uint8_t SA_GetPCIeGen(PCDA cda);
std::uint8_t SA_GetPCIeWidth(PCDA cda);
/// In MB/s, for generations 1 to 4.
std::uint32_t SA_GetPCIeNegotiatedSpeed(PCDA cda);
/// "segment:bus:device.function" in decimal, or "UNKNOWN".
char* SA_GetControllerPCILocation(PCDA cda, char* buffer, std::size_t size);
/// In decimal, or "UNKNOWN"; "0b" for the built-in software RAID controller.
char* SA_GetControllerSlotNumber(PCDA cda, char* buffer, std::size_t size);

// Inventory
/// internal | external << 8
std::uint16_t SA_GetControllerConnectorCounts(PCDA cda);
std::uint16_t SA_GetControllerInternalConnectorCount(PCDA cda);
std::uint16_t SA_GetControllerExternalConnectorCount(PCDA cda);
std::uint16_t SA_GetControllerTotalConnectorCount(PCDA cda);
std::uint16_t SA_GetControllerDataArrayCount(PCDA cda);
std::uint16_t SA_GetControllerCacheArrayCount(PCDA cda);
std::uint16_t SA_GetControllerOfflineArrayCount(PCDA cda);
std::uint16_t SA_GetControllerTotalArrayCount(PCDA cda);
/// The mask is that of SA_EnumerateArrays.
std::uint16_t SA_GetControllerArrayCount(PCDA cda, std::uint8_t type_mask);
/// data drives | LU-cache drives << 12; so 0 exactly when no logical drive is known.
std::uint32_t SA_GetControllerLogicalDriveCounts(PCDA cda);
/// False when a logical drive could not be read. It is then neither counted nor enumerated, and its disks look free.
bool _SA_IsArrayModelComplete(PCDA cda);
/// Takes usage_mask:: bits.
std::uint16_t SA_GetControllerPhysicalDriveCount(PCDA cda, std::uint32_t mask);
std::uint16_t SA_GetControllerUnassignedPhysicalDriveCount(PCDA cda);
std::uint16_t SA_GetControllerDataPhysicalDriveCount(PCDA cda);
std::uint16_t SA_GetControllerCachePhysicalDriveCount(PCDA cda);
std::uint16_t SA_GetControllerSparePhysicalDriveCount(PCDA cda);
std::uint16_t SA_GetControllerHBAPhysicalDriveCount(PCDA cda);
std::uint16_t SA_GetControllerTotalPhysicalDriveCount(PCDA cda);
/// Drives and other devices together.
std::uint16_t SA_GetControllerPhysicalDeviceCount(PCDA cda);
/// The devices that are not drives.
std::uint16_t SA_EnumerateControllerPhysicalDevices(PCDA cda, std::uint16_t previous);
std::uint16_t SA_EnumerateControllerAllPhysicalDevices(PCDA cda, std::uint16_t previous);
SA_PHYSICAL_DEVICE_TYPE SA_PhysicalDeviceType(PCDA cda, std::uint16_t number);

// Boot volumes
/// 32 hexadecimal digits.
char* SA_GetControllerBootVolumeID(PCDA cda, SA_BOOT_PRECEDENCE which, char* buffer, std::size_t size);
/// kInvalidNumber when the boot volume is no device of that type.
std::uint16_t SA_GetControllerBootVolumeNumber(PCDA cda, SA_BOOT_PRECEDENCE which, SA_BOOT_DEVICE_TYPE type);

// Temperature sensors. Each call asks the controller afresh.
std::uint32_t SA_GetControllerTemperatureSensorCount(PCDA cda);
std::uint8_t SA_GetControllerTemperatureSensorLocation(PCDA cda, std::uint32_t index);
std::uint32_t SA_GetControllerTemperatureSensorReading(PCDA cda, std::uint32_t index);
std::uint32_t SA_GetControllerTemperatureSensorMaxReading(PCDA cda, std::uint32_t index);
std::uint32_t SA_GetControllerTemperatureSensorInfo(PCDA cda, std::uint32_t index, SA_SENSOR_VALUE what);
/// The valid sensors and their number; null, with `*count` untouched, when there are none.
_SA_TEMPERATURE_SENSOR_INFO* SA_GetControllerTemperatureSensorsInfo(PCDA cda, std::uint32_t* count);
/// Accepts null.
void SA_DestroyControllerTemperatureSensorsInfo(_SA_TEMPERATURE_SENSOR_INFO* sensors);

SC_END_INTERFACE
