// How a new logical drive is to be initialized.
#include <algorithm>

#include "storagecore/physical_drive.h"
#include "storc_common/raid_table.h"
#include "storc_config_array/compatibility.h"
#include "storc_config_array/conditions.h"
#include "storc_config_logicaldrive/lu_cache.h"

namespace {

using enum SA_CAN_SET_INITIALIZATION;

SA_CAN_SET_INITIALIZATION CheckOpo(PCDA cda, const EDITABLE_ARRAY& array)
{
    if (!SA_ControllerSupportsOPO(cda)) return kOpoNotSupported;
    if (!_SA_IsSSDArray(cda, array.editable_array_number)) return kNotSolidState;
    const auto is_nvme = [&](auto number) { return (SA_GetPhysicalDriveBasicInfo(cda, number) & pd_info::kNvme) != 0; };
    if (std::ranges::all_of(array.DataDrives(), is_nvme)) return kNvmeArray;
    return array.logical_drive_count > 1 ? kNotTheOnlyLogicalDrive : kAllowed;
}

bool SupportsRapid(PCDA cda, SA_RAID_LEVEL level)
{
    return SA_ControllerSupportsRapidInitialization(cda) &&
           (IsParityLevel(level) || _SA_ControllerSupportsNonParityRapidInitialization(cda));
}

}  // namespace

SA_CAN_SET_INITIALIZATION SA_CanSetEditableLogicalDriveInitializationMethod(PCDA cda, std::uint16_t ld_number,
                                                                            SA_INITIALIZATION_METHOD method)
{
    const CdaLock lock(cda);
    if (!FindEditableConfiguration(cda)) return kNoConfiguration;
    if (IsEncryptionLocked(cda)) return kEncryptionLocked;
    const EDITABLE_LOGICAL_DRIVE* drive = FindEditableLogicalDrive(cda, ld_number);
    if (drive && drive->IsLocked()) return kLocked;
    const EDITABLE_ARRAY* array = ArrayOf(cda, drive);
    if (!array) return kNotPlaced;
    if (!drive->flags.Has(LogicalDriveFlag::kLevelSet)) return kNoRaidLevel;
    if (drive->IsLuCache()) return kLuCacheDrive;
    if (IsPaired(*drive)) return kHasLuCache;

    const auto opo = (method & initialization_method::kOpo) != 0 ? CheckOpo(cda, *array) : kAllowed;
    if ((method & initialization_method::kRapid) == 0 || SupportsRapid(cda, drive->RAID_level)) return opo;
    if (opo == kAllowed) return kRapidNotSupported;
    return static_cast<SA_CAN_SET_INITIALIZATION>(ToUnderlying(opo) | ToUnderlying(kRapidNotSupported));
}

bool SA_SetEditableLogicalDriveInitializationMethod(PCDA cda, std::uint16_t ld_number, SA_INITIALIZATION_METHOD method)
{
    const StagedChange change(__func__, SA_CanSetEditableLogicalDriveInitializationMethod, cda, ld_number, method);
    if (!change) return false;
    FindEditableLogicalDrive(cda, ld_number)->logical_drive_initialization_method = method;
    return true;
}
