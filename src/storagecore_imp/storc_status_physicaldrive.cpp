// A drive's status, gathered from its identify data and from the logical drives that it serves.
#include "storagecore/features.h"
#include "storagecore/physical_drive.h"
#include "storagecore/physical_drive_status.h"
#include "storagecore/port.h"
#include "storc_cda_main/cached.h"
#include "storc_common/text_result.h"

using enum SA_DRIVE_SEVERITY;
using wire::LOGICAL_DRIVE_STATUS;
using Identify = wire::IDENTIFY_PHYSICAL_DRIVE;
using Usage = SA_PHYSICAL_DRIVE_USAGE;

namespace {

// Builds a drive's status word by passing one Findings object through a series of checks, each of
// which adds bits and a severity. The checks cover configurability, availability, warnings,
// exposure to the host and rebuilds, the last by way of the logical drives on the drive's array.
// Health is derived from the severity in the finished word, and the unsupported reasons are given
// only if that word has the matching bit. The presence queries at the end stand apart and read the
// controller's bitmaps or the array model.
constexpr std::uint32_t kStandardBlockSize = 512;
constexpr std::uint32_t kLargeBlockSize = 4096;
constexpr std::uint8_t kFullyRebuilt = 100;

/// The pd_status bits so far, and the worst severity among them.
class Findings {
public:
    // Bits accumulate, while the severity only rises. This relies on the enumerators of
    // SA_DRIVE_SEVERITY being declared from mildest to worst.
    void Add(std::uint32_t bits, SA_DRIVE_SEVERITY severity)
    {
        bits_ |= bits;
        severity_ = std::max(severity_, severity);
    }

    /// That a drive is not configurable counts only together with a reason.
    SA_PHYSICAL_DRIVE_STATUS status() const
    {
        // With kNotConfigurable as the sole bit the result is 0, and the severity is dropped too.
        // This happens for a device that isn't operational but is marked as not being a disk,
        // provided no other check adds a bit.
        return (bits_ & ~pd_status::kNotConfigurable) == 0 ? 0 : bits_ | ToUnderlying(severity_);
    }

private:
    std::uint32_t bits_ = 0;
    SA_DRIVE_SEVERITY severity_ = kNone;
};

// A 512-byte drive needs no extra support, a 4096-byte drive needs kBasic, and any other size is
// refused. NVMe is an additional condition: an NVMe drive with 4096-byte blocks needs both support
// bits.
bool ControllerCanConfigure(PCDA cda, const PhysicalDriveRecord& drive)
{
    const std::uint8_t support = SA_ControllerSupportsAdditionalRAIDInfo(cda);
    const bool nvme = drive.identify_physical_drive_buffer.get(Identify::device_type) == wire::DeviceType::kNvme;
    if (nvme && (support & additional_raid_info::kNvme) == 0) return false;
    if (drive.logical_block_size == kLargeBlockSize) return (support & additional_raid_info::kBasic) != 0;
    return drive.logical_block_size == kStandardBlockSize;
}

// Reasons without a bit of their own are reported as a plain failure.
std::uint32_t FailureBit(std::uint8_t reason)
{
    switch (reason) {
        case wire::failure_reason::kDisabled: return pd_status::kDisabled;
        case wire::failure_reason::kHotRemoved: return pd_status::kHotRemoved;
        case wire::failure_reason::kEraseAborted: return pd_status::kEraseAborted;
        default: return pd_status::kFailed;
    }
}

void AddAvailability(Findings& findings, const Identify& identify)
{
    // A running erase hides the operational flag, so a drive under erase is minor here and not
    // failed.
    if (identify.get(Identify::erase_running)) {
        findings.Add(pd_status::kErasing | pd_status::kNotConfigurable, kMinor);
    } else if (!identify.get(Identify::present_and_operational)) {
        findings.Add(pd_status::kNotConfigurable, kMinor);
        if (!identify.get(Identify::not_a_disk)) {
            findings.Add(FailureBit(identify.get(Identify::last_failure_reason)), kFailed);
        }
    }
    // Stands outside the chain above, so a failed SED raises the severity to kFailed even during
    // an erase.
    if (identify.get(Identify::sed_failed)) findings.Add(pd_status::kSedFailed | pd_status::kNotConfigurable, kFailed);
}

void AddWarnings(Findings& findings, const Identify& identify)
{
    // Logged SMART errors count only while SMART is both supported and enabled. The wear test
    // below doesn't depend on this.
    const bool monitored = identify.get(Identify::smart_supported) && identify.get(Identify::smart_enabled);
    const bool has_errors =
        identify.get(Identify::smart_errors_in_factory_log) || identify.get(Identify::smart_errors_since_power_on);
    if (monitored && has_errors) findings.Add(pd_status::kPredictiveFailure, kWarning);

    if (identify.get(Identify::has_wear_gauge) && identify.get(Identify::smart_worn_out)) {
        findings.Add(pd_status::kWornOut, kWarning);
    }
    if (Trimmed(identify.get(Identify::sDriveFirmwareRevision)) <
        Trimmed(identify.get(Identify::sMinimumGoodFirmwareRevision))) {
        findings.Add(pd_status::kFirmwareUpdateRequired, kMinor);
    }
}

/// The newer the controller, the more directly it says so.
bool IsExposedToOs(PCDA cda, std::uint16_t pd_number, const PhysicalDriveRecord& drive)
{
    const Identify& identify = drive.identify_physical_drive_buffer;
    // Each source that applies gives the final answer. The later ones are asked only when the
    // controller has neither the exposure feature nor mixed mode.
    if (CachedFeaturePages(cda).ValueOr(wire::SENSE_FEATURE::drive_exposure, false)) {
        return identify.get(Identify::exposed_to_host);
    }
    if (SA_ControllerSupportsMixedMode(cda)) return identify.get(Identify::hba_drive);
    // A drive in use is exposed only as an HBA drive. For an unassigned one the current mode of
    // its connector decides, and without a valid connector it counts as not exposed.
    if (drive.usage != Usage::kUnassigned) return drive.usage == Usage::kHba;
    const std::uint16_t connector = SA_GetConnectorIndexOfPhysicalDrive(cda, pd_number);
    return connector != kInvalidConnectorIndex && SA_ConnectorCurrentModeIsMixed(cda, connector);
}

bool IsBeingRebuilt(const StatusArea& status, std::uint16_t pd_number)
{
    const std::uint8_t short_number = status.reply.get(LOGICAL_DRIVE_STATUS::short_rebuilding_drive);
    const std::uint16_t number = status.reply.get(LOGICAL_DRIVE_STATUS::rebuilding_drive);
    // Once the short field names a drive, a match with either field is enough, so the two may name
    // different drives.
    if (short_number != wire::kNoNumber) return pd_number == short_number || pd_number == number;
    if (number != kInvalidPDNumber) return pd_number == number;

    // A controller that rebuilds several drives at once names none of them.
    const std::uint8_t percent = status.rebuild_progress[pd_number];
    // The progress decides only when neither field holds a number. 45 percent counts as being
    // rebuilt, while 0 and 100 don't.
    return percent > 0 && percent < kFullyRebuilt;
}

bool IsInRebuildMap(const StatusArea& status, std::uint16_t pd_number)
{
    // The wide map is used only if its reply field is nonzero. Otherwise the short map within the
    // reply itself is tested.
    if (status.reply.get(LOGICAL_DRIVE_STATUS::rebuilding_drives) != 0) return status.rebuilding_drives.Has(pd_number);
    return status.reply.view(LOGICAL_DRIVE_STATUS::short_rebuilding_drives).test_bit(pd_number);
}

// Looks at each logical drive of the array, skipping those that can't be read or aren't
// recovering. A physical drive can end up with both bits, if one logical drive is rebuilding on it
// while another still waits.
void AddRebuilds(Findings& findings, PCDA cda, std::uint16_t pd_number)
{
    const auto array = FindArray(cda, SA_GetPhysicalDriveArray(cda, pd_number));
    if (!array) return;
    for (const std::uint16_t ld_number : array->logical_drives()) {
        const auto status = CachedLogicalDriveStatus(cda, ld_number);
        if (!status || status->reply.get(LOGICAL_DRIVE_STATUS::status) != wire::LogicalDriveStatus::kRecovering) {
            continue;
        }
        // Asked before the map, so that one logical drive reports the physical drive either as
        // rebuilding or as queued, not both.
        if (IsBeingRebuilt(*status, pd_number)) {
            findings.Add(pd_status::kRebuilding, kMinor);
        } else if (IsInRebuildMap(*status, pd_number)) {
            findings.Add(pd_status::kRebuildQueued, kMinor);
        }
    }
}

}  // namespace

SA_PHYSICAL_DRIVE_STATUS SA_GetPhysicalDriveStatusInfo(PCDA cda, std::uint16_t pd_number)
{
    const auto drive = FindModelledDrive(cda, pd_number);
    // A drive that the model doesn't know is reported as failed, but without
    // kUnsupportedForConfig, so its unsupported reasons come out as 0.
    if (!drive) return pd_status::kFailed | pd_status::kNotConfigurable | ToUnderlying(kFailed);
    const Identify& identify = drive->identify_physical_drive_buffer;

    Findings findings;
    if (!ControllerCanConfigure(cda, *drive) || !_SA_IsPhysicalDriveSupportedForConfig(cda, pd_number)) {
        findings.Add(pd_status::kUnsupportedForConfig | pd_status::kNotConfigurable, kMinor);
    }
    AddAvailability(findings, identify);
    AddWarnings(findings, identify);
    if (drive->usage == Usage::kTransientData) findings.Add(pd_status::kTransient, kMinor);
    // An invalid CCM mask takes precedence: the exposure of such a drive isn't examined.
    if (identify.get(Identify::masked_with_invalid_ccm)) {
        findings.Add(pd_status::kMaskedWithInvalidCcm, kMinor);
    } else if (IsExposedToOs(cda, pd_number, *drive)) {
        findings.Add(pd_status::kExposedToOs, kMinor);
    }
    AddRebuilds(findings, cda, pd_number);
    return findings.status();
}

// Minor findings don't affect health, so a drive that is being rebuilt or erased is still OK
// unless something worse was found.
SA_HEALTH SA_GetPhysicalDriveHealth(PCDA cda, std::uint16_t pd_number)
{
    switch (pd_status::Severity(SA_GetPhysicalDriveStatusInfo(cda, pd_number))) {
        case kFailed: return SA_HEALTH::kCritical;
        case kWarning: return SA_HEALTH::kWarning;
        default: return SA_HEALTH::kOk;
    }
}

// Two special values keep an absent drive apart from one whose identify data can't be read.
std::uint16_t SA_GetPhysicalDriveLastFailureReason(PCDA cda, std::uint16_t pd_number)
{
    const CdaLock lock(cda);
    if (!SA_IsPhysicalDrivePresent(cda, pd_number)) return kFailureReasonNoSuchDrive;
    const auto identify = CachedDriveIdentify(cda, pd_number);
    return identify ? identify->get(Identify::last_failure_reason) : kFailureReasonUnreadable;
}

bool _SA_IsPhysicalDriveSupportedForConfig(PCDA cda, std::uint16_t pd_number)
{
    // The default of true makes a drive with unreadable identify data count as unsupported.
    return !CachedDriveIdentify(cda, pd_number).ValueOr(Identify::not_supported_for_configuration, true);
}

std::uint16_t SA_GetPhysicalDriveUnsupportedReasons(PCDA cda, std::uint16_t pd_number)
{
    const CdaLock lock(cda);
    if ((SA_GetPhysicalDriveStatusInfo(cda, pd_number) & pd_status::kUnsupportedForConfig) == 0) return 0;
    // This may still be 0 for an unsupported drive, for example when the controller refuses its
    // block size and the drive itself gives no reason.
    return CachedDriveIdentify(cda, pd_number).ValueOr(Identify::unsupported_reasons, 0);
}

bool SA_IsPhysicalDevicePresent(PCDA cda, std::uint16_t pd_number)
{
    using wire::IDENTIFY_CONTROLLER;
    const auto controller = CachedIdentifyController(cda);
    // The limit is checked before the number is used as a bit index into either bitmap.
    if (!controller || pd_number >= DeviceNumberLimit(cda)) return false;
    return IDENTIFY_CONTROLLER::drives_present.Locate(controller->view()).test_bit(pd_number) ||
           IDENTIFY_CONTROLLER::other_devices_present.Locate(controller->view()).test_bit(pd_number);
}

bool SA_IsPhysicalDrivePresent(PCDA cda, std::uint16_t pd_number)
{
    const auto model = CachedArrayModel(cda);
    return model && pd_number < DeviceNumberLimit(cda) && model->pd_record_list[pd_number].is_drive;
}
