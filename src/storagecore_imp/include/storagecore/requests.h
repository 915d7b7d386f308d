// Filling the controller data area. The getters do this on demand; a caller needs it only to read ahead.
#pragma once

#include "storagecore/types.h"

struct DeviceDescriptor;
struct DeviceDescriptorList;

namespace wire {
struct ERASE_STATE;
struct IDENTIFY_PHYSICAL_DRIVE;
struct LOGICAL_DRIVE_CONFIG;
struct LOGICAL_DRIVE_STATUS;
struct SURFACE_STATUS;
}  // namespace wire

SC_BEGIN_INTERFACE

// Each request reads its item unless it is current or the controller lacks the feature, and tells whether it is current
// afterwards. A read that failed is tried again by the next request.

bool SA_RequestIdentifyControllerBuffer(PCDA cda);
bool SA_RequestSenseControllerParametersBuffer(PCDA cda);
bool SA_RequestSenseSubsystemParametersBuffer(PCDA cda);
bool SA_RequestSenseCacheConfigStatusBuffer(PCDA cda);
bool SA_RequestLUCacheRAMInfoBuffer(PCDA cda);
bool SA_RequestGetPowerModeBuffer(PCDA cda);
bool SA_RequestGetDefaultPowerModeBuffer(PCDA cda);
bool SA_RequestSurfaceStatusBuffer(PCDA cda);
bool SA_RequestEraseStatusBuffer(PCDA cda);
bool SA_RequestSenseMNPStatusBuffer(PCDA cda);
bool SA_RequestSenseExpansionAbilityBuffer(PCDA cda);
bool SA_RequestManufacturingData(PCDA cda);
bool SA_RequestOnlineFirmwareActivationStatus(PCDA cda);
bool SA_RequestOOBMessageInterfaceBuffer(PCDA cda);
bool SA_RequestConnectorActiveDiscoveryConfigurationBuffer(PCDA cda);
bool SA_RequestConnectorPendingDiscoveryConfigurationBuffer(PCDA cda);
bool SA_RequestConnectorDefaultDiscoveryConfigurationBuffer(PCDA cda);

/// The general form of the nine below: `slot` lies in the data area and `valid_bit` stands for it.
bool SA_RequestEncryptionBuffer(PCDA cda, std::uint32_t sub_command, void* slot, std::uint32_t size,
                                std::uint32_t valid_bit);
bool SA_RequestEncryptionPasswordRecoveryQuestion(PCDA cda);
bool SA_RequestEncryptionBootPasswordStatus(PCDA cda);
bool SA_RequestEncryptionKeyManagerStatus(PCDA cda);
bool SA_RequestEncryptionRoleAttributes(PCDA cda);
bool SA_RequestEncryptionServerName(PCDA cda);
bool SA_RequestEncryptionIKekStatus(PCDA cda);
bool SA_RequestEncryptionKekCacheAttributes(PCDA cda);
bool SA_RequestEncryptionBootStatus(PCDA cda);
bool SA_RequestEncryptionFeatures(PCDA cda);

/// The general form of the two below.
bool SA_RequestManagedSEDBuffer(PCDA cda, std::uint32_t sub_command, void* slot, std::uint32_t size,
                                std::uint32_t valid_bit);
bool SA_RequestManagedSEDStatus(PCDA cda);
bool SA_RequestManagedSEDMasterKeyIdentifier(PCDA cda);

// A number out of range is logged and gives false.
bool SA_RequestIdentifyPhysicalDriveBuffer(PCDA cda, std::uint16_t pd_number);
bool SA_RequestIdentifyLogicalDriveBuffer(PCDA cda, std::uint16_t ld_number);
bool SA_RequestSenseConfigurationBuffer(PCDA cda, std::uint16_t ld_number);
bool SA_RequestSenseOriginalConfigurationBuffer(PCDA cda, std::uint16_t ld_number);
bool SA_RequestSenseLogicalDriveStatusBuffer(PCDA cda, std::uint16_t ld_number);
bool SA_RequestLUCacheStatisticsBuffer(PCDA cda, std::uint16_t ld_number);
/// A cached drive and its cache share one reply; either number will do.
bool SA_RequestLUCacheSenseBuffer(PCDA cda, std::uint16_t ld_number);

/// Groups the logical drives into arrays and gives every device its usage. Nothing that this calls may call it.
bool SA_RequestArrayConfigurationInformation(PCDA cda);
bool SA_RequestStorageEnclosureInfo(PCDA cda);
bool SA_ControllerFeaturePagesSupported(PCDA cda);
/// Succeeds, with blank pages, on a controller that has none.
bool SA_RequestFeaturePages(PCDA cda);
bool SA_RequestRemoteVolumeRecords(PCDA cda);
bool SA_RequestPhysicalDriveDescriptors(PCDA cda);
bool SA_RequestLogicalDriveDescriptors(PCDA cda);

// These read the controller on every call, into memory of the caller's, and take no lock.

bool SA_GetIdentifyPhysicalDriveBuffer(PCDA cda, std::uint16_t pd_number, wire::IDENTIFY_PHYSICAL_DRIVE* buffer);
bool SA_GetSenseConfigurationBuffer(PCDA cda, std::uint16_t ld_number, wire::LOGICAL_DRIVE_CONFIG* buffer);
bool SA_GetSenseLogicalDriveStatusBuffer(PCDA cda, std::uint16_t ld_number, wire::LOGICAL_DRIVE_STATUS* buffer);
bool SA_RequestManagedSEDAdapterPasswordStatus(PCDA cda, void* buffer, std::uint32_t size);
bool SA_RequestCBEKMSStatus(PCDA cda, std::uint32_t* status);

// These two give a new buffer that holds the total length it states, or null. Free it with _SA_free.
wire::SURFACE_STATUS* SA_RequestCompleteSurfaceStatusBuffer(PCDA cda);
/// `pd_number` is the device whose entry is wanted, or kInvalidPDNumber for all.
wire::ERASE_STATE* SA_GetEraseStatusBuffer(PCDA cda, std::uint16_t pd_number);

// The volumes that the operating system sees. An ESXi host lists none.

DeviceDescriptorList* SA_RequestStorageVolumeDescriptorList(PCDA cda);
/// A copy of the first matching descriptor, or null.
DeviceDescriptor* SA_RequestStorageVolumeDescriptorForLogicalDrive(PCDA cda, const DeviceDescriptorList* list,
                                                                   std::uint16_t ld_number);
/// A new array of `*count` copies, at most one a LUN, or null. Free each and the array with _SA_free.
DeviceDescriptor** SA_RequestStorageVolumeDescriptorForPhysicalDrive(PCDA cda, const DeviceDescriptorList* list,
                                                                     std::uint16_t pd_number, std::uint16_t* count);

SC_END_INTERFACE
