// Turns what the storage core reports into model objects: named, located, linked and identified.
// The caller holds the data lock, and rebuilds the identifier map once the objects are in the model.
#pragma once

#include "plugin_state.h"

namespace ESXI_Vaduderez {

enum class ScanKind {
    kInitial,  ///< Every object gets a new identifier.
    kRescan,   ///< An object that the model has already keeps its identifier and its change counter.
};

/// Scans one controller into `found`, which must be empty: its adapter, and everything below that. A drive whose
/// status differs from the model's is reported by a private event, which wakes the worker only once the caller calls
/// WakeForPrivateEvents: the worker's pass does not for a rescan that ran out of memory. Gives the result of the
/// adapter's own scan.
PI::_ERROR_CODE ScanAdapterTopology(PluginState& state, PCDA cda, Topology& found, ScanKind kind);

/// Has the worker run a pass if a private event waits.
void WakeForPrivateEvents(PluginState& state);

/// Scans every controller and appends the objects to `found`. For the initial scan, that is the model itself.
PI::_ERROR_CODE ScanTopology(PluginState& state, Topology& found, ScanKind kind);

}  // namespace ESXI_Vaduderez
