// Replaces an adapter's share of the model with a fresh scan. Identifiers come with the scan; a merge only moves
// objects.
#pragma once

#include "plugin_state.h"
#include "scan/topology_scan.h"

namespace ESXI_Vaduderez {

// The caller of these two holds the data lock, and rebuilds the identifier map afterwards.

/// Reads one controller anew and merges it. When the scan fails, the model stays as it was.
PI::_ERROR_CODE UpdateAdapterTopology(PluginState& state, std::int32_t adapter_number, ScanKind kind);
/// Merges one adapter and the objects below it, and raises their change counters.
void SetAdapterTopology(ObjectModel& model, Topology fresh);

// These two take the data lock and rebuild the map themselves. They must not run beside the worker's pass.

/// Merges the scan of any number of adapters.
void SetTopology(PluginState& state, Topology fresh);
/// Scans and merges every controller.
PI::_ERROR_CODE UpdateTopology(PluginState& state, ScanKind kind);

}  // namespace ESXI_Vaduderez
