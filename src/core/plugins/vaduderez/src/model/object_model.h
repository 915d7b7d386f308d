#pragma once

#include <boost/unordered_map.hpp>
#include <cstddef>
#include <cstdint>

#include "model/topology.h"

namespace ESXI_Vaduderez {

/// Where an object lies: in the list for its type, at this position.
struct OBJECT_PAIR {
    PI::_OBJECT_TYPE m_ObjectType = PI::OBJ_UNDEFINED;
    std::size_t m_Index = 0;
};

/// Everything the host can see, with the identifiers by which it addresses it. It has no lock of its own.
class ObjectModel : public Topology {
public:
    /// An argument of LockObjects that selects nothing in particular.
    static constexpr std::int32_t kAny = -1;

    /// An identifier that this model has never handed out.
    ObjectID NewID();

    /// Sorts the lists by identifier and rebuilds m_ObjectIndex. Call it after every change of a list.
    void IDToObjects();

    /// Forgets every object. Their identifiers are not used again.
    void Clear();

    /// Marks objects busy. Without an adapter, all of them. Otherwise one: the adapter itself, one of its logical
    /// drives, the port with this connector index, or the physical drive `device` on that port.
    void LockObjects(std::int32_t adapter = kAny, std::int32_t port = kAny, std::int32_t device = kAny,
                     std::int32_t logical_drive = kAny);
    void UnlockObjects();

    /// Null when there is none.
    const CVizirAzidodaZeviAdapter* FindAdapter(std::int32_t adapter_number) const;
    const CVizirAzidodaZeviAdapter* FindAdapter(PCDA cda) const;

    /// Has its identifier and type only from INITIALIZE to DEINITIALIZE, and is not in m_ObjectIndex.
    CVizirAzidodaZeviPlugin m_Plugin;
    boost::unordered_map<ObjectID, OBJECT_PAIR> m_ObjectIndex;
    /// Decides the status icons of logical drives. No operation of this plug-in adds to it.
    std::vector<CLocateDevice> m_LocateDevices;

private:
    void MarkAll(bool busy);

    std::uint64_t m_IDCounter = 0;
};

}  // namespace ESXI_Vaduderez
