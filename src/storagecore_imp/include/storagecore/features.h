// What a controller can do. Whatever cannot be read counts as not supported.
#pragma once

#include "storagecore/types.h"
#include "syscore/descriptor.h"

// The bits of SA_ControllerSupportsTransformations
inline constexpr std::uint32_t kControllerSupportsCapacityExpansion = 0x1;  ///< And shrinking.
inline constexpr std::uint32_t kControllerSupportsStripSizeMigration = 0x2;
inline constexpr std::uint32_t kControllerSupportsRAIDMigration = 0x4;
inline constexpr std::uint32_t kControllerSupportsLogicalDriveExtension = 0x8;
inline constexpr std::uint32_t kControllerSupportsTransformationWithoutCache = 0x20;
inline constexpr std::uint32_t kControllerSupportsArrayDriveSwap = 0x40000000;
inline constexpr std::uint32_t kControllerSupportsLogicalDriveMove = 0x80000000;

inline constexpr std::uint8_t kOnlineFirmwareActivationSupported = 0x1;
inline constexpr auto kWholeDescriptor = static_cast<SC_DEVICE_PROPERTY>(0xFF);

enum class SA_STRIP_SIZE_LIMIT : std::uint8_t {
    kMaxFullStripe = 1,
    kMax = 2,  ///< The largest of the next three.
    kMaxWithoutParity = 3,
    kMaxRaid5 = 4,
    kMaxRaid6 = 5,
    kMin = 6,  ///< The smaller of the next two.
    kMinWithoutParity = 7,
    kMinWithParity = 8,
    kMaxNvme = 9,  ///< 0: no limit of its own.
    kLuCacheMinWithoutParity = 10,
    kLuCacheMax = 11,
    kLuCacheMaxWithParity = 12,
    kLuCacheMin = 13,
};

enum class SA_LU_CACHE_WRITE_POLICY : std::uint8_t { kNone = 0, kReadOnly = 1, kWriteThrough = 2, kWriteBack = 3 };

enum class SA_PCI_BUS_TYPE : std::uint8_t { kPciExpress = 1 };

namespace additional_raid_info {
inline constexpr std::uint8_t kBasic = 0x1;
inline constexpr std::uint8_t kNvme = 0x2;  ///< Six drive types instead of four, and the NVMe strip size.
}  // namespace additional_raid_info

namespace lu_cache_support {
inline constexpr std::uint16_t kSupported = 0x1;
inline constexpr std::uint16_t kEnabled = 0x2;
inline constexpr std::uint16_t kWriteThrough = 0x4;
inline constexpr std::uint16_t kWriteBack = 0x8;
inline constexpr std::uint16_t kLines64KiB = 0x100;
inline constexpr std::uint16_t kLines128KiB = 0x200;
inline constexpr std::uint16_t kLines256KiB = 0x400;
}  // namespace lu_cache_support

namespace power_mode_support {
inline constexpr std::uint8_t kMinimum = ToUnderlying(wire::PowerMode::kMinimum);
inline constexpr std::uint8_t kBalanced = ToUnderlying(wire::PowerMode::kBalanced);
inline constexpr std::uint8_t kMaximum = ToUnderlying(wire::PowerMode::kMaximum);
}  // namespace power_mode_support

namespace sanitize_lock_support {
inline constexpr std::uint8_t kFreeze = 0x1;
inline constexpr std::uint8_t kAntiFreeze = 0x2;
}  // namespace sanitize_lock_support

namespace erase_pattern {
inline constexpr std::uint16_t kOverwrites = 0x7;  ///< In one, two and three passes.
inline constexpr std::uint16_t kSanitizeOverwrite = 0x8;
inline constexpr std::uint16_t kSanitizeOverwriteUnrestricted = 0x10;
inline constexpr std::uint16_t kSanitizeBlockErase = 0x20;
inline constexpr std::uint16_t kSanitizeBlockEraseUnrestricted = 0x40;
inline constexpr std::uint16_t kSanitizeCryptoErase = 0x80;
inline constexpr std::uint16_t kSanitizeCryptoEraseUnrestricted = 0x100;
inline constexpr std::uint16_t kSanitizeAfterPowerLoss = 0x8000;
}  // namespace erase_pattern

namespace discovery_support {
inline constexpr std::uint8_t kReadActive = 0x1;
inline constexpr std::uint8_t kReadPending = 0x2;
inline constexpr std::uint8_t kWrite = 0x4;
inline constexpr std::uint8_t kReadDefault = 0x8;
}  // namespace discovery_support

namespace oob_command {
inline constexpr std::uint8_t kReadI2cAddress = 0x1;
inline constexpr std::uint8_t kSetI2cAddress = 0x2;
inline constexpr std::uint8_t kConfiguration = 0x10;
}  // namespace oob_command

namespace support_flag {
inline constexpr std::uint32_t kSanitizeInRaidMode = 0x1;
inline constexpr std::uint32_t kSanitizeInMixedMode = 0x2;
inline constexpr std::uint32_t kSanitizeInHbaMode = 0x4;
inline constexpr std::uint32_t kEraseInRaidMode = 0x8;
inline constexpr std::uint32_t kEraseInMixedMode = 0x10;
inline constexpr std::uint32_t kEraseInHbaMode = 0x20;
inline constexpr std::uint32_t kDriveInformation = 0x40;
inline constexpr std::uint32_t kSurvivalMode = 0x80;
inline constexpr std::uint32_t kConnectorInformation = 0x100;
inline constexpr std::uint32_t kDrivesOver2Tb = 0x200;
inline constexpr std::uint32_t kTopologySettings = 0x400;
}  // namespace support_flag

SC_BEGIN_INTERFACE

// RAID levels and layout
bool SA_ControllerSupportsParityRAID(PCDA cda);
bool SA_ControllerSupports2TBDrives(PCDA cda);
bool _SA_ControllerSupportsExtendedDriveMap(PCDA cda);
bool SA_ControllerSupportsMissingDrives(PCDA cda);
bool SA_ControllerSupportsClearConfigurationBMIC(PCDA cda);
bool SA_ControllerSupportsAutoReplaceSpares(PCDA cda);
bool SA_ControllerSupportsPredictiveSpareRebuild(PCDA cda);
bool SA_ControllerSupportsResyncAndRollback(PCDA cda);
bool SA_ControllerSupportsSenseExpansionAbility(PCDA cda);
/// No level is supported while the controller is in HBA mode or is about to be.
bool SA_ControllerSupportsRAIDLevel(PCDA cda, SA_RAID_LEVEL level);
/// minimum << 8 | maximum; 0 when unknown.
std::uint16_t SA_GetMinMaxPDForRAIDLevel(PCDA cda, SA_RAID_LEVEL level);
/// In bytes.
std::uint64_t SA_GetControllerStripSizeSupport(PCDA cda, SA_STRIP_SIZE_LIMIT limit);
/// additional_raid_info:: bits.
std::uint8_t SA_ControllerSupportsAdditionalRAIDInfo(PCDA cda);
/// The kControllerSupports... bits.
std::uint32_t SA_ControllerSupportsTransformations(PCDA cda);
/// In bytes.
std::uint64_t SA_GetControllerTransformationMemorySize(PCDA cda);
std::uint16_t SA_ControllerSupportsMaxLogicalDriveCount(PCDA cda);
std::uint16_t SA_ControllerSupportsMaxArrayCount(PCDA cda);
std::uint16_t SA_ControllerSupportsMaxPhysicalDriveCount(PCDA cda);
std::uint16_t SA_ControllerSupportsMaxPhysicalDrivesPerLogicalDriveCount(PCDA cda);
std::uint16_t SA_ControllerSupportsMaxSpareDriveCount(PCDA cda);
bool SA_ControllerSupportsNWayRAID(PCDA cda);
bool SA_ControllerSupportsSplitMirrorBackup(PCDA cda);
bool SA_ControllerSupportsAdvancedCapacityExpansion(PCDA cda);
bool SA_ControllerSupportsHealArray(PCDA cda);

// Background work
bool SA_ControllerSupportsOPO(PCDA cda);  ///< Over-provisioning optimization of SSDs.
bool SA_ControllerSupportsRapidRebuild(PCDA cda);
bool SA_ControllerSupportsRapidInitialization(PCDA cda);
bool _SA_ControllerSupportsNonParityRapidInitialization(PCDA cda);
bool SA_ControllerSupportsSurfaceAnalysisInfo(PCDA cda);
bool SA_ControllerSupportsInconsistencyEventNotification(PCDA cda);
bool SA_ControllerSupportsPSS(PCDA cda);  ///< Parallel surface scans.
std::uint8_t SA_ControllerSupportsMaxPSSCount(PCDA cda);
bool SA_ControllerSupportsIRP(PCDA cda);  ///< The inconsistency repair policy of RAID 6 and 60.

// The I/O path
bool SA_ControllerSupportsQueueDepth(PCDA cda);
bool SA_ControllerSupportsFLS(PCDA cda);  ///< The flexible latency scheduler.
bool SA_ControllerSupportsIOBypass(PCDA cda);
bool SA_ControllerSupportsIOAccelAdvancedWrites(PCDA cda);
bool SA_ControllerSupportsPCIeRelaxedOrdering(PCDA cda);
bool SA_ControllerSupportsDPO(PCDA cda);  ///< Degraded performance optimization.
bool SA_ControllerSupportsPCIBusType(PCDA cda, SA_PCI_BUS_TYPE type);

// Caches and power
bool SA_ControllerSupportsNBWC(PCDA cda);  ///< Write caching without backup power.
bool SA_ControllerSupportsWCBT(PCDA cda);  ///< The write cache bypass threshold.
bool SA_ControllerSupportsPreviousCacheRatioSettings(PCDA cda);
bool SA_ControllerSupportsBackupPowerSourceInfo(PCDA cda);
bool SA_ControllerSupportsGreenBackupInfo(PCDA cda);
bool SA_ControllerSupportsConfigurableLUCacheLineSize(PCDA cda);
bool SA_ControllerSupportsDriveWriteCacheForAllDrives(PCDA cda);  ///< A policy for each drive type and usage.
bool SA_ControllerSupportsDefaultPowerMode(PCDA cda);
/// lu_cache_support:: bits.
std::uint16_t SA_ControllerSupportsLUCache(PCDA cda);
bool SA_ControllerSupportsLUCacheRAIDPolicy(PCDA cda, SA_RAID_LEVEL level, SA_LU_CACHE_WRITE_POLICY policy);
bool SA_ControllerSupportsCacheOperations(PCDA cda);
/// Whether the controller itself says so; the function above also takes the presence of a cache as a yes.
bool _SA_ControllerStatesCacheOperations(PCDA cda);
bool SA_ControllerSupportsWaitForCacheRoom(PCDA cda);
bool SA_ControllerSupportsDriveWriteCache(PCDA cda);
bool _SA_ControllerSupportsDriveWriteCacheUnchangedPolicy(PCDA cda);
/// power_mode_support:: bits.
std::uint8_t SA_ControllerSupportsPowerModes(PCDA cda);
bool SA_ControllerSupportsPowerModeNone(PCDA cda);
bool SA_ControllerSupportsPowerModeMin(PCDA cda);
bool SA_ControllerSupportsPowerModeBalanced(PCDA cda);
bool SA_ControllerSupportsPowerModeMax(PCDA cda);
bool SA_ControllerSupportsSurvivalPowerMode(PCDA cda);

// Drives
bool SA_ControllerSupportsNVMe(PCDA cda);
bool SA_ControllerSupportsPhysicalDriveErase(PCDA cda);
bool SA_ControllerSupportsPhysicalDriveSanitize(PCDA cda);
bool SA_ControllerSupportsCarrierAuthentication(PCDA cda);
bool SA_ControllerSupportsReenablePhysicaldrive(PCDA cda);
bool _SA_ControllerSupportsFullLengthDeviceModel(PCDA cda);
bool _SA_ControllerSupportsOEMExtendedDriveData(PCDA cda);
/// Interfaces 1 to 4, 6 and 17 to 19 on every controller, 5 from generation 3 on.
bool SA_ControllerSupportsPDInterface(PCDA cda, std::uint8_t interface_type);
/// sanitize_lock_support:: bits, for the controller and for one SATA drive.
std::uint8_t SA_ControllerSupportsSanitizeLock(PCDA cda);
std::uint8_t SA_PhysicalDriveSupportsSanitizeLock(PCDA cda, std::uint16_t number);
/// erase_pattern:: bits.
std::uint16_t SA_PhysicalDriveSupportsErasePattern(PCDA cda, std::uint16_t number);
bool _SA_PhysicalDriveSupportsWearGauge(PCDA cda, std::uint16_t number);
bool SA_PhysicalDriveSupportsOEMExtendedDriveData(PCDA cda, std::uint16_t number);
bool SA_ControllerSupportsRequeryCommand(PCDA cda);

// Connectors and enclosures
bool SA_ControllerSupportsLongConnectorNames(PCDA cda);
bool SA_ControllerSupportsLongBoxConnectorName(PCDA cda);
bool SA_ControllerSupportsBootConnectors(PCDA cda);
bool SA_ControllerSupportsConnectorActivePhyMap(PCDA cda);
bool SA_ControllerSupportsExpanderMinimumScanDuration(PCDA cda);
bool SA_ControllerSupportsNotifyOnAnyBroadcast(PCDA cda);
bool _SA_ControllerSupportsUBMProgrammingCapability(PCDA cda);
/// The lowest link-rate code (0 when unknown) | the highest << 8.
std::uint16_t SA_ControllerSupportsPhyRates(PCDA cda);
/// discovery_support:: bits.
std::uint8_t SA_GetControllerConnectorDiscoveryConfigurationSupport(PCDA cda);
bool _SA_AnyConnectorSupportsOperatingMode(PCDA cda, SA_CONNECTOR_MODE mode);
bool SA_ControllerSupportsRarivIDUMode(PCDA cda);
bool SA_ControllerSupportsMixedMode(PCDA cda);

// Encryption
bool SA_ControllerSupportsEncryption(PCDA cda);
bool SA_ControllerSupportsPersistentKeyCache(PCDA cda);
bool SA_ControllerSupportsKeyManagerConversion(PCDA cda);
bool SA_ControllerSupportsEncryptionFeatureBreakout(PCDA cda);
bool SA_ControllerSupportsUEFIKMS(PCDA cda);  ///< A key-management server reached through UEFI.
bool SA_ControllerSupportsSED(PCDA cda);
bool SA_ControllerSupportsSEDSecurityRefresh(PCDA cda);
/// One bit a feature.
std::uint64_t SA_GetControllerEncryptionEnabledFeatures(PCDA cda);
/// The limits of the key cache: those of its first size in bits 0-31, of its second above. 0 without a key cache.
std::uint64_t SA_ControllerEncryptionKeyCacheSupport(PCDA cda);
/// Three bits; any of them means that the controller manages self-encrypting drives.
std::uint8_t SA_ControllerSupportsSEDEncryption(PCDA cda);

// The board and its firmware
bool SA_ControllerIsSoftwareRAID(PCDA cda);
bool SA_ControllerFlashOnce(PCDA cda);
bool SA_ControllerSupportsFamilyID(PCDA cda);
bool SA_ControllerSupportsHardwareMinorRevision(PCDA cda);
bool SA_ControllerSupportsRebootReasons(PCDA cda);
bool SA_ControllerSupportsDebugToken(PCDA cda);
bool SA_ControllerSupportsOFASoftReset(PCDA cda);
bool SA_ControllerSupportsPersistentEventLog(PCDA cda);
bool SA_ControllerSupportsSettingPersistentEventLogPolicy(PCDA cda);
/// Two bits; kOnlineFirmwareActivationSupported is the capability itself.
std::uint8_t SA_ControllerSupportsOnlineFirmwareActivation(PCDA cda);
/// oob_command:: bits.
std::uint8_t SA_ControllerSupportsOOBCommands(PCDA cda);
/// support_flag:: bits.
std::uint32_t SA_GetControllerSupportFlags(PCDA cda);
std::uint8_t _SA_GetControllerOEMID(PCDA cda);
/// A record of the controller's descriptor, or with kWholeDescriptor the descriptor itself.
std::uint16_t SA_GetControllerSystemPropertySize(PCDA cda, SC_DEVICE_PROPERTY type);
SC_PROPERTY_RESULT SA_GetControllerSystemProperty(PCDA cda, SC_DEVICE_PROPERTY type, void* buffer, std::uint32_t size);

SC_END_INTERFACE
