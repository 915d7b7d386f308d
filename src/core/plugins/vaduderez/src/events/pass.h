#pragma once

#include "plugin_state.h"

namespace ESXI_Vaduderez {

/// The controllers to rescan, in the order in which they were marked.
using RescanList = std::vector<PCDA>;

/// One pass of the worker, on its thread and with no lock held. True when the host is to be told. `rescans` is the
/// worker's own: what a pass that fails has marked, and a rescan that ran out of memory, wait there for the next pass.
bool RunPass(PluginState& state, bool woken_by_private_event, RescanList& rescans);

}  // namespace ESXI_Vaduderez
