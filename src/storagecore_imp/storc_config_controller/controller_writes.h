// The commands by which a commit writes the staged controller settings. The caller holds `cda_lock` and has an editable
// configuration.
#pragma once

#include "storc_config_controller/logical_drive_writes.h"

/// For the writes ahead of the final one: a boot volume that has no identifier yet is left as it is, and is no error.
SA_COMMIT_ERRORS __SA_CommitEditableControllerParameters(PCDA cda);
