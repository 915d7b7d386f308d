// The step of a commit that has self-encrypting drives protect logical drives which exist already.
#include "storagecore/encryption_status.h"
#include "storc_cda_main/bmic.h"
#include "storc_config_controller/commit.h"
#include "syscore/debug.h"
#include "wire/managed_sed.h"

SA_COMMIT_ERRORS EnableSedEncryption(Commit& commit)
{
    using enum LogicalDriveFlag;
    wire::SED_LOGICAL_DRIVE_MAP drives;
    for (const auto& drive : EditableLogicalDrives(commit.cda)) {
        // A drive that is new, or moves, asks for it in its configuration record.
        if (drive.flags.Has(kEnableSedEncryption) && !drive.flags.Has(kNew, kMoved)) {
            drives.view().set_bit(drive.ld_number);
        }
    }
    if (drives == wire::SED_LOGICAL_DRIVE_MAP{} || commit.IsEncrypting()) return commit_error::kNone;
    if ((SA_GetControllerSEDEncryptionStatus(commit.cda) & sed_status::kOn) == 0) return commit_error::kNone;

    const BmicCommand command{wire::Bmic::kManagedSed, wire::managed_sed_write::kEncryptLogicalDrives};
    if (BmicWrite(commit.cda, command, drives.view())) return commit_error::kNone;
    SC_LOG_ERROR("Enabling SED encryption on existing logical drives failed\n");
    return commit_error::kEnableSedEncryption;
}
