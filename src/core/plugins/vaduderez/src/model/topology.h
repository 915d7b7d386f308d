#pragma once

#include <type_traits>
#include <vector>

#include "model/adapter.h"
#include "model/array.h"
#include "model/battery.h"
#include "model/enclosure.h"
#include "model/logical_drive.h"
#include "model/physical_drive.h"
#include "model/port.h"

namespace ESXI_Vaduderez {

/// One list for each kind of object: the whole model, or what a scan found.
struct Topology {
    std::vector<CVizirAzidodaZeviAdapter> m_Adapters;
    std::vector<CVizirAzidodaZeviBBU> m_BBUs;
    std::vector<CVizirAzidodaZeviPort> m_Ports;
    std::vector<CVizirAzidodaZeviEnclosure> m_Enclosures;
    std::vector<CVizirAzidodaZeviPhysicalDrive> m_PhysicalDrives;
    std::vector<CVizirAzidodaZeviLogicalDrive> m_LogicalDrives;
    std::vector<CVizirAzidodaZeviArray> m_Arrays;
};

/// Calls `visit` for each kind, in the order in which the host receives them, with that kind's list of each topology.
template <class Visit, class... Topologies>
void forEach(Visit&& visit, Topologies&... topologies)
{
    visit(topologies.m_Adapters...);
    visit(topologies.m_BBUs...);
    visit(topologies.m_Ports...);
    visit(topologies.m_Enclosures...);
    visit(topologies.m_PhysicalDrives...);
    visit(topologies.m_LogicalDrives...);
    visit(topologies.m_Arrays...);
}

/// Calls `visit` for every object.
template <class Visit, class AnyTopology>
void forEachObject(Visit&& visit, AnyTopology& topology)
{
    forEach(
        [&](auto& list) {
            for (auto& object : list) visit(object);
        },
        topology);
}

/// The first object of the list that `matches`, or null.
template <class List, class Predicate>
auto FindIf(List& list, Predicate&& matches) -> decltype(&list[0])
{
    for (auto& object : list) {
        if (matches(object)) return &object;
    }
    return nullptr;
}

}  // namespace ESXI_Vaduderez
