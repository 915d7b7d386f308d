// The tables that the commands print.
#pragma once

#include "table.h"
#include "topology.h"

namespace host {

/// Every object, below its parent.
Table TopologyTable(const Topology& topology);

/// Some objects, with the same columns.
Table ObjectTable(const Topology& topology, const Objects& objects);

Table PropertyTable(const std::vector<PI::CProperty>& properties);
Table OperationTable(const std::vector<PI::COperation>& operations);
Table EventTable(std::vector<PI::CEvent> events);

}  // namespace host
