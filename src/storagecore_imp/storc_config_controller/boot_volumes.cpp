// Staging the volumes that the controller boots from.
#include "storc_config_controller/boot_volumes.h"
#include "storagecore/features.h"
#include "storagecore/logical_drive.h"
#include "storagecore/physical_drive.h"
#include "storc_config_array/data_drives.h"
#include "storc_config_controller/staged_setting.h"

namespace {

/// The slots that a valid precedence names.
std::span<const BootSlot> SlotsOf(SA_BOOT_PRECEDENCE precedence)
{
    const std::span slots(kBootSlots);
    if (precedence == SA_BOOT_PRECEDENCE::kBoth) return slots;
    return precedence == SA_BOOT_PRECEDENCE::kPrimary ? slots.first(1) : slots.last(1);
}

/// Why these boot volumes can be neither changed nor cleared, as the check's own code; else its kAllowed.
template <class Answer>
Answer CheckSlots(PCDA cda, SA_BOOT_PRECEDENCE precedence)
{
    if (!FindEditableConfiguration(cda)) return Answer::kNoConfiguration;
    if (!SupportsBootVolumes(cda)) return Answer::kUnsupported;
    if (IsEncryptionLocked(cda)) return Answer::kEncryptionLocked;
    return IsValid(precedence) ? Answer::kAllowed : Answer::kInvalidPrecedence;
}

bool CanBootFromPhysicalDrive(PCDA cda, std::uint16_t number)
{
    using enum SA_PHYSICAL_DRIVE_USAGE;
    const auto usage = StagedUsage(cda, number);
    return (usage == kUnassigned || usage == kNotConfigurable) && __SA_CheckBootPhysicalDrive(cda, number);
}

bool CanBootFromLogicalDrive(PCDA cda, std::uint16_t number)
{
    using enum LogicalDriveFlag;
    const auto* drive = FindEditableLogicalDrive(cda, number);
    return drive && !drive->flags.Has(kLuCache, kSplitMirrorBackup, kSplitMirrorOrphan);
}

bool IsGone(PCDA cda, const EditableBootVolume& volume)
{
    if (volume.dev_number == kInvalidNumber) return false;
    switch (volume.type) {
        case SA_BOOT_DEVICE_TYPE::kLogicalDrive: return !FindEditableLogicalDrive(cda, volume.dev_number);
        case SA_BOOT_DEVICE_TYPE::kPhysicalDrive: return !CanBootFromPhysicalDrive(cda, volume.dev_number);
        default: return false;
    }
}

/// Whether this configuration deleted the logical drive, or took the physical one into use.
bool WasTakenAway(PCDA cda, const EditableState& staged, const EditableBootVolume& volume)
{
    using enum SA_PHYSICAL_DRIVE_USAGE;
    if (volume.type == SA_BOOT_DEVICE_TYPE::kLogicalDrive) {
        return std::ranges::count(staged.DeletedLogicalDrives(), volume.dev_number) != 0;
    }
    const auto usage = StagedUsage(cda, volume.dev_number);
    return usage != kNone && usage != kUnassigned &&
           usage != FindModelledDrive(cda, volume.dev_number).ValueOr(&PhysicalDriveRecord::usage, usage);
}

}  // namespace

bool SupportsBootVolumes(PCDA cda)
{
    return CachedIdentifyController(cda).ValueOr(wire::IDENTIFY_CONTROLLER::boot_volumes, false);
}

bool IsValid(SA_BOOT_PRECEDENCE precedence)
{
    return precedence >= SA_BOOT_PRECEDENCE::kPrimary && precedence <= SA_BOOT_PRECEDENCE::kBoth;
}

std::uint16_t SA_GetEditableControllerBootVolume(PCDA cda, SA_BOOT_PRECEDENCE precedence, SA_BOOT_DEVICE_TYPE type)
{
    if (!IsValid(precedence) || precedence == SA_BOOT_PRECEDENCE::kBoth) return kInvalidNumber;
    const EditableBootVolume volume = StagedOr(cda, SlotsOf(precedence).front().volume, {});
    return volume.type == type ? volume.dev_number : kInvalidNumber;
}

SA_CAN_CHANGE_BOOT_VOLUME SA_CanChangeEditableControllerBootVolume(PCDA cda, SA_BOOT_PRECEDENCE precedence,
                                                                   SA_BOOT_DEVICE_TYPE type, std::uint16_t number)
{
    using enum SA_CAN_CHANGE_BOOT_VOLUME;
    using enum SA_BOOT_DEVICE_TYPE;
    const CdaLock lock(cda);
    if (const auto answer = CheckSlots<SA_CAN_CHANGE_BOOT_VOLUME>(cda, precedence); answer != kAllowed) return answer;
    if (type > kRemoteVolume) return kInvalidType;
    if (number == kInvalidNumber) return kNoNumber;
    if (type == kPhysicalDrive && !(SA_ControllerSupportsMixedMode(cda) && CanBootFromPhysicalDrive(cda, number))) {
        return kPhysicalDriveUnfit;
    }
    if (type == kLogicalDrive && !CanBootFromLogicalDrive(cda, number)) return kLogicalDriveUnfit;
    if (type == kRemoteVolume && !__SA_CheckBootRemoteVolume(cda, number)) return kRemoteVolumeUnfit;

    const EditableState& staged = *cda->editable_configuration;
    const EditableBootVolume wanted{.type = type, .dev_number = number};
    const auto holds_it = [&](const BootSlot& slot) { return staged.*slot.volume == wanted; };
    return std::ranges::all_of(SlotsOf(precedence), holds_it) ? kUnchanged : kAllowed;
}

bool SA_ChangeEditableControllerBootVolume(PCDA cda, SA_BOOT_PRECEDENCE precedence, SA_BOOT_DEVICE_TYPE type,
                                           std::uint16_t number)
{
    const StagedChange change(__func__, SA_CanChangeEditableControllerBootVolume, cda, precedence, type, number);
    if (!change) return false;
    for (const BootSlot& slot : SlotsOf(precedence)) {
        (*change).*slot.volume = {.type = type, .dev_number = number};
        change->controller_bootable_volume_flags.Set(slot.changed);
    }
    change->flags.Set(ConfigurationFlag::kWriteParameters);
    return true;
}

SA_CAN_CLEAR_BOOT_VOLUME SA_CanClearEditableControllerBootVolume(PCDA cda, SA_BOOT_PRECEDENCE precedence)
{
    using enum SA_CAN_CLEAR_BOOT_VOLUME;
    const CdaLock lock(cda);
    if (const auto answer = CheckSlots<SA_CAN_CLEAR_BOOT_VOLUME>(cda, precedence); answer != kAllowed) return answer;

    const EditableState& staged = *cda->editable_configuration;
    const auto is_empty = [&](const BootSlot& slot) { return (staged.*slot.volume).dev_number == kInvalidNumber; };
    return std::ranges::all_of(SlotsOf(precedence), is_empty) ? kNothingToClear : kAllowed;
}

bool SA_ClearEditableControllerBootVolume(PCDA cda, SA_BOOT_PRECEDENCE precedence)
{
    const StagedChange change(__func__, SA_CanClearEditableControllerBootVolume, cda, precedence);
    if (!change) return false;
    for (const BootSlot& slot : SlotsOf(precedence)) {
        ((*change).*slot.volume).dev_number = kInvalidNumber;
        change->controller_bootable_volume_flags.Set(slot.changed);
    }
    change->flags.Set(ConfigurationFlag::kWriteParameters);
    return true;
}

void _SA_RefreshEditableControllerBootVolumes(PCDA cda)
{
    auto* staged = FindEditableConfiguration(cda);
    if (!staged) return;
    for (const BootSlot& slot : kBootSlots) {
        EditableBootVolume& volume = staged->*slot.volume;
        if (!IsGone(cda, volume)) continue;
        // A volume that was unfit from the start is the user's choice, and stays on the controller.
        if (WasTakenAway(cda, *staged, volume)) staged->controller_bootable_volume_flags.Set(slot.changed);
        volume.dev_number = kInvalidNumber;
        staged->flags.Set(ConfigurationFlag::kWriteParameters);
    }
}
