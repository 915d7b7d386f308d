// Staging when a spare takes over: when a drive fails, or already when it predicts its failure.
#include "storagecore/array.h"
#include "storagecore/editable_array.h"
#include "storagecore/encryption_status.h"
#include "storagecore/features.h"
#include "storagecore/logical_drive.h"
#include "storagecore/physical_drive_status.h"
#include "storc_config_controller/staged_setting.h"

namespace {

bool NewDriveWouldStartOnFailingDisk(PCDA cda)
{
    const auto predicts_failure = [cda](std::uint16_t number) {
        return (SA_GetPhysicalDriveStatusInfo(cda, number) & pd_status::kPredictiveFailure) != 0;
    };
    return EditableArrays(cda).Any([&](const EDITABLE_ARRAY& array) {
        return array.flags.Has(ArrayFlag::kNew, ArrayFlag::kHasNewLogicalDrive) &&
               (std::ranges::any_of(array.DataDrives(), predicts_failure) ||
                std::ranges::any_of(array.SpareDrives(), predicts_failure));
    });
}

bool LiveArrayHoldsRaid0(PCDA cda, std::uint16_t array_number)
{
    return Enumerate(SA_EnumerateArrayLogicalDrives, cda, array_number).Any([cda](std::uint16_t number) {
        return raid_info::Level(SA_GetLogicalDriveRAIDInfo(cda, number)) == SA_RAID_LEVEL::kRaid0;
    });
}

SA_CAN_CHANGE_SAM CheckLiveArrays(PCDA cda, bool leaves_predictive_mode)
{
    using enum SA_CAN_CHANGE_SAM;
    for (const auto number : Enumerate(SA_EnumerateAllArrays, cda)) {
        const SA_ARRAY_STATUS status = SA_GetArrayStatusInfo(cda, number);
        if (status & (array_status::kTransforming | array_status::kRekeying)) return kArrayTransforming;
        if (leaves_predictive_mode && (status & array_status::kSpareActive) && LiveArrayHoldsRaid0(cda, number)) {
            return kSpareActiveForRaid0;
        }
    }
    return kAllowed;
}

}  // namespace

bool HasAutoReplaceSpareForRaid0(PCDA cda, const EDITABLE_ARRAY& array)
{
    return SA_GetEditableArraySpareType(cda, array.editable_array_number) == SA_SPARE_TYPE::kAutoReplace &&
           CountRaid0Drives(cda, array) != 0;
}

SA_SPARE_ACTIVATION_MODE SA_GetEditableControllerSAM(PCDA cda)
{
    return StagedOr(cda, &EditableState::controller_spare_activation_mode, SA_SPARE_ACTIVATION_MODE::kUnavailable);
}

SA_CAN_CHANGE_SAM SA_CanChangeEditableControllerSAM(PCDA cda, SA_SPARE_ACTIVATION_MODE mode)
{
    using enum SA_CAN_CHANGE_SAM;
    constexpr auto kPredictive = SA_SPARE_ACTIVATION_MODE::kPredictive;
    const CdaLock lock(cda);
    const auto* staged = FindEditableConfiguration(cda);
    if (!staged) return kNoConfiguration;
    if (IsEncryptionLocked(cda)) return kEncryptionLocked;
    if (mode > kPredictive || !SA_RequestArrayConfigurationInformation(cda)) return kUnsupported;
    if (mode == kPredictive && !SA_ControllerSupportsPredictiveSpareRebuild(cda)) return kUnsupported;
    if (staged->editable_ld_count == 0) return kNoLogicalDrives;
    if (mode == staged->controller_spare_activation_mode) return kUnchanged;
    if (mode == kPredictive && NewDriveWouldStartOnFailingDisk(cda)) return kDrivePredictsFailure;
    if (_SA_ControllerHasEncryptedLogicalDriveWithMissingKey(cda)) return kEncryptionKeyMissing;

    const auto answer = CheckLiveArrays(cda, staged->controller_spare_activation_mode == kPredictive);
    if (answer != kAllowed || mode == kPredictive) return answer;
    const auto unfit = [cda](const EDITABLE_ARRAY& array) { return HasAutoReplaceSpareForRaid0(cda, array); };
    return EditableArrays(cda).Any(unfit) ? kAutoReplaceSpareForRaid0 : kAllowed;
}

bool SA_ChangeEditableControllerSAM(PCDA cda, SA_SPARE_ACTIVATION_MODE mode)
{
    const StagedChange change(__func__, SA_CanChangeEditableControllerSAM, cda, mode);
    if (!change) return false;
    change->controller_spare_activation_mode = mode;
    change->flags.Set(ConfigurationFlag::kWriteParameters);

    // A RAID 0 drive has spares only in predictive mode.
    for (auto& drive : EditableLogicalDrives(cda)) {
        const auto* array = FindEditableArray(cda, drive.editable_array_number);
        if (drive.RAID_level == SA_RAID_LEVEL::kRaid0 && array && array->spare_drive_count != 0) {
            drive.flags.Set(LogicalDriveFlag::kSparesChanged);
        }
    }
    return true;
}
