// Importing drives that another controller owns: chosen ones, all of them, or those of an array.
#include "storagecore/array.h"
#include "storc_sed_encryption/selection.h"

namespace {

struct ImportKeys {
    Credential master;
    Credential second;

    /// A check may be asked without any key, but not with the second alone.
    bool HasBadMaster(PCDA cda) const
    {
        return !(IsOmitted(master) && IsOmitted(second)) && !IsValidMasterKey(cda, SedMode(cda), master);
    }

    bool HasBadSecond(PCDA cda) const { return !IsOmitted(second) && !IsValidMasterKey(cda, SedMode(cda), second); }
};

DeviceSet ForeignDrives(PCDA cda)
{
    DeviceSet drives;
    for (const std::uint16_t drive : Enumerate(SA_EnumerateControllerForeignSED, cda)) drives.Add(drive);
    return drives;
}

DeviceSet WorkingDrives(PCDA cda, std::uint16_t array_number)
{
    using namespace pd_status;
    constexpr std::uint32_t kAnyFailure = kFailed | kDisabled | kHotRemoved | kEraseAborted;
    DeviceSet drives;
    for (const std::uint16_t drive : Enumerate(SA_EnumerateArrayPhysicalDrives, cda, array_number)) {
        if ((SA_GetPhysicalDriveStatusInfo(cda, drive) & kAnyFailure) == 0) drives.Add(drive);
    }
    return drives;
}

bool StartsWithPlaintextDrive(PCDA cda, std::uint16_t array_number)
{
    const std::uint16_t first = SA_EnumerateArrayLogicalDrives(cda, array_number, kInvalidLDNumber);
    return first != kInvalidLDNumber &&
           (SA_GetLogicalDriveEncryptionInfo(cda, first) & ld_encryption::kSedEncrypted) == 0;
}

/// Re-initializes also after a failure: the keys may have fitted some of the drives.
bool Import(PCDA cda, const DeviceSet& drives, const ImportKeys& keys)
{
    using Command = wire::SED_IMPORT;
    const bool imported = SecretCommand<Command>()
                              .With(Command::drives, DriveMapOf(drives))
                              .With(Command::master_key, keys.master.text())
                              .With(Command::second_key, keys.second.text())
                              .Send(cda, SedCommand(wire::managed_sed_write::kImport));
    SA_ReInitializeCDA(cda);
    return imported;
}

}  // namespace

SA_GET_SED_IMPORT_RESULT SA_GetPhysicalDriveSEDEncryptionImportForUpdate(PCDA cda, SA_SED_IMPORT_SELECTION** selection)
{
    return CreateSelection<SA_GET_SED_IMPORT_RESULT>(cda, selection);
}

SA_CAN_IMPORT_SED SA_CanPhysicalDriveSEDEncryptionImport(const SA_SED_IMPORT_SELECTION* selection,
                                                         std::uint16_t pd_number)
{
    using enum SA_CAN_IMPORT_SED;
    if (!selection) return kNullRecord;
    PCDA cda = selection->cda;
    const CdaLock lock(cda);
    if (pd_number >= DeviceNumberLimit(cda) || !HasBasicInfo(cda, pd_number, pd_info::kPresent)) return kInvalidDrive;
    if (IsSedManagementOff(cda)) return kOff;
    if (!HasEncryptionInfo(cda, pd_number, pd_encryption::kSelfEncrypting)) return kNotSelfEncrypting;
    if (!pd_encryption::IsForeign(SA_GetPhysicalDriveEncryptionInfo(cda, pd_number))) return kNotForeign;
    if (selection->drives.Has(pd_number)) return kAlreadySelected;
    return IsOutsideArrays(cda, pd_number) ? kAllowed : kDriveInUse;
}

SA_SED_RESULT SA_DoPhysicalDriveSEDEncryptionImport(SA_SED_IMPORT_SELECTION* selection, std::uint16_t pd_number)
{
    using enum SA_SED_RESULT;
    return Select(selection, pd_number, SA_CanPhysicalDriveSEDEncryptionImport) ? kDone : kRefused;
}

SA_UPDATE_SED_IMPORT_RESULT SA_UpdatePhysicalDriveSEDEncryptionImportInfo(const SA_SED_IMPORT_SELECTION* selection,
                                                                          const char* master_key,
                                                                          std::size_t master_key_size,
                                                                          const char* second_key,
                                                                          std::size_t second_key_size)
{
    using enum SA_UPDATE_SED_IMPORT_RESULT;
    if (!selection) return kNullRecord;
    PCDA cda = selection->cda;
    const CdaLock lock(cda);
    const ImportKeys keys{{master_key, master_key_size}, {second_key, second_key_size}};
    if (!keys.master.IsUsable()) return kInvalidMasterKey;
    if (IsOneSided(keys.second)) return kInvalidSecondKey;
    if (selection->drives.Empty()) return kNoneSelected;
    if (keys.HasBadMaster(cda)) return kInvalidMasterKey;
    if (keys.HasBadSecond(cda)) return kInvalidSecondKey;
    if (!IsStillFit(*selection, SA_CanPhysicalDriveSEDEncryptionImport)) return kFailed;
    return Import(cda, selection->drives, keys) ? kSent : kFailed;
}

void SA_DestroyPhysicalDriveSEDEncryptionImportForUpdate(SA_SED_IMPORT_SELECTION* selection) { WipeAndFree(selection); }

SA_CAN_IMPORT_FOREIGN_SEDS SA_CanImportControllerForeignSED(PCDA cda, const char* master_key,
                                                            std::size_t master_key_size, const char* second_key,
                                                            std::size_t second_key_size)
{
    using enum SA_CAN_IMPORT_FOREIGN_SEDS;
    const CdaLock lock(cda);
    const ImportKeys keys{{master_key, master_key_size}, {second_key, second_key_size}};
    if (!CanManageSeds(cda)) return kNotSupported;
    if (IsSedManagementOff(cda)) return kOff;
    if (HasSedStatus(cda, sed_status::kLocked)) return kLocked;
    if (HasSedStatus(cda, sed_status::kBusyMask)) return kBusy;
    if (!HasForeignDrive(cda)) return kNoForeignDrive;
    if (keys.HasBadMaster(cda)) return kInvalidMasterKey;
    return keys.HasBadSecond(cda) ? kInvalidSecondKey : kAllowed;
}

SA_SED_RESULT SA_DoImportControllerForeignSED(PCDA cda, const char* master_key, std::size_t master_key_size,
                                              const char* second_key, std::size_t second_key_size)
{
    using enum SA_SED_RESULT;
    const CdaLock lock(cda);
    const auto answer = SA_CanImportControllerForeignSED(cda, master_key, master_key_size, second_key, second_key_size);
    if (!master_key || answer != SA_CAN_IMPORT_FOREIGN_SEDS::kAllowed) return kRefused;
    const ImportKeys keys{{master_key, master_key_size}, {second_key, second_key_size}};
    return Import(cda, ForeignDrives(cda), keys) ? kDone : kRefused;
}

SA_CAN_IMPORT_SED_ARRAY SA_CanImportForeignSEDArray(PCDA cda, std::uint16_t array_number, const char* master_key,
                                                    std::size_t master_key_size, const char* second_key,
                                                    std::size_t second_key_size)
{
    using enum SA_CAN_IMPORT_SED_ARRAY;
    const CdaLock lock(cda);
    const ImportKeys keys{{master_key, master_key_size}, {second_key, second_key_size}};
    if (!CanManageSeds(cda)) return kNotSupported;
    if (!HasSedStatus(cda, sed_status::kOn)) return kOff;
    if (HasSedStatus(cda, sed_status::kLocked)) return kLocked;
    if (StartsWithPlaintextDrive(cda, array_number)) return kNotEncrypted;
    if ((SA_GetArrayStatusInfo(cda, array_number) & array_status::kForeignSed) == 0) return kNoForeignDrive;
    if (keys.HasBadMaster(cda)) return kInvalidMasterKey;
    if (keys.HasBadSecond(cda)) return kInvalidSecondKey;
    return WorkingDrives(cda, array_number).Empty() ? kAllDrivesFailed : kAllowed;
}

bool SA_DoImportForeignSEDArray(PCDA cda, std::uint16_t array_number, const char* master_key,
                                std::size_t master_key_size, const char* second_key, std::size_t second_key_size)
{
    const CdaLock lock(cda);
    const auto answer =
        SA_CanImportForeignSEDArray(cda, array_number, master_key, master_key_size, second_key, second_key_size);
    if (!master_key || answer != SA_CAN_IMPORT_SED_ARRAY::kAllowed) return true;
    const ImportKeys keys{{master_key, master_key_size}, {second_key, second_key_size}};
    return !Import(cda, WorkingDrives(cda, array_number), keys);
}
