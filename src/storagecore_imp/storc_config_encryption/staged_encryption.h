// What the checks and changes of the staged encryption have in common.
#pragma once

#include <functional>

#include "storagecore/editable_encryption.h"
#include "storc_config_controller/staged_setting.h"
#include "storc_encryption/conditions.h"

inline bool HasNewLogicalDrive(PCDA cda)
{
    return EditableLogicalDrives(cda).Any(std::mem_fn(&EDITABLE_LOGICAL_DRIVE::IsNew));
}

/// The last step of every change.
inline bool Staged(PCDA cda)
{
    _SA_RefreshEditableEncryptionFlags(cda);
    return true;
}
