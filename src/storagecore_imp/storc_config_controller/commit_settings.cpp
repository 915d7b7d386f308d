// The steps of a commit that write the controller's settings, but for those of its cache.
#include "storagecore/features.h"
#include "storagecore/update_buffers.h"
#include "storc_cda_main/bmic.h"
#include "storc_common/record_update.h"
#include "storc_config_controller/boot_volumes.h"
#include "storc_config_controller/commit.h"
#include "storc_config_controller/controller_writes.h"
#include "storc_config_controller/priorities.h"
#include "storc_features/capability.h"
#include "syscore/debug.h"

using enum ConfigurationFlag;
using Parameters = wire::CONTROLLER_PARAMETERS;

namespace {

// What is written for a setting that the controller could not tell.
constexpr std::uint16_t kDefaultSurfaceScanPriority = 30;
constexpr std::uint8_t kDefaultParallelScans = 1;
constexpr std::uint16_t kDefaultMnpDelay = 60;

// The code is the exponent of the depth: a code with the value 3 gives 1 << 3 = 8. The range check
// comes before the shift, so a code outside k2 to k32 becomes the automatic setting and is never
// used as a shift count.
std::uint16_t QueueDepthOf(SA_QUEUE_DEPTH code)
{
    constexpr std::uint16_t kAutomatic = 0xFFFF;
    if (code < SA_QUEUE_DEPTH::k2 || code > SA_QUEUE_DEPTH::k32) return kAutomatic;
    return static_cast<std::uint16_t>(1U << ToUnderlying(code));
}

// A controller that supports it gets the whole table of policies. Otherwise a single switch is
// written from the first entry, and the other entries have no effect.
void PutDriveWriteCache(PCDA cda, const EditableState& staged, Parameters& parameters)
{
    const auto& policies = staged.controller_drive_write_cache_policy;
    if (SA_ControllerSupportsDriveWriteCacheForAllDrives(cda)) {
        parameters.view(Parameters::drive_write_cache_policies).assign(policies);
    } else {
        parameters.set(Parameters::drive_write_cache,
                       policies.front() == ToUnderlying(SA_DRIVE_WRITE_CACHE_POLICY::kEnabled));
    }
}

// Changes a record that already holds the controller's present values. Settings assigned without a
// condition replace them; the two under an `if` at the end keep the present value when the staged
// one is unknown.
void PutSettings(PCDA cda, const EditableState& staged, Parameters& parameters)
{
    using enum SA_SWITCH;
    const std::uint8_t fls = staged.controller_fls_setting;
    const std::uint32_t threshold = staged.controller_write_cache_bypass_threshold;
    const auto broadcast = staged.controller_notify_on_any_broadcast;

    PutDriveWriteCache(cda, staged, parameters);
    parameters.set(Parameters::predictive_spare_activation,
                   staged.controller_spare_activation_mode == SA_SPARE_ACTIVATION_MODE::kPredictive);
    // This field and the next have the reverse sense of the staged switch. Only kOff sets them, so
    // an unknown switch leaves the function enabled, whereas the fields compared with kOn treat
    // unknown as off.
    parameters.set(Parameters::dpo_disabled, staged.controller_parity_RAID_DPO == kOff);
    parameters.set(Parameters::irp_disabled, staged.controller_RAID6x_IRP == kOff);
    parameters.set(Parameters::inconsistency_event_notification,
                   staged.controller_inconsistency_event_notification == kOn);
    parameters.set(Parameters::rebuild_priority, ToControllerScale(cda, staged.controller_rebuild_priority));
    parameters.set(Parameters::expand_priority, ToControllerScale(staged.controller_transformation_priority));
    parameters.set(Parameters::elevator_sort, staged.controller_pd_elevator_sort == kOn);
    parameters.set(Parameters::queue_depth, QueueDepthOf(staged.controller_max_drive_request_queue_depth));
    // An FLS setting above the maximum is written as 0, and a bypass threshold of 0 as the default
    // threshold. Neither out-of-range value reaches the controller.
    parameters.set(Parameters::fls_setting, fls <= kMaxFLSSetting ? fls : std::uint8_t{0});
    parameters.set(Parameters::write_cache_bypass_threshold, threshold ? threshold : kDefaultWriteCacheBypassThreshold);
    // Relies on the order of the enumerators: the values below kUnknown are the ones that can be
    // written.
    if (staged.controller_sanitize_lock < SA_SANITIZE_LOCK::kUnknown) {
        parameters.set(Parameters::pending_sanitize_lock, ToUnderlying(staged.controller_sanitize_lock));
    }
    if (broadcast == SA_NOTIFY_ON_ANY_BROADCAST::kOff || broadcast == SA_NOTIFY_ON_ANY_BROADCAST::kOn) {
        parameters.set(Parameters::notify_on_any_broadcast, broadcast == SA_NOTIFY_ON_ANY_BROADCAST::kOn);
    }
}

/// Leaves `target` as it is when the identifier cannot be obtained. `absent` are the drives that are not there to ask.
bool PutBootIdentifier(PCDA cda, const EditableBootVolume& volume, const LogicalDriveSet& absent,
                       wire::MutableView target)
{
    const std::uint16_t number = volume.dev_number;
    // No boot volume is a valid choice, not a failure: the identifier is overwritten with an empty
    // one and the result is true.
    if (number == kInvalidNumber) {
        target.assign(BootVolumeIdentifier{});
    } else if (volume.type == SA_BOOT_DEVICE_TYPE::kLogicalDrive) {
        wire::IDENTIFY_LOGICAL_DRIVE reply;
        // The set is consulted first, so an absent drive is not asked at all. The number is used
        // as an index into it and has to be within its range.
        if (absent[number] || !BmicRead(cda, {wire::Bmic::kIdentifyLogicalDrive, 0, number}, reply.view()))
            return false;
        target.assign(reply.get(wire::IDENTIFY_LOGICAL_DRIVE::bPage83Identifier));
    } else if (volume.type == SA_BOOT_DEVICE_TYPE::kPhysicalDrive) {
        wire::IDENTIFY_PHYSICAL_DRIVE reply;
        if (!SA_GetIdentifyPhysicalDriveBuffer(cda, number, &reply)) return false;
        target.assign(reply.get(wire::IDENTIFY_PHYSICAL_DRIVE::bDeviceUniqueID));
    } else {
        // A type that is neither a logical nor a physical drive is taken as a remote volume, and a
        // number that matches none is refused.
        const auto remote = FindRemoteVolume(cda, number);
        if (!SA_ASSERT(remote, "dev_number < cda->remote_volume_count", "Invalid remote volume number %u", number)) {
            return false;
        }
        target.assign(remote->device_unique_id);
    }
    return true;
}

bool PutBootVolumes(PCDA cda, const EditableState& staged, const LogicalDriveSet& absent, Parameters& parameters)
{
    // One failed slot does not stop the loop. That slot keeps the identifier that was read from
    // the controller, while the other changed slot can still be filled in.
    bool complete = true;
    for (const BootSlot& slot : kBootSlots) {
        if (!staged.controller_bootable_volume_flags.Has(slot.changed)) continue;
        const auto target = slot.precedence == SA_BOOT_PRECEDENCE::kPrimary
                                ? parameters.view(Parameters::primary_boot_lun)
                                : parameters.view(Parameters::secondary_boot_lun);
        if (!PutBootIdentifier(cda, staged.*slot.volume, absent, target)) complete = false;
    }
    return complete;
}

/// `without_identifier` is the result when all is written but a boot volume.
SA_COMMIT_ERRORS SendParameters(PCDA cda, const LogicalDriveSet& absent, SA_COMMIT_ERRORS without_identifier)
{
    // PutSettings picks fields by what the controller supports, so nothing is composed until its
    // capabilities are known.
    if (!CapabilitiesAreKnown(cda)) return commit_error::kControllerParameters;
    RecordUpdate parameters(SA_GetControllerParametersBufferForUpdate(cda));
    if (!SA_ASSERT(parameters, "update_buffer != NULL", "Failed to get ctrl param buffer for config")) {
        return commit_error::kControllerParameters;
    }
    const EditableState& staged = *cda->editable_configuration;
    PutSettings(cda, staged, *parameters);
    // The outcome of the boot volumes is only remembered here. The record is sent even when an
    // identifier could not be obtained, so that the other settings are not lost with it.
    const auto result = PutBootVolumes(cda, staged, absent, *parameters) ? commit_error::kNone : without_identifier;
    constexpr UpdateTexts kTexts{.unchanged = "No changes for ctrl params\n",
                                 .sending = "Setting ctrl params\n",
                                 .failed = "Set ctrl params failed\n"};
    const bool done = parameters.SendIfChanged(std::bind_front(SA_UpdateControllerParameters, cda), kTexts);
    // A failed send takes precedence over the remembered result.
    return done ? result : commit_error::kControllerParameters;
}

}  // namespace

SA_COMMIT_ERRORS __SA_CommitEditableControllerParameters(PCDA cda)
{
    // Drives staged as new are treated as absent. If one of them is the boot volume, its slot
    // keeps the old identifier and kNone is still returned; WriteParameters is the step that
    // reports such a gap.
    LogicalDriveSet new_drives;
    for (const auto& drive : EditableLogicalDrives(cda)) new_drives[drive.ld_number] = drive.IsNew();
    return SendParameters(cda, new_drives, commit_error::kNone);
}

/// The spare activation mode decides which spares the controller accepts in the steps that follow.
SA_COMMIT_ERRORS WriteParametersEarly(Commit& commit)
{
    if (commit.staged.editable_ld_count == 0) return commit_error::kNone;
    return __SA_CommitEditableControllerParameters(commit.cda);
}

// Only sets flags, and so has to run before WriteParameters, WriteMnpDelay and WriteSurfaceScan,
// which test them. The surface scan is included only when at least one logical drive is staged.
SA_COMMIT_ERRORS StageSettingsOfFreshController(Commit& commit)
{
    if (commit.fresh) {
        commit.staged.flags.Set(kWriteParameters, kWriteMnpDelay);
        if (commit.staged.editable_ld_count != 0) commit.staged.flags.Set(kWriteSurfaceScan);
    }
    return commit_error::kNone;
}

// Has to follow the creation of drives, because a new boot drive can give its identifier only
// then. If new ld 3 is the boot volume, the early write passes it over and this one fills it in.
// If ld 3 was not created, the other settings are still sent and kControllerParameters is
// returned.
SA_COMMIT_ERRORS WriteParameters(Commit& commit)
{
    if (!commit.staged.flags.Has(kWriteParameters)) return commit_error::kNone;
    return SendParameters(commit.cda, commit.not_created, commit_error::kControllerParameters);
}

SA_COMMIT_ERRORS WriteSurvivalPowerMode(Commit& commit)
{
    using Mode = wire::SET_SURVIVAL_MODE;
    if (!commit.staged.flags.Has(kWriteSurvivalPowerMode)) return commit_error::kNone;
    syscore::Owned<Mode> buffer(SA_GetControllerSurvivalPowerModeBufferForUpdate(commit.cda));
    if (!SA_ASSERT(buffer, "update_buffer != NULL", "Failed to get ctrl power mode buffer for config")) {
        return commit_error::kSurvivalPowerMode;
    }
    // Compared with kOff, so a mode that is not known turns survival mode on.
    buffer->set(Mode::survival_mode, commit.staged.controller_survival_mode != SA_SWITCH::kOff);

    SC_LOG_INFO("Setting power mode config\n");
    if (SA_UpdateControllerSurvivalPowerMode(commit.cda, buffer.release())) return commit_error::kNone;
    SC_LOG_ERROR("Set power mode config failed\n");
    return commit_error::kSurvivalPowerMode;
}

SA_COMMIT_ERRORS WriteSurfaceScan(Commit& commit)
{
    using Delay = wire::SURFACE_DELAY;
    if (!commit.staged.flags.Has(kWriteSurfaceScan)) return commit_error::kNone;
    syscore::Owned<Delay> buffer(SA_GetSurfaceStatusBufferForUpdate(commit.cda));
    if (!SA_ASSERT(buffer, "update_buffer != NULL", "Failed to get surface scan buffer for config")) {
        return commit_error::kSurfaceScan;
    }
    const std::uint16_t priority = commit.staged.controller_surface_scan_priority;
    const std::uint8_t scans = commit.staged.controller_parallel_surface_scan_count;
    // A priority above the maximum becomes 30, while 0 is within the range and is written as it
    // is. A scan count of 0 becomes 1.
    buffer->set(Delay::scan_priority, priority <= kMaxSurfaceScanPriority ? priority : kDefaultSurfaceScanPriority);
    buffer->set(Delay::parallel_scans, scans != 0 ? scans : kDefaultParallelScans);

    SC_LOG_INFO("Setting surface scan settings\n");
    if (SA_UpdateSurfaceStatus(commit.cda, buffer.release())) return commit_error::kNone;
    SC_LOG_ERROR("Set surface scan failed\n");
    return commit_error::kSurfaceScan;
}

// Failures here share kControllerParameters with WriteParameters, so the result alone does not
// tell a caller which of the two steps failed.
SA_COMMIT_ERRORS WriteMnpDelay(Commit& commit)
{
    if (!commit.staged.flags.Has(kWriteMnpDelay)) return commit_error::kNone;
    syscore::Owned<wire::MNP_DELAY> buffer(SA_GetMNPDelayBufferForUpdate(commit.cda));
    if (!SA_ASSERT(buffer, "update_buffer != NULL", "Failed to get MNP delay buffer for config")) {
        return commit_error::kControllerParameters;
    }
    const std::uint16_t delay = commit.staged.controller_mnp_analysis_delay;
    // Only the marker for an unknown delay is replaced, by 60; other values are passed on without
    // a range check.
    buffer->set(wire::MNP_DELAY::analysis_delay, delay != kUnknownMNPDelay ? delay : kDefaultMnpDelay);

    SC_LOG_INFO("Setting MNP settings\n");
    if (SA_UpdateMNPDelay(commit.cda, buffer.release())) return commit_error::kNone;
    SC_LOG_ERROR("Set MNP failed\n");
    return commit_error::kControllerParameters;
}
