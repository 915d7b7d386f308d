// Marking an array of the editable configuration for encryption by its own drives.
#include "storagecore/editable_array.h"
#include "storagecore/array.h"
#include "storagecore/sed_drives.h"
#include "storc_config_array/compatibility.h"
#include "storc_config_array/data_drives.h"
#include "storc_config_controller/editable.h"
#include "storc_sed_encryption/common.h"

namespace {

bool HasDedicatedSpares(PCDA cda, const EDITABLE_ARRAY& array)
{
    return SA_GetEditableArraySpareType(cda, array.editable_array_number) == SA_SPARE_TYPE::kDedicated;
}

// Looks for another array that also has dedicated spares and has at least one of them in common
// with this one. Arrays are told apart by address, so the argument must be the staged record
// itself and not a copy.
bool SharesDedicatedSpare(PCDA cda, const EDITABLE_ARRAY& array)
{
    const DeviceSet spares(array.SpareDrives());
    return HasDedicatedSpares(cda, array) && EditableArrays(cda).Any([&](const EDITABLE_ARRAY& other) {
        return &other != &array && HasDedicatedSpares(cda, other) && spares.Overlaps(DeviceSet(other.SpareDrives()));
    });
}

bool IsSound(PCDA cda, std::uint16_t array_number)
{
    const SA_ARRAY_STATUS status = SA_GetEditableArrayStatusInfo(cda, array_number);
    // Logical drives that are not locked do not stand in the way, so that status passes along with
    // OK.
    return status == array_status::kOk || status == array_status::kLogicalDriveNotLocked;
}

bool HasLuCachePartner(PCDA cda, std::uint16_t array_number)
{
    return EditableLogicalDrives(cda).Any([array_number](const EDITABLE_LOGICAL_DRIVE& drive) {
        return drive.editable_array_number == array_number && drive.lu_cache_ld_number != kInvalidLDNumber;
    });
}

// Each drive must be in its factory state or owned, and neither foreign nor locked. Spares are
// held to the same rule, because a spare may have to take the place of a data drive. An array
// without spares passes that half.
bool CanAllDrivesEncrypt(PCDA cda, const EDITABLE_ARRAY& array)
{
    const auto can_encrypt = [cda](std::uint16_t pd_number) {
        using namespace pd_encryption;
        const std::uint32_t info = SA_GetPhysicalDriveEncryptionInfo(cda, pd_number);
        return (info & (kFactoryState | kOwned)) != 0 && !IsForeign(info) && (info & kLocked) == 0;
    };
    return std::ranges::all_of(array.DataDrives(), can_encrypt) &&
           std::ranges::all_of(array.SpareDrives(), can_encrypt);
}

}  // namespace

SA_CAN_ENABLE_ARRAY_SED SA_CanEnableEditableArraySEDEncryption(PCDA cda, std::uint16_t array_number)
{
    using enum SA_CAN_ENABLE_ARRAY_SED;
    const CdaLock lock(cda);
    const auto* staged = FindEditableConfiguration(cda);
    if (!staged) return kNoConfiguration;
    const auto* array = FindEditableArray(cda, array_number);
    if (!array) return kInvalidArray;
    if (staged->flags.Has(ConfigurationFlag::kEncryptionOn)) return kControllerEncryptionOn;
    if (!CanManageSeds(cda)) return kNotSupported;
    if (!HasStagedSedStatus(cda, sed_status::kOn)) return kOff;
    if (HasStagedSedStatus(cda, sed_status::kLocked)) return kLocked;
    if (array->flags.Has(ArrayFlag::kSedEncrypted)) return kAlreadyEncrypted;
    if (SharesDedicatedSpare(cda, *array)) return kSharedSpare;
    // The status is asked only of an existing array; a new one goes straight on to the tests of
    // its drives.
    if (!array->IsNew() && !IsSound(cda, array_number)) return kArrayNotOk;
    if (HasLuCachePartner(cda, array_number)) return kHasLuCache;
    // Tested as a bit, ahead of the mixed types, so a set that includes kNone gets this answer
    // whatever else it holds.
    if ((array->common_sed_type & sed_type::kNone) != 0) return kNotSelfEncrypting;
    if (sed_type::IsMixed(array->common_sed_type)) return kTypesMixed;
    return CanAllDrivesEncrypt(cda, *array) ? kAllowed : kDriveNotUsable;
}

SA_SED_ERROR SA_DoEnableEditableArraySEDEncryption(PCDA cda, std::uint16_t array_number)
{
    const StagedChange change(__func__, SA_CanEnableEditableArraySEDEncryption, cda, array_number);
    if (!change) return SA_SED_ERROR::kRefused;
    // The wish is staged in two places, on each logical drive of the array and on the array
    // itself. Both have to be kept in step, and the array's flag is what makes a second call
    // answer kAlreadyEncrypted.
    for (auto& drive : EditableLogicalDrives(cda)) {
        if (drive.editable_array_number == array_number) drive.flags.Set(LogicalDriveFlag::kEnableSedEncryption);
    }
    // The lookup needs no null test, since the check above has already found this array.
    FindEditableArray(cda, array_number)->flags.Set(ArrayFlag::kSedEncrypted);
    return SA_SED_ERROR::kNone;
}
