#include "model/object_model.h"

#include <algorithm>

#include "text.h"

namespace ESXI_Vaduderez {
namespace {

constexpr ObjectID kIDPrefix = ObjectID{CVizirAzidodaZeviPlugin::kPluginID} << 48;

/// A merge leaves the fresh objects behind a run that is still in order, so only they need sorting.
template <class Object>
void SortByID(std::vector<Object>& list)
{
    const auto fresh = std::ranges::is_sorted_until(list, {}, &Object::m_ID);
    std::ranges::sort(fresh, list.end(), {}, &Object::m_ID);
    std::ranges::inplace_merge(list, fresh, {}, &Object::m_ID);
}

}  // namespace

std::string CVizirAzidodaZeviPlugin::Location() { return Format("Plugin:ID=%d", kPluginID); }

ObjectID ObjectModel::NewID() { return kIDPrefix | m_IDCounter++; }

void ObjectModel::IDToObjects()
{
    // Sorting cannot fail, so every list is in order though the index runs out of memory.
    forEach([](auto& list) { SortByID(list); }, *this);
    m_ObjectIndex.clear();
    forEach(
        [this](auto& list) {
            for (std::size_t i = 0; i < list.size(); ++i) m_ObjectIndex[list[i].m_ID] = {list[i].m_ObjectType, i};
        },
        *this);
}

void ObjectModel::Clear()
{
    m_ObjectIndex.clear();
    static_cast<Topology&>(*this) = {};
    m_Plugin = {};
}

void ObjectModel::LockObjects(std::int32_t adapter, std::int32_t port, std::int32_t device, std::int32_t logical_drive)
{
    const auto mark = [adapter](auto& list, auto&& selects) {
        auto* object = FindIf(list, [&](const auto& each) { return each.m_AdapterNumber == adapter && selects(each); });
        if (object) object->m_Locked = true;
    };
    const auto on_port = [port](const auto& each) { return static_cast<std::int32_t>(each.m_ConnectorIndex) == port; };

    if (adapter < 0) {
        MarkAll(true);
    } else if (port == kAny && logical_drive == kAny) {
        mark(m_Adapters, [](const auto&) { return true; });
    } else if (port == kAny) {
        mark(m_LogicalDrives, [&](const auto& drive) { return drive.m_Number == logical_drive; });
    } else if (device == kAny) {
        mark(m_Ports, on_port);
    } else {
        mark(m_PhysicalDrives, [&](const auto& drive) { return on_port(drive) && drive.m_Number == device; });
    }
}

void ObjectModel::UnlockObjects() { MarkAll(false); }

void ObjectModel::MarkAll(bool busy)
{
    m_Plugin.m_Locked = busy;
    forEachObject([busy](PI::CObject& object) { object.m_Locked = busy; }, *this);
}

const CVizirAzidodaZeviAdapter* ObjectModel::FindAdapter(std::int32_t adapter_number) const
{
    return FindIf(m_Adapters, [&](const auto& adapter) { return adapter.m_AdapterNumber == adapter_number; });
}

const CVizirAzidodaZeviAdapter* ObjectModel::FindAdapter(PCDA cda) const
{
    return FindIf(m_Adapters, [&](const auto& adapter) { return adapter.m_CDA == cda; });
}

}  // namespace ESXI_Vaduderez
