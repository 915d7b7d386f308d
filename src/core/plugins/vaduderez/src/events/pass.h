#pragma once

#include "events/collection.h"
#include "plugin_state.h"

namespace ESXI_Vaduderez {

/// The controllers to rescan, in the order in which they were marked.
using RescanList = std::vector<PCDA>;

/// What a pass leaves to the next. The worker's own, so that a pass that fails on the way loses none of it.
struct Backlog {
    /// Marked for the coming pass. A rescan that ran out of memory stays here.
    RescanList rescans;
    /// What the controllers reported and the host has yet to get, one entry for each adapter.
    std::vector<PendingRecords> records;
    /// A rescan that an earlier pass owed has come, and the host has yet to be told.
    bool owes_callback = false;
    /// A pass could not collect the controllers' events: their records wait where they were.
    bool undrained = false;
};

/// One pass of the worker, on its thread and with no lock held. True when the host is to be told.
bool RunPass(PluginState& state, bool woken_by_private_event, Backlog& backlog);

}  // namespace ESXI_Vaduderez
