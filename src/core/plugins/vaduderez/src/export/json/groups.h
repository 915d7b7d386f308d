// Which objects belong together, found in one walk over each list of the model.
#pragma once

#include <boost/unordered/unordered_flat_map.hpp>
#include <span>
#include <utility>
#include <vector>

#include "model/topology.h"

namespace ESXI_Vaduderez::json {

/// The objects of a list by their adapter, and within that by a number. Each group keeps the order of the list.
template <class Object>
class Groups {
public:
    using Group = std::span<const Object* const>;

    explicit Groups(const std::vector<Object>& list)
    {
        for (const Object& object : list) m_Groups[{object.m_AdapterNumber, kWholeAdapter}].push_back(&object);
    }

    template <class Number>
    Groups(const std::vector<Object>& list, Number Object::*number)
    {
        for (const Object& object : list) m_Groups[{object.m_AdapterNumber, object.*number}].push_back(&object);
    }

    /// The group on the adapter that `neighbour` is, or belongs to.
    Group Of(const ModelObject& neighbour, std::int64_t number = kWholeAdapter) const
    {
        const auto found = m_Groups.find({neighbour.m_AdapterNumber, number});
        return found == m_Groups.end() ? Group() : Group(found->second);
    }

private:
    static constexpr std::int64_t kWholeAdapter = 0;

    boost::unordered_flat_map<std::pair<std::int32_t, std::int64_t>, std::vector<const Object*>> m_Groups;
};

/// The drives and the logical drives of each array. What is in no array has no fellow members.
class ArrayMembers {
    using PhysicalDrive = CVizirAzidodaZeviPhysicalDrive;
    using LogicalDrive = CVizirAzidodaZeviLogicalDrive;

public:
    explicit ArrayMembers(const Topology& topology)
        : m_Drives(topology.m_PhysicalDrives, &PhysicalDrive::m_ArrayNumber),
          m_LogicalDrives(topology.m_LogicalDrives, &LogicalDrive::m_ArrayNumber)
    {
    }

    Groups<PhysicalDrive>::Group Drives(const ModelObject& neighbour, std::uint16_t array) const
    {
        if (array == kInvalidArrayNumber) return {};
        return m_Drives.Of(neighbour, array);
    }

    Groups<LogicalDrive>::Group LogicalDrives(const ModelObject& neighbour, std::uint16_t array) const
    {
        if (array == kInvalidArrayNumber) return {};
        return m_LogicalDrives.Of(neighbour, array);
    }

private:
    Groups<PhysicalDrive> m_Drives;
    Groups<LogicalDrive> m_LogicalDrives;
};

}  // namespace ESXI_Vaduderez::json
