// Reading everything about a controller at once.
#include "storagecore/controller.h"
#include "storc_cda_main/internal.h"

namespace {

constexpr std::array kControllerRequests{
    SA_RequestIdentifyControllerBuffer,
    SA_RequestArrayConfigurationInformation,
    SA_RequestFeaturePages,
    SA_RequestSenseControllerParametersBuffer,
    SA_RequestSenseCacheConfigStatusBuffer,
    SA_RequestLUCacheRAMInfoBuffer,
    SA_RequestSenseSubsystemParametersBuffer,
    SA_RequestGetPowerModeBuffer,
    SA_RequestGetDefaultPowerModeBuffer,
    SA_RequestSurfaceStatusBuffer,
    SA_RequestEraseStatusBuffer,
    SA_RequestSenseMNPStatusBuffer,
    SA_RequestSenseExpansionAbilityBuffer,
    SA_RequestManufacturingData,
    SA_RequestRemoteVolumeRecords,
    SA_RequestOnlineFirmwareActivationStatus,
    SA_RequestEncryptionPasswordRecoveryQuestion,
    SA_RequestEncryptionServerName,
    SA_RequestEncryptionBootPasswordStatus,
    SA_RequestEncryptionKeyManagerStatus,
    SA_RequestEncryptionRoleAttributes,
    SA_RequestEncryptionKekCacheAttributes,
    SA_RequestEncryptionBootStatus,
    SA_RequestEncryptionIKekStatus,
    SA_RequestEncryptionFeatures,
    SA_RequestManagedSEDStatus,
    SA_RequestManagedSEDMasterKeyIdentifier,
    SA_RequestStorageEnclosureInfo,
};

constexpr std::array kLogicalDriveRequests{
    SA_RequestIdentifyLogicalDriveBuffer,    SA_RequestSenseConfigurationBuffer,
    SA_RequestSenseLogicalDriveStatusBuffer, SA_RequestSenseOriginalConfigurationBuffer,
    SA_RequestLUCacheStatisticsBuffer,       SA_RequestLUCacheSenseBuffer,
};

}  // namespace

SA_INITIALIZE_RESULT SA_ReenumerateCDA(PCDA cda)
{
    const CdaLock lock(cda);
    const SA_INITIALIZE_RESULT result = SA_ReInitializeCDA(cda);
    if (result != SA_INITIALIZE_RESULT::kSuccess) return result;

    for (const auto request : kControllerRequests) request(cda);
    for (const std::uint16_t number : Enumerate(SA_EnumerateControllerAllPhysicalDevices, cda)) {
        SA_RequestIdentifyPhysicalDriveBuffer(cda, number);
    }
    for (const std::uint16_t number : ConfiguredLogicalDrives(*cda)) {
        for (const auto request : kLogicalDriveRequests) request(cda, number);
    }
    SA_RequestPhysicalDriveDescriptors(cda);
    SA_RequestLogicalDriveDescriptors(cda);
    return result;
}
