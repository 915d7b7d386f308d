// The database layer's records, with the fields that the plug-in fills. A field starts out at its "unset" value.
#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "database/keywords.h"

namespace RaidDataModels {

using DatabaseWrapper::kNullText;
inline constexpr std::int32_t kUnset = std::numeric_limits<std::int32_t>::min();
inline constexpr std::int64_t kUnsetLong = -1;

struct Plugin {
    std::int64_t ObjectID = kUnsetLong;
    std::string Name = kNullText;
    std::int32_t PollInterval = kUnset;  ///< Seconds.
    std::string SettableProperties = kNullText;
    std::string PluginID = kNullText;
    std::string Vendor = kNullText;
    std::string Version = kNullText;

    bool operator==(const Plugin&) const = default;
};

struct Adapter {
    std::int32_t AdapterNumber = kUnset;
    std::string Operations = kNullText;
    std::vector<std::string> AdditionalStatus;
    std::int32_t PCIBus = kUnset;
    std::int32_t ChipTemperature = kUnset;  ///< Degrees Celsius.
    std::string ControllerMode = kNullText;
    std::int32_t CurrentLogicalDrives = kUnset;
    std::int32_t PCIDevice = kUnset;
    std::string DeviceID = kNullText;
    std::string DriverName = kNullText;
    std::string DriverVersion = kNullText;
    std::string DriveWriteCacheConfigured = kNullText;
    std::string DriveWriteCacheUnconfigured = kNullText;
    std::string DriveWriteCacheHBA = kNullText;
    std::string Family = kNullText;
    std::string ControllerFamily = kNullText;
    std::string FirmwareBuildTime = kNullText;
    std::string FirmwareVersion = kNullText;
    std::int32_t FlashROMSize = kUnset;  ///< MiB.
    std::int32_t PCIFunction = kUnset;
    std::int32_t GlobalAdapterNumber = kUnset;
    std::string Health = kNullText;
    std::string HealthRollup = kNullText;
    std::string Host = kNullText;
    std::int64_t ObjectID = kUnsetLong;
    std::int32_t MaxPhysicalDevices = kUnset;
    std::int32_t MaxLogicalDrives = kUnset;
    std::int32_t MemorySize = kUnset;  ///< MiB.
    std::int32_t TypeMixInLD = kUnset;
    std::int32_t SSDHDDMixInLD = kUnset;
    std::string Name = kNullText;
    std::int32_t ParallelSurfaceScanCount = kUnset;
    std::string PartNumber = kNullText;
    std::int32_t PortCount = kUnset;
    std::string Product = kNullText;
    std::string RebuildPriority = kNullText;
    std::string SASAddress = kNullText;
    std::int32_t PCISegment = kUnset;
    std::string SerialNumber = kNullText;
    std::string SettableProperties = kNullText;
    std::string Status = kNullText;
    std::string SubDeviceID = kNullText;
    std::string SubVendorID = kNullText;
    std::vector<std::string> RAIDLevels;
    std::string SurfaceAnalysisPriority = kNullText;
    std::string UniqueID = kNullText;
    std::string Vendor = kNullText;
    std::string VendorID = kNullText;
    std::string EncryptionMode = kNullText;

    bool operator==(const Adapter&) const = default;
};

/// A battery. The plug-in fills none of its fields.
struct BBU {};

struct Enclosure {
    std::int64_t ObjectID = kUnset;
    std::int32_t AdapterNumber = kUnset;
    std::string Host = kNullText;
    std::int32_t PortNumber = kUnset;
    std::int32_t EnclosureNumber = kUnset;
    std::string HardwareVersion = kNullText;
    std::string Name = kNullText;
    std::string Product = kNullText;
    std::string Status = kNullText;
    std::string UniqueID = kNullText;

    bool operator==(const Enclosure&) const = default;
};

struct Array {
    std::int32_t ArrayNumber = kUnset;
    std::int64_t FreeCapacity = kUnsetLong;  ///< MiB.
    std::int32_t AdapterNumber = kUnset;
    std::string Host = kNullText;
    std::int64_t ObjectID = kUnset;
    std::string Name = kNullText;
    std::int32_t DisksInArray = kUnset;
    std::int32_t VolumesInArray = kUnset;
    std::string SettableProperties = kNullText;
    std::int64_t PhysicalSize = kUnsetLong;  ///< MiB.
    std::string UniqueID = kNullText;
    std::string SpareType = kNullText;
    std::string Status = kNullText;
    std::string Health = kNullText;
    std::string HealthRollup = kNullText;
    std::string Operations = kNullText;
    std::int32_t BlockSize = kUnset;  ///< Bytes.

    bool operator==(const Array&) const = default;
};

/// A logical drive.
struct LD {
    std::string Accelerator = kNullText;
    std::string Activity = kNullText;
    std::int32_t Progress = kUnset;  ///< Per cent.
    std::vector<std::string> AdditionalStatus;
    std::int32_t AdapterNumber = kUnset;
    std::string Health = kNullText;
    std::string Host = kNullText;
    std::int64_t ObjectID = kUnset;
    std::int32_t LogicalDriveNumber = kUnset;
    std::string Operations = kNullText;
    std::int64_t LogicalSize = kUnsetLong;  ///< MiB.
    std::string Name = kNullText;
    std::string ParityInitializationType = kNullText;
    std::int64_t PhysicalSize = kUnsetLong;  ///< MiB.
    std::string RAIDLevel = kNullText;
    std::string ReportedBlockSize = kNullText;
    std::string Secured = kNullText;
    std::string Status = kNullText;
    std::string StripeSize = kNullText;
    std::vector<std::string> SurfaceScanStatus;
    std::string UniqueID = kNullText;
    std::string ArrayName = kNullText;
    std::int32_t ArrayNumber = kUnset;

    bool operator==(const LD&) const = default;
};

/// A physical drive.
struct PD {
    std::string Activity = kNullText;
    std::vector<std::string> AdditionalStatus;
    std::int64_t ConfigurableSize = kUnsetLong;  ///< MiB.
    std::string Configurability = kNullText;
    std::int32_t DeviceNumber = kUnset;
    std::int32_t EnclosureNumber = kUnset;
    std::string EstimatedLifetime = kNullText;
    std::string FirmwareVersion = kNullText;
    std::int32_t AdapterNumber = kUnset;
    std::string Host = kNullText;
    std::int64_t ObjectID = kUnset;
    std::string MediaType = kNullText;
    std::string Name = kNullText;
    std::string Operations = kNullText;
    std::int64_t PhysicalSize = kUnsetLong;  ///< MiB.
    std::int32_t PortNumber = kUnset;
    std::int32_t PowerOnHours = kUnset;
    std::int32_t RemainingDays = kUnset;
    std::int32_t RemainingHours = kUnset;
    std::string Product = kNullText;
    std::int32_t RatedEndurancePercent = kUnset;
    std::int32_t RPM = kUnset;  ///< Whole thousands.
    std::string SASAddress = kNullText;
    std::string Secured = kNullText;
    std::string SED = kNullText;
    std::string SerialNumber = kNullText;
    std::int32_t Slot = kUnset;
    std::string Status = kNullText;
    std::int32_t Temperature = kUnset;              ///< Degrees Celsius.
    std::int32_t TransferSpeed = kUnset;            ///< MB/s.
    std::int32_t NegotiatedTransferSpeed = kUnset;  ///< MB/s.
    std::string Type = kNullText;
    std::string UniqueID = kNullText;
    std::string Vendor = kNullText;
    std::string ArrayName = kNullText;
    std::int32_t ArrayNumber = kUnset;
    std::string Usage = kNullText;
    std::string Health = kNullText;
    std::string Location = kNullText;

    bool operator==(const PD&) const = default;
};

}  // namespace RaidDataModels
