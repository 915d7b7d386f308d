/*
 * Ties an editable configuration to a scope: the constructor requests it, the destructor gives it
 * back, and Finish checks and commits in between.
 */
#include "services/transaction.h"

#include "trace.h"

namespace ESXI_Vaduderez {

Transaction::Transaction(PCDA cda) : m_CDA(cda), m_Open(SA_CreateEditableConfiguration(cda)) {}

Transaction::~Transaction()
{
    // After a refusal nothing is destroyed here, because the configuration in the way was not
    // opened by this object.
    if (m_Open) SA_DestroyEditableConfiguration(m_CDA);
}

SA_CAN_CREATE_CONFIGURATION Transaction::Refusal() const { return SA_CanCreateEditableConfiguration(m_CDA); }

void Transaction::DiscardLeftover(const char* trace) const
{
    if (Refusal() != SA_CAN_CREATE_CONFIGURATION::kAlreadyExists) return;
    TraceCall(trace);
    SA_DestroyEditableConfiguration(m_CDA);
}

SA_CAN_COMMIT Transaction::CanCommit() const { return SA_CanCommitEditableConfiguration(m_CDA); }

bool Transaction::CommitEditableConfiguration(SA_CAN_COMMIT& reason)
{
    reason = CanCommit();
    return reason == SA_CAN_COMMIT::kAllowed && SA_CommitEditableConfiguration(m_CDA) == SA_COMMIT_RESULT::kDone;
}

bool Transaction::Finish(bool checkOnly)
{
    SA_CAN_COMMIT reason = CanCommit();
    if (reason == SA_CAN_COMMIT::kLogicalDriveNotLocked) TraceCall("Error: There are unlocked logical drives");
    if (reason != SA_CAN_COMMIT::kAllowed) return false;
    // With checkOnly the || stops before the commit, so nothing is written. Otherwise
    // CommitEditableConfiguration asks CanCommit once more before writing.
    if (checkOnly || CommitEditableConfiguration(reason)) return true;
    TraceCall("Error: Failed to commit changes");
    return false;
}

}  // namespace ESXI_Vaduderez
