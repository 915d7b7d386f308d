#pragma once

#include "storagecore/editable_configuration.h"

namespace ESXI_Vaduderez {

/// A controller's editable configuration, which is destroyed at the end of the scope. Nothing staged in it reaches the
/// controller before the commit. Opening one makes the storage core read the whole controller again.
class Transaction {
public:
    explicit Transaction(PCDA cda);
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    ~Transaction();

    /// False when the storage core gave no editable configuration.
    explicit operator bool() const { return m_Open; }
    /// Why it gave none.
    SA_CAN_CREATE_CONFIGURATION Refusal() const;
    /// After a refusal: destroys an editable configuration that stood in the way, so that the next request succeeds.
    void DiscardLeftover(const char* trace) const;

    SA_CAN_COMMIT CanCommit() const;
    /// True when all that was staged has been written. `reason` is kAllowed when the writing itself failed.
    bool CommitEditableConfiguration(SA_CAN_COMMIT& reason);

    /// The commit with its usual trace lines, or with `checkOnly` just the question whether it would be allowed.
    bool Finish(bool checkOnly = false);

private:
    PCDA m_CDA;
    bool m_Open;
};

}  // namespace ESXI_Vaduderez
