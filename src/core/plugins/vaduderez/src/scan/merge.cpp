#include "scan/merge.h"

#include <algorithm>
#include <iterator>
#include <string_view>
#include <unordered_set>

#include "export/database_hooks.h"
#include "storagecore/cda.h"
#include "trace.h"

namespace ESXI_Vaduderez {
namespace {

using Adapter = CVizirAzidodaZeviAdapter;

/// Takes the adapter's objects out of the list. Both parts keep their order.
template <class Object>
std::vector<Object> ExtractShare(std::vector<Object>& list, std::int32_t adapter_number)
{
    const auto belongs = [&](const Object& object) { return object.m_AdapterNumber == adapter_number; };
    std::vector<Object> share;
    share.reserve(std::ranges::count_if(list, belongs));
    for (Object& object : list) {
        if (belongs(object)) share.push_back(std::move(object));
    }
    std::erase_if(list, belongs);  // A move leaves the adapter number behind.
    return share;
}

// What tells a new object from one that was there before, for the database.
std::string_view KeyOf(const CVizirAzidodaZeviArray& array) { return array.m_Location; }
std::string_view KeyOf(const CVizirAzidodaZeviLogicalDrive& drive) { return drive.m_Location; }
std::string_view KeyOf(const CVizirAzidodaZeviPhysicalDrive& drive) { return drive.m_UniqueVolumeID; }

/// The objects of `list` whose key none of `others` has.
template <class Object>
std::vector<const Object*> Unmatched(const std::vector<Object>& list, const std::vector<Object>& others)
{
    std::unordered_set<std::string_view> keys;
    for (const Object& other : others) keys.insert(KeyOf(other));

    std::vector<const Object*> unmatched;
    for (const Object& object : list) {
        if (!keys.contains(KeyOf(object))) unmatched.push_back(&object);
    }
    return unmatched;
}

template <class Object>
auto ExtractNewInTopology(const std::vector<Object>& old, const std::vector<Object>& fresh)
{
    return Unmatched(fresh, old);
}

template <class Object>
auto ExtractRemovedFromTopology(const std::vector<Object>& old, const std::vector<Object>& fresh)
{
    return Unmatched(old, fresh);
}

template <class Object>
void TellDatabase(const Adapter& adapter, const std::vector<Object>& old, const std::vector<Object>& fresh)
{
    for (const Object* object : ExtractNewInTopology(old, fresh)) DatabaseHooks::InsertObjectToDatabase(*object, false);
    for (const Object* object : ExtractRemovedFromTopology(old, fresh))
        DatabaseHooks::DeleteObjectFromDatabase(*object);
    for (const Object& object : fresh) DatabaseHooks::UpdateObjectInDatabase(object);
    if (std::is_same_v<Object, CVizirAzidodaZeviPhysicalDrive>) {
        DatabaseHooks::InsertAdapterPdToLdAssociationsToDb(adapter);
    }
    DatabaseHooks::UpdateObjectInDatabase(adapter);
}

/// An adapter keeps its place in the list. One that the model does not have is not added.
void Update(ObjectModel& model, const Adapter& adapter, std::vector<Adapter>& list, std::vector<Adapter>&)
{
    if (auto* old =
            FindIf(list, [&](const Adapter& each) { return each.m_AdapterNumber == adapter.m_AdapterNumber; })) {
        *old = adapter;
        old->m_ParentIDs = {model.m_Plugin.m_ID};
        DatabaseHooks::UpdateObjectInDatabase(*old);
    }
    model.m_Plugin.m_ChildIDs.clear();
    for (const Adapter& each : list) model.m_Plugin.m_ChildIDs.push_back(each.m_ID);
}

/// Every other kind: the adapter's old objects go, and the fresh ones join the end of the list.
template <class Object>
void Update(ObjectModel& model, const Adapter& adapter, std::vector<Object>& list, std::vector<Object>& fresh)
{
    const bool length_differs = list.size() != fresh.size();
    const std::vector<Object> old = ExtractShare(list, adapter.m_AdapterNumber);
    if constexpr (requires { KeyOf(fresh.front()); }) {
        if (length_differs) ++model.m_Plugin.m_ChangeCounter;
        if (length_differs || !fresh.empty()) TellDatabase(adapter, old, fresh);
    }
    std::ranges::move(fresh, std::back_inserter(list));
}

void MergeEachAdapter(ObjectModel& model, Topology fresh)
{
    while (!fresh.m_Adapters.empty()) {
        const std::int32_t number = fresh.m_Adapters.front().m_AdapterNumber;
        Topology share;
        forEach([&](auto& to, auto& from) { to = ExtractShare(from, number); }, share, fresh);
        SetAdapterTopology(model, std::move(share));
    }
    model.IDToObjects();
}

}  // namespace

void SetAdapterTopology(ObjectModel& model, Topology fresh)
{
    const Adapter& adapter = fresh.m_Adapters.at(0);
    const TracedCall call(
        "ENTER SetAdapterTopology for %s adapter, %d ports, %d enclosures, %d physicalDrives, %d logicalDrives , %d "
        "bbus",
        "LEAVE SetAdapterTopology ret = %d", adapter.m_Name, fresh.m_Ports.size(), fresh.m_Enclosures.size(),
        fresh.m_PhysicalDrives.size(), fresh.m_LogicalDrives.size(), fresh.m_BBUs.size());

    ++model.m_Plugin.m_ChangeCounter;
    forEachObject([](PI::CObject& object) { ++object.m_ChangeCounter; }, fresh);
    forEach([&](auto& list, auto& found) { Update(model, adapter, list, found); }, model, fresh);
}

PI::_ERROR_CODE UpdateAdapterTopology(PluginState& state, std::int32_t adapter_number, ScanKind kind)
{
    const TracedCall call("ENTER UpdateAdapterTopology ()", "LEAVE UpdateAdapterTopology ()");
    const Adapter* adapter = state.FindAdapter(adapter_number);
    if (!adapter) return PI::ERR_GENERAL;

    // A controller that no longer answers is scanned all the same, and shows what can still be read.
    SA_ReInitializeCDA(adapter->m_CDA);
    Topology fresh;
    const PI::_ERROR_CODE result = ScanAdapterTopology(state, adapter->m_CDA, fresh, kind);
    if (result == PI::ERR_SUCCESS) {
        SetAdapterTopology(state, std::move(fresh));
    } else {
        TraceCall(
            "LEAVE UpdateAdapterTopology without SetAdapterTopology() because ScanAdapterTopology() returns -> %d")
            << result;
    }
    return result;
}

void SetTopology(PluginState& state, Topology fresh)
{
    const auto lock = TracedLock(state.m_DataLock, "Before m_DataLock.Enter (sg)", "After m_DataLock.Enter (sg)");
    MergeEachAdapter(state, std::move(fresh));
}

PI::_ERROR_CODE UpdateTopology(PluginState& state, ScanKind kind)
{
    const TracedCall call("ENTER UpdateTopology ()", "LEAVE UpdateTopology ()");
    const auto lock = TracedLock(state.m_DataLock, "Before m_DataLock.Enter (INFINITE)",
                                 "After m_DataLock.Enter (INFINITE)", VEK::kTracePluginFunction);
    Topology fresh;
    const PI::_ERROR_CODE result = ScanTopology(state, fresh, kind);
    if (result == PI::ERR_SUCCESS) MergeEachAdapter(state, std::move(fresh));
    return result;
}

}  // namespace ESXI_Vaduderez
