// The controller's modes and settings that are written at once, without an editable configuration.
#include "storagecore/controller_operations.h"
#include "storagecore/controller_status.h"
#include "storagecore/encryption_status.h"
#include "storagecore/features.h"
#include "storagecore/update_buffers.h"
#include "storc_cda_main/bmic.h"
#include "storc_prop_controller/settings.h"
#include "syscore/debug.h"

namespace {

using OwnedParameters = syscore::Owned<Parameters>;

OwnedParameters ReadParameters(PCDA cda) { return OwnedParameters(SA_GetControllerParametersBufferForUpdate(cda)); }

/// Sends nothing to a controller whose record ends before the field: it would take the write and change nothing.
template <class Field>
bool WriteParameter(PCDA cda, OwnedParameters parameters, Field field, typename Field::Value value)
{
    if (!parameters || parameters->get(Parameters::dwTotalStructureLength) < Field::end) return false;
    parameters->set(field, value);
    return SA_UpdateControllerParameters(cda, parameters.release());
}

SA_CONTROLLER_MODE AsReported(SA_CONNECTOR_MODE mode)
{
    if (mode == SA_CONNECTOR_MODE::kRaid) return SA_CONTROLLER_MODE::kRaid;
    return mode == SA_CONNECTOR_MODE::kHba ? SA_CONTROLLER_MODE::kHba : SA_CONTROLLER_MODE::kMixed;
}

SA_CAN_CHANGE_CONTROLLER_MODE CanGiveUpRaid(PCDA cda)
{
    using enum SA_CAN_CHANGE_CONTROLLER_MODE;
    const bool has_drives = HasLogicalDrives(cda) || !_SA_IsArrayModelComplete(cda);
    const bool has_keys = (SA_GetControllerEncryptionStatus(cda) & encryption_status::kConfigured) != 0;
    if (has_drives) return has_keys ? kLogicalDrivesAndEncryption : kLogicalDrivesExist;
    return has_keys ? kEncryptionConfigured : kAllowed;
}

bool WriteMode(PCDA cda, SA_CONNECTOR_MODE mode)
{
    using namespace mode_info;
    const SA_CONTROLLER_MODE_INFO info = SA_GetControllerModeInfo(cda);
    if ((info & (kConnectorModes | kRarivIDUMode | kSwitchedInParameters)) == 0) return false;
    OwnedParameters parameters = ReadParameters(cda);
    if (!parameters) return false;

    if ((info & kConnectorModes) != 0) {
        std::ranges::fill(parameters->view(Parameters::pending_connector_modes).bytes(), ToUnderlying(mode));
    } else if (mode != SA_CONNECTOR_MODE::kMixed) {
        const bool hba = mode == SA_CONNECTOR_MODE::kHba;
        parameters->set(Parameters::hba_mode_pending, hba);
        parameters->set(Parameters::mixed_mode_pending, hba && (info & kRarivIDUMode) == 0);
    }
    return SA_UpdateControllerParameters(cda, parameters.release());
}

/// In RAID mode the host sees no physical drive, and so cannot boot from one.
void ClearPhysicalBootVolumes(PCDA cda)
{
    constexpr auto kType = SA_BOOT_DEVICE_TYPE::kPhysicalDrive;
    for (const auto which : {SA_BOOT_PRECEDENCE::kPrimary, SA_BOOT_PRECEDENCE::kSecondary}) {
        _SA_ClearBootVolume(cda, kType, SA_GetControllerBootVolumeNumber(cda, which, kType));
    }
}

constexpr struct PowerModeRow {
    SA_REQUESTED_POWER_MODE mode;
    bool (*is_supported)(PCDA);
    bool (*is_pending)(PCDA);
} kPowerModes[] = {
    {SA_REQUESTED_POWER_MODE::kMinimum, SA_ControllerSupportsPowerModeMin, SA_PendingPowerModeIsMin},
    {SA_REQUESTED_POWER_MODE::kBalanced, SA_ControllerSupportsPowerModeBalanced, SA_PendingPowerModeIsBalanced},
    {SA_REQUESTED_POWER_MODE::kMaximum, SA_ControllerSupportsPowerModeMax, SA_PendingPowerModeIsMax},
};

bool WriteBootableDriveCount(PCDA cda, std::uint8_t count)
{
    OwnedParameters parameters = ReadParameters(cda);
    if (!SA_ASSERT_IN("SA_SetControllerOSBootableDriveCount", parameters, "update_buffer != NULL",
                      "Failed to get buffer for ctrl OS boot drive count buffer")) {
        return false;
    }
    if (WriteParameter(cda, std::move(parameters), Parameters::os_bootable_drive_count, count)) return true;
    SC_LOG_ERROR("Failed to set number of OS bootable drives to %u\n", count);
    return false;
}

const char* NameOf(SA_REQUESTED_PCIE_ORDERING ordering)
{
    if (ordering == SA_REQUESTED_PCIE_ORDERING::kStrict) return "strict";
    return ordering == SA_REQUESTED_PCIE_ORDERING::kRelaxed ? "relaxed" : "unknown";
}

const char* NameOf(SA_EVENT_LOG_POLICY policy)
{
    if (policy == SA_EVENT_LOG_POLICY::kKeepNewest) return "Keep Newest";
    return policy == SA_EVENT_LOG_POLICY::kKeepOldest ? "Keep Oldest" : "Invalid";
}

}  // namespace

SA_CAN_CHANGE_CONTROLLER_MODE SA_CanChangeControllerMode(PCDA cda, SA_CONNECTOR_MODE mode)
{
    using enum SA_CAN_CHANGE_CONTROLLER_MODE;
    const CdaLock lock(cda);
    if (mode > SA_CONNECTOR_MODE::kMixed) return kInvalidMode;
    if (!lock || !_SA_AnyConnectorSupportsOperatingMode(cda, mode)) return kNotSupported;
    if (_SA_IsControllerOnlineFirmwareActivationRunning(cda)) return kFirmwareActivationRunning;
    if (mode_info::Pending(SA_GetControllerModeInfo(cda)) == AsReported(mode)) return kAlreadyPending;
    if (mode == SA_CONNECTOR_MODE::kHba && !SA_ControllerCurrentModeIsHBA(cda)) return CanGiveUpRaid(cda);
    return kAllowed;
}

bool SA_DoChangeControllerMode(PCDA cda, SA_CONNECTOR_MODE mode)
{
    const CdaLock lock(cda);
    if (SA_CanChangeControllerMode(cda, mode) != SA_CAN_CHANGE_CONTROLLER_MODE::kAllowed) return false;
    const bool written = WriteMode(cda, mode);
    if (written && mode == SA_CONNECTOR_MODE::kRaid) ClearPhysicalBootVolumes(cda);
    SA_ReInitializeCDA(cda);
    return written;
}

SA_CAN_CHANGE_POWER_MODE SA_CanChangePowerMode(PCDA cda, SA_REQUESTED_POWER_MODE mode)
{
    using enum SA_CAN_CHANGE_POWER_MODE;
    const CdaLock lock(cda);
    if (_SA_IsControllerOnlineFirmwareActivationRunning(cda)) return kFirmwareActivationRunning;
    const auto* row = std::ranges::find(kPowerModes, mode, &PowerModeRow::mode);
    if (row == std::end(kPowerModes) || !row->is_supported(cda)) return kNotSupported;
    return row->is_pending(cda) ? kAlreadyPending : kAllowed;
}

bool SA_DoChangePowerMode(PCDA cda, SA_REQUESTED_POWER_MODE mode)
{
    const CdaLock lock(cda);
    if (SA_CanChangePowerMode(cda, mode) != SA_CAN_CHANGE_POWER_MODE::kAllowed) return false;
    wire::SET_POWER_MODE request;
    request.set(wire::SET_POWER_MODE::mode, ToUnderlying(mode));
    if (!BmicWrite(cda, {wire::Bmic::kPowerMode, wire::power::kSetMode}, request.view())) return false;
    Invalidate(cda, CachedItem::kPowerMode);
    return true;
}

SA_CAN_CHANGE_PCIE_ORDERING SA_CanChangeControllerPCIeOrdering(PCDA cda, SA_REQUESTED_PCIE_ORDERING ordering)
{
    using enum SA_CAN_CHANGE_PCIE_ORDERING;
    constexpr auto kRelaxed = SA_REQUESTED_PCIE_ORDERING::kRelaxed;
    const CdaLock lock(cda);
    if (!SA_ControllerSupportsPCIeRelaxedOrdering(cda)) return kNotSupported;
    if (ordering > kRelaxed) return kInvalidOrdering;
    const auto wanted = ordering == kRelaxed ? SA_PCIE_ORDERING::kRelaxed : SA_PCIE_ORDERING::kStrict;
    return PendingSetting<SA_PCIE_ORDERING>(SA_GetControllerPCIeOrdering(cda)) == wanted ? kAlreadyPending : kAllowed;
}

bool SA_DoChangeControllerPCIeOrdering(PCDA cda, SA_REQUESTED_PCIE_ORDERING ordering)
{
    const CdaLock lock(cda);
    if (SA_CanChangeControllerPCIeOrdering(cda, ordering) != SA_CAN_CHANGE_PCIE_ORDERING::kAllowed) return false;
    OwnedParameters parameters = ReadParameters(cda);
    if (!SA_ASSERT(parameters, "update_buffer != NULL", "Failed to get buffer for controller PCIe ordering")) {
        return false;
    }
    if (WriteParameter(cda, std::move(parameters), Parameters::pending_pcie_ordering, ToUnderlying(ordering))) {
        return true;
    }
    SC_LOG_ERROR("Failed to change controller PCIe ordering to %s\n", NameOf(ordering));
    return false;
}

SA_CAN_SET_BOOTABLE_DRIVE_COUNT SA_CanSetControllerOSBootableDriveCount(PCDA cda, std::uint8_t count)
{
    using enum SA_CAN_SET_BOOTABLE_DRIVE_COUNT;
    const CdaLock lock(cda);
    if (_SA_IsControllerOnlineFirmwareActivationRunning(cda)) return kFirmwareActivationRunning;
    return count == SA_GetControllerOSBootableDriveCount(cda) ? kUnchanged : kAllowed;
}

bool SA_SetControllerOSBootableDriveCount(PCDA cda, std::uint8_t count)
{
    const CdaLock lock(cda);
    const bool written =
        SA_CanSetControllerOSBootableDriveCount(cda, count) == SA_CAN_SET_BOOTABLE_DRIVE_COUNT::kAllowed &&
        WriteBootableDriveCount(cda, count);
    SA_ReInitializeCDA(cda);
    return written;
}

SA_CAN_SET_SCAN_DURATION SA_CanSetControllerExpanderMinimumScanDuration(PCDA cda, std::uint16_t seconds)
{
    using enum SA_CAN_SET_SCAN_DURATION;
    const CdaLock lock(cda);
    if (!SA_ControllerSupportsExpanderMinimumScanDuration(cda)) return kNotSupported;
    const std::uint32_t longest = SA_GetControllerExpanderMaximumAllowableScanDuration(cda);
    const std::uint32_t current = SA_GetControllerExpanderMinimumScanDuration(cda);
    if (longest == kScanDurationUnreadable || current == kScanDurationUnreadable) return kUnreadable;
    if (seconds > longest) return kTooLong;
    return seconds == current ? kUnchanged : kAllowed;
}

bool SA_SetControllerExpanderMinimumScanDuration(PCDA cda, std::uint16_t seconds)
{
    const CdaLock lock(cda);
    return SA_CanSetControllerExpanderMinimumScanDuration(cda, seconds) == SA_CAN_SET_SCAN_DURATION::kAllowed &&
           WriteParameter(cda, ReadParameters(cda), Parameters::expander_minimum_scan_duration, seconds);
}

SA_CAN_SET_EVENT_LOG_POLICY SA_CanSetControllerPersistentEventLogPolicy(PCDA cda, SA_EVENT_LOG_POLICY policy)
{
    using enum SA_CAN_SET_EVENT_LOG_POLICY;
    const CdaLock lock(cda);
    if (!SA_ControllerSupportsSettingPersistentEventLogPolicy(cda)) return kNotSupported;
    if (policy != SA_EVENT_LOG_POLICY::kKeepOldest && policy != SA_EVENT_LOG_POLICY::kKeepNewest) return kInvalidPolicy;
    return policy == SA_GetControllerPersistentEventLogPolicy(cda) ? kUnchanged : kAllowed;
}

SA_SET_EVENT_LOG_POLICY_RESULT SA_SetControllerPersistentEventLogPolicy(PCDA cda, SA_EVENT_LOG_POLICY policy)
{
    using enum SA_SET_EVENT_LOG_POLICY_RESULT;
    const CdaLock lock(cda);
    if (SA_CanSetControllerPersistentEventLogPolicy(cda, policy) != SA_CAN_SET_EVENT_LOG_POLICY::kAllowed) {
        return kNotWritten;
    }
    OwnedParameters parameters = ReadParameters(cda);
    if (!SA_ASSERT(parameters, "update_buffer != NULL",
                   "Failed to get buffer for ctrl persistent event log policy change")) {
        return kNotWritten;
    }
    const bool keeps_newest = policy == SA_EVENT_LOG_POLICY::kKeepNewest;
    if (WriteParameter(cda, std::move(parameters), Parameters::event_log_keeps_newest, keeps_newest)) return kWritten;
    SC_LOG_ERROR("Failed to set persistent event log policy to  %s\n", NameOf(policy));
    return kNotWritten;
}
