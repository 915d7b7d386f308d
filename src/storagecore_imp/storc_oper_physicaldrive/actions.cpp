// The commands that have the controller act on a drive, each with its check.
#include "storagecore/controller_settings.h"
#include "storagecore/controller_status.h"
#include "storagecore/encryption_status.h"
#include "storagecore/features.h"
#include "storagecore/physical_drive.h"
#include "storagecore/physical_drive_operations.h"
#include "storagecore/physical_drive_status.h"
#include "storc_cda_main/bmic.h"
#include "storc_cda_main/cached.h"
#include "storc_prop_physicaldrive/mnp.h"
#include "unconfirmed_values.h"
#include "wire/drive_commands.h"

using wire::Bmic;

namespace {

bool IsListedDrive(const PhysicalDriveRecord& device) { return device.is_drive && device.listed_present; }

bool IsReadableListedDrive(PCDA cda, std::uint16_t pd_number)
{
    const auto device = FindModelledDrive(cda, pd_number);
    return device && IsListedDrive(*device);
}

bool IsSelfEncrypting(PCDA cda, std::uint16_t pd_number)
{
    return (SA_GetPhysicalDriveEncryptionInfo(cda, pd_number) & pd_encryption::kSelfEncrypting) != 0;
}

/// kInvalidPDNumber stands for all devices.
void ForgetIdentifyData(PCDA cda, std::uint16_t pd_number)
{
    for (std::uint16_t device = 0; device < kMaxPhysicalDrivesSupported; ++device) {
        if (pd_number == kInvalidPDNumber || device == pd_number) _SA_InvalidatePDRecordIDPDBuffer(cda, device);
    }
}

bool DisableOrReenable(PCDA cda, std::uint16_t pd_number, std::uint32_t index)
{
    wire::DISABLE_DRIVE data;
    data.set(wire::DISABLE_DRIVE::device, pd_number);
    if (!BmicWrite(cda, {Bmic::kDisableDrive, index}, data.view())) return false;
    SA_ReInitializeCDA(cda);
    return true;
}

/// kInvalidPDNumber stands for all drives.
bool RefreshSecurityStatus(PCDA cda, std::uint16_t pd_number)
{
    if (!BmicSend(cda, {Bmic::kRefreshSecurityStatus, wire::DeviceIndex(pd_number), wire::DeviceDrive(pd_number)})) {
        return false;
    }
    ForgetIdentifyData(cda, pd_number);
    return true;
}

}  // namespace

SA_CAN_REQUERY_DEVICE SA_CanRequeryPhysicalDevice(PCDA cda, std::uint16_t pd_number)
{
    using enum SA_CAN_REQUERY_DEVICE;
    const CdaLock lock(cda);
    const bool single = pd_number != kInvalidPDNumber;
    if (single && pd_number >= kMaxPhysicalDrivesSupported) return kNoSuchDevice;
    if (_SA_IsControllerOnlineFirmwareActivationRunning(cda)) return kFirmwareActivationRunning;
    if (single && pd_number >= DeviceNumberLimit(cda)) return kNoSuchDevice;
    if (!SA_ControllerSupportsRequeryCommand(cda)) return kNotSupported;
    if (!single) return kAllowed;

    // A device that cannot be identified may be queried again too.
    const auto model = CachedArrayModel(cda);
    if (!model) return kNoSuchDevice;
    const PhysicalDriveRecord& device = model->pd_record_list[pd_number];
    return IsListedDrive(device) || device.is_other_device ? kAllowed : kNoSuchDevice;
}

bool SA_RequeryPhysicalDevice(PCDA cda, std::uint16_t pd_number)
{
    using wire::REQUERY_DEVICE;
    const CdaLock lock(cda);
    if (SA_CanRequeryPhysicalDevice(cda, pd_number) != SA_CAN_REQUERY_DEVICE::kAllowed) return false;

    REQUERY_DEVICE data;
    data.set(REQUERY_DEVICE::action, REQUERY_DEVICE::kRequery);
    data.set(REQUERY_DEVICE::device, pd_number == kInvalidPDNumber ? REQUERY_DEVICE::kAllDevices : pd_number);
    if (!BmicWrite(cda, {Bmic::kRequeryDevice}, data.view())) return false;
    ForgetIdentifyData(cda, pd_number);
    return true;
}

SA_CAN_DISABLE_DRIVE SA_CanDisablePhysicalDrive(PCDA cda, std::uint16_t pd_number)
{
    using enum SA_CAN_DISABLE_DRIVE;
    const CdaLock lock(cda);
    if (pd_number >= kMaxPhysicalDrivesSupported) return kNoSuchDrive;
    if (_SA_IsControllerOnlineFirmwareActivationRunning(cda)) return kFirmwareActivationRunning;
    return IsReadableListedDrive(cda, pd_number) ? kAllowed : kNoSuchDrive;
}

bool SA_DoDisablePhysicalDrive(PCDA cda, std::uint16_t pd_number)
{
    const CdaLock lock(cda);
    return SA_CanDisablePhysicalDrive(cda, pd_number) == SA_CAN_DISABLE_DRIVE::kAllowed &&
           DisableOrReenable(cda, pd_number, wire::kDisableDriveIndex);
}

SA_CAN_REENABLE_DRIVE SA_CanReenablePhysicalDrive(PCDA cda, std::uint16_t pd_number)
{
    using enum SA_CAN_REENABLE_DRIVE;
    const CdaLock lock(cda);
    if (!SA_ControllerSupportsReenablePhysicaldrive(cda)) return kNotSupported;
    if (pd_number >= kMaxPhysicalDrivesSupported) return kNoSuchDrive;
    if (_SA_IsControllerOnlineFirmwareActivationRunning(cda)) return kFirmwareActivationRunning;
    if (SA_GetPhysicalDriveHealth(cda, pd_number) == SA_HEALTH::kOk) return kNotFailed;
    return CachedDrive(cda, pd_number).ValueOr(&PhysicalDriveRecord::is_drive, false) ? kAllowed : kNoSuchDrive;
}

SA_REENABLE_DRIVE_RESULT SA_DoReenablePhysicalDrive(PCDA cda, std::uint16_t pd_number)
{
    using enum SA_REENABLE_DRIVE_RESULT;
    const CdaLock lock(cda);
    if (SA_CanReenablePhysicalDrive(cda, pd_number) != SA_CAN_REENABLE_DRIVE::kAllowed) return kNotDone;
    return DisableOrReenable(cda, pd_number, wire::kReenableDriveIndex) ? kDone : kNotDone;
}

SA_CAN_REFRESH_DRIVE_SECURITY SA_CanRefreshPhysicalDriveSecurityStatus(PCDA cda, std::uint16_t pd_number)
{
    using enum SA_CAN_REFRESH_DRIVE_SECURITY;
    const CdaLock lock(cda);
    if (!SA_ControllerSupportsSEDSecurityRefresh(cda)) return kNotSupported;
    if (!IsReadableListedDrive(cda, pd_number)) return kNoSuchDrive;
    if (!IsSelfEncrypting(cda, pd_number)) return kNotSelfEncrypting;
    if (_SA_IsControllerOnlineFirmwareActivationRunning(cda)) return kFirmwareActivationRunning;
    return kAllowed;
}

bool SA_DoRefreshPhysicalDriveSecurityStatus(PCDA cda, std::uint16_t pd_number)
{
    const CdaLock lock(cda);
    return SA_CanRefreshPhysicalDriveSecurityStatus(cda, pd_number) == SA_CAN_REFRESH_DRIVE_SECURITY::kAllowed &&
           RefreshSecurityStatus(cda, pd_number);
}

SA_CAN_REFRESH_ALL_SECURITY SA_CanRefreshAllPhysicalDrivesSecurityStatus(PCDA cda)
{
    using enum SA_CAN_REFRESH_ALL_SECURITY;
    const CdaLock lock(cda);
    if (!SA_ControllerSupportsSEDSecurityRefresh(cda)) return kNotSupported;
    if (!_SA_ControllerHasSelfEncryptingDrives(cda)) return kNoSelfEncryptingDrive;
    if (_SA_IsControllerOnlineFirmwareActivationRunning(cda)) return kFirmwareActivationRunning;
    return kAllowed;
}

bool SA_DoRefreshAllPhysicalDrivesSecurityStatus(PCDA cda)
{
    const CdaLock lock(cda);
    return SA_CanRefreshAllPhysicalDrivesSecurityStatus(cda) == SA_CAN_REFRESH_ALL_SECURITY::kAllowed &&
           RefreshSecurityStatus(cda, kInvalidPDNumber);
}

SA_CAN_RESET_MNP_STATISTICS SA_CanResetPhysicalDriveMNPStatistics(PCDA cda, std::uint16_t pd_number,
                                                                  SA_MNP_RESET_MODE mode)
{
    using enum SA_CAN_RESET_MNP_STATISTICS;
    const CdaLock lock(cda);
    if (mode != SA_MNP_RESET_MODE::kWithSignature && mode != SA_MNP_RESET_MODE::kPlain) return kInvalidMode;
    if (!HasMnpStatistics(cda, pd_number)) return kNoStatistics;
    return IsFitForMnpCommands(cda, pd_number) ? kAllowed : kDriveUnfit;
}

bool SA_DoResetPhysicalDriveMNPStatistics(PCDA cda, std::uint16_t pd_number, SA_MNP_RESET_MODE mode)
{
    const CdaLock lock(cda);
    if (SA_CanResetPhysicalDriveMNPStatistics(cda, pd_number, mode) != SA_CAN_RESET_MNP_STATISTICS::kAllowed) {
        return false;
    }

    wire::MNP_RESET data;
    std::uint32_t action = wire::mnp_statistics::kReset;
    if (mode == SA_MNP_RESET_MODE::kWithSignature) {
        action = wire::mnp_statistics::kResetWithSignature;
        data.set(wire::MNP_RESET::signature, unconfirmed::kMnpResetSignature);
    }
    return BmicWrite(cda, {Bmic::kMnpStatistics, wire::DeviceIndex(pd_number, action)}, data.view());
}
