// The state of the self-encrypting drives, and of the controller's management of them.
#include "storagecore/controller.h"
#include "storagecore/encryption_status.h"
#include "storagecore/features.h"
#include "storagecore/logical_drive.h"
#include "storagecore/physical_drive.h"
#include "storc_cda_main/cached.h"
#include "storc_common/flag_table.h"

namespace {

using Drive = wire::IDENTIFY_PHYSICAL_DRIVE;
using Identify = wire::IDENTIFY_CONTROLLER;
using Managed = wire::MANAGED_SED_STATUS;

template <unsigned Number>
constexpr wire::Bit<Drive::sed_flags.offset, Number> kDriveFlag{};
template <unsigned Number>
constexpr wire::Bit<Managed::flags.offset, Number> kManagedFlag{};

constexpr FlagRow kDriveFlags[] = {
    {Drive::self_encrypting, pd_encryption::kSelfEncrypting},
    {Drive::encrypted, pd_encryption::kEncrypted},
    {Drive::sed_factory_state, pd_encryption::kFactoryState},
    {Drive::sed_blocks_clearing_ccm, pd_encryption::kBlocksClearingCcm},
    {Drive::sed_foreign, pd_encryption::kOtherOwner},
    {Drive::sed_failed, pd_encryption::kFailed},
    {kDriveFlag<13>, pd_encryption::kFirstKind},
    {kDriveFlag<14>, pd_encryption::kSecondKind},
    {kDriveFlag<15>, pd_encryption::kThirdKind},
    {kDriveFlag<8>, 0x4},
    {kDriveFlag<6>, 0x8},
    {kDriveFlag<7>, 0x10},
    {kDriveFlag<16>, 0x800},
    {kDriveFlag<17>, 0x1000},
};

/// These mean something only on a drive that is self-encrypting.
constexpr FlagRow kOwnershipFlags[] = {
    {Drive::sed_locked, pd_encryption::kLocked},
    {Drive::sed_owned, pd_encryption::kOwned},
};

constexpr FlagRow kManagedFlags[] = {
    {Managed::locked, sed_status::kLocked},
    {Managed::changes_blocked, sed_status::kChangesBlocked},
    {kManagedFlag<3>, 0x80},
    {kManagedFlag<1>, 0x200000},
    {kManagedFlag<2>, 0x400000},
    {kManagedFlag<4>, 0x800000},
    {kManagedFlag<5>, 0x1000000},
    {kManagedFlag<9>, 0x2000000},
};

SA_SED_MODE KeyMode(const Identify& identify)
{
    if (identify.get(Identify::managed_sed_local_key)) return SA_SED_MODE::kLocalKey;
    if (identify.get(Identify::managed_sed_remote_key)) return SA_SED_MODE::kRemoteKey;
    return SA_SED_MODE::kUnavailable;
}

}  // namespace

std::uint32_t SA_GetPhysicalDriveEncryptionInfo(PCDA cda, std::uint16_t pd_number)
{
    const CdaLock lock(cda);
    if (pd_number >= kMaxPhysicalDrivesSupported || !SA_ControllerSupportsSED(cda)) return 0;
    const auto drive = CachedDriveIdentify(cda, pd_number);
    if (!drive) return 0;

    std::uint64_t info = CollectFlags(drive->view(), kDriveFlags);
    if (drive->get(Drive::self_encrypting)) info |= CollectFlags(drive->view(), kOwnershipFlags);
    return static_cast<std::uint32_t>(info);
}

std::uint64_t SA_GetControllerSEDEncryptionStatus(PCDA cda)
{
    const auto identify = CachedIdentifyController(cda);
    if (!identify || SA_ControllerSupportsSEDEncryption(cda) == 0) return 0;
    if (!identify->get(Identify::managed_sed_on)) return ToUnderlying(SA_SED_MODE::kOff);

    std::uint64_t status = sed_status::kOn | ToUnderlying(KeyMode(*identify));
    if (identify->get(Identify::adapter_password_in_use)) status |= sed_status::kAdapterPasswordInUse;
    if (const auto managed = Cached(cda, SA_RequestManagedSEDStatus, &CDA::managed_sed_status)) {
        status |= CollectFlags(managed->view(), kManagedFlags);
    }
    return status;
}

std::uint16_t SA_EnumerateControllerForeignSED(PCDA cda, std::uint16_t previous)
{
    const CdaLock lock(cda);
    if (!SA_ControllerSupportsSED(cda)) return kInvalidPDNumber;
    const auto is_foreign = [cda](std::uint16_t drive) {
        return pd_encryption::IsForeign(SA_GetPhysicalDriveEncryptionInfo(cda, drive));
    };
    return Enumerate(SA_EnumerateControllerPhysicalDrives, cda).Find(is_foreign, previous);
}

bool _SA_ControllerHasOwnedSED(PCDA cda)
{
    const CdaLock lock(cda);
    return Enumerate(SA_EnumerateControllerPhysicalDrives, cda).Any([cda](std::uint16_t drive) {
        return (SA_GetPhysicalDriveEncryptionInfo(cda, drive) & pd_encryption::kOwned) != 0;
    });
}

bool _SA_ControllerHasSEDEnabledLD(PCDA cda)
{
    const CdaLock lock(cda);
    if (lock && !_SA_IsArrayModelComplete(cda)) return true;
    return Enumerate(SA_EnumerateControllerLogicalDrives, cda).Any([cda](std::uint16_t drive) {
        return (SA_GetLogicalDriveEncryptionInfo(cda, drive) & ld_encryption::kSedEncrypted) != 0;
    });
}
