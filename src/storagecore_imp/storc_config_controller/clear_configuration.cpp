// Clearing what a controller has been told: its logical drives, its keys, its NVRAM and the metadata on its drives.
#include "storagecore/controller_operations.h"
#include "storagecore/controller_status.h"
#include "storagecore/drive_metadata.h"
#include "storagecore/encryption_operations.h"
#include "storagecore/encryption_status.h"
#include "storagecore/features.h"
#include "storagecore/logical_drive.h"
#include "storagecore/physical_drive.h"
#include "storagecore/sed_encryption.h"
#include "storagecore/update_buffers.h"
#include "storc_config_controller/logical_drive_writes.h"
#include "storc_prop_controller/settings.h"
#include "unconfirmed_values.h"

namespace {

using namespace clear_refusal;

constexpr std::uint32_t kLogicalDrives = kClearConfigurationRemoveLogicalDrives;
constexpr std::uint32_t kEncryption = kClearConfigurationRemoveEncryption;
constexpr std::uint32_t kNvram = kClearConfigurationClearNVRAM;
constexpr std::uint32_t kDriveMetadata = kClearConfigurationClearPhysicalDriveCCM;
constexpr std::uint32_t kSedEncryption = kClearConfigurationDisableSEDEncryption;

std::uint32_t CanRemoveLogicalDrives(PCDA cda)
{
    if (SA_ControllerCurrentModeIsHBA(cda) || SA_ControllerPendingModeIsHBA(cda)) return kHbaMode;
    if (!HasLogicalDrives(cda)) return kNoLogicalDrives;
    const bool locked = (SA_GetControllerSEDEncryptionStatus(cda) & sed_status::kLocked) != 0;
    return locked && _SA_ControllerHasSEDEnabledLD(cda) ? kSedLocked : kLogicalDrives;
}

std::uint32_t CanRemoveEncryption(PCDA cda, bool with_logical_drives)
{
    switch (SA_CanClearEncryptionConfigurationSafe(cda, nullptr, 0)) {
        case SA_CAN_CLEAR_ENCRYPTION::kNotSupported: return kEncryptionNotSupported;
        case SA_CAN_CLEAR_ENCRYPTION::kNotConfigured: return kNoEncryptionConfiguration;
        case SA_CAN_CLEAR_ENCRYPTION::kKeyNeeded: return with_logical_drives ? kEncryption : kEncryptedLogicalDrives;
        case SA_CAN_CLEAR_ENCRYPTION::kLogicalDriveBusy: return with_logical_drives ? kEncryption : kEncryptionChanging;
        default: return kEncryption;
    }
}

std::uint32_t CanClearNvram(PCDA cda)
{
    return CachedFeaturePages(cda).ValueOr(wire::SENSE_FEATURE::clear_nvram, false) ? kNvram : kNvramNotSupported;
}

std::uint32_t AsResult(SA_CAN_CLEAR_CCM answer)
{
    switch (answer) {
        case SA_CAN_CLEAR_CCM::kAllowed: return kDriveMetadata;
        case SA_CAN_CLEAR_CCM::kControllerLocked: return kEncryptionLocked;
        case SA_CAN_CLEAR_CCM::kNotMasked: return kDriveNotMasked;
        case SA_CAN_CLEAR_CCM::kNotSupported: return kCommandNotSupported;
        default: return 0;
    }
}

std::uint32_t CanClearDriveMetadata(PCDA cda)
{
    std::uint32_t result = kNoPhysicalDrives;
    for (const std::uint16_t drive : Enumerate(SA_EnumerateControllerPhysicalDrives, cda)) {
        result = (result & ~kNoPhysicalDrives) | AsResult(SA_CanClearPhysicalDriveCCM(cda, drive));
    }
    return result;
}

std::uint32_t CanDisableSedEncryption(PCDA cda, bool with_logical_drives)
{
    constexpr std::uint8_t kManagesDrives = 0x1;
    if ((SA_ControllerSupportsSEDEncryption(cda) & kManagesDrives) == 0) return kSedNotSupported;
    const std::uint64_t status = SA_GetControllerSEDEncryptionStatus(cda);
    if ((status & sed_status::kOn) == 0) return kSedOff;
    if ((status & sed_status::kBusyMask) != 0) return kSedBusy;
    if ((status & sed_status::kLocked) != 0 && _SA_ControllerHasOwnedSED(cda)) return kSedLocked;
    return with_logical_drives || !_SA_ControllerHasSEDEnabledLD(cda) ? kSedEncryption : kSedLogicalDrives;
}

bool RemoveLogicalDrives(PCDA cda)
{
    KeptPartitionTables kept;
    for (const std::uint16_t number : Enumerate(SA_EnumerateControllerLogicalDrives, cda)) {
        _SA_InvalidateLogicalDrivePartitionTables(cda, number, kept);
    }
    if (DeleteEveryLogicalDrive(cda, /*register_disks=*/true)) return true;

    // A drive whose deletion failed still holds its data: its partitions are put back, so that the host finds them.
    LogicalDriveSet survivors = kept.Drives();
    for (std::uint16_t number = 0; number < survivors.size(); ++number) {
        if (survivors[number] && IsGone(cda, number)) survivors[number] = false;
    }
    kept.Restore(cda, survivors);
    return false;
}

bool RemoveEncryption(PCDA cda) { return SA_ClearEncryptionConfigurationSafe(cda, nullptr, 0); }

bool ClearNvram(PCDA cda)
{
    return SA_ClearConfiguration(cda, wire::ClearKind::kNvram, unconfirmed::kClearAllTarget, /*register_disks=*/true);
}

bool ClearDriveMetadata(PCDA cda)
{
    // Chosen beforehand: a drive that can no longer be read after the first clearing is a failure, not a drive less.
    DeviceSet masked;
    for (const std::uint16_t drive : Enumerate(SA_EnumerateControllerPhysicalDrives, cda)) {
        if (SA_CanClearPhysicalDriveCCM(cda, drive) == SA_CAN_CLEAR_CCM::kAllowed) masked.Add(drive);
    }
    bool all_cleared = !masked.Empty();
    for (const std::uint16_t drive : masked) all_cleared &= SA_ClearPhysicalDriveCCM(cda, drive);
    return all_cleared;
}

}  // namespace

SA_CLEAR_CONFIGURATION_RESULT SA_CanClearConfiguration(PCDA cda, std::uint32_t operations)
{
    const CdaLock lock(cda);
    if (_SA_IsControllerOnlineFirmwareActivationRunning(cda)) return kFirmwareActivationRunning;

    SA_CLEAR_CONFIGURATION_RESULT result = 0;
    if ((operations & kLogicalDrives) != 0) result |= CanRemoveLogicalDrives(cda);
    const bool with_logical_drives = (result & kLogicalDrives) != 0;
    if ((operations & kEncryption) != 0) result |= CanRemoveEncryption(cda, with_logical_drives);
    if ((operations & kNvram) != 0) result |= CanClearNvram(cda);
    if ((operations & kDriveMetadata) != 0) result |= CanClearDriveMetadata(cda);
    if ((operations & kSedEncryption) != 0) result |= CanDisableSedEncryption(cda, with_logical_drives);
    return result;
}

std::uint32_t SA_DoClearConfiguration(PCDA cda, std::uint32_t operations)
{
    const CdaLock lock(cda);
    const std::uint32_t allowed = SA_CanClearConfiguration(cda, operations) &
                                  (kLogicalDrives | kEncryption | kNvram | kDriveMetadata | kSedEncryption);
    std::uint32_t done = 0;
    const auto run = [&](std::uint32_t operation, const auto& step) {
        if ((allowed & operation) != 0 && step(cda)) done |= operation;
    };

    run(kLogicalDrives, RemoveLogicalDrives);
    // Without their keys, the logical drives that have survived could never be read again.
    if (done == (allowed & kLogicalDrives)) {
        if (done != 0 && (allowed & kEncryption) != 0) SA_ReInitializeCDA(cda);
        run(kEncryption, RemoveEncryption);
        run(kSedEncryption, _SA_DisableControllerSEDEncryption);
    }
    run(kNvram, ClearNvram);
    run(kDriveMetadata, ClearDriveMetadata);

    if (allowed != 0) SA_ReInitializeCDA(cda);
    return done;
}
