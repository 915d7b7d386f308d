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

/// The adapter's objects in the list, in order.
template <class Object>
std::vector<const Object*> ShareOf(const std::vector<Object>& list, std::int32_t adapter_number)
{
    std::vector<const Object*> share;
    for (const Object& object : list) {
        if (object.m_AdapterNumber == adapter_number) share.push_back(&object);
    }
    return share;
}

// What tells a new object from one that was there before, for the database.
std::string_view KeyOf(const CVizirAzidodaZeviArray& array) { return array.m_Location; }
std::string_view KeyOf(const CVizirAzidodaZeviLogicalDrive& drive) { return drive.m_Location; }
std::string_view KeyOf(const CVizirAzidodaZeviPhysicalDrive& drive) { return drive.m_UniqueVolumeID; }

/// The objects of `list` whose key none of `others` has.
template <class Object>
std::vector<const Object*> Unmatched(const std::vector<const Object*>& list, const std::vector<const Object*>& others)
{
    std::unordered_set<std::string_view> keys;
    for (const Object* other : others) keys.insert(KeyOf(*other));

    std::vector<const Object*> unmatched;
    for (const Object* object : list) {
        if (!keys.contains(KeyOf(*object))) unmatched.push_back(object);
    }
    return unmatched;
}

template <class Object>
auto ExtractNewInTopology(const std::vector<const Object*>& old, const std::vector<const Object*>& fresh)
{
    return Unmatched(fresh, old);
}

template <class Object>
auto ExtractRemovedFromTopology(const std::vector<const Object*>& old, const std::vector<const Object*>& fresh)
{
    return Unmatched(old, fresh);
}

template <class Object>
void TellDatabase(const Adapter& adapter, const std::vector<Object>& list, const std::vector<Object>& fresh)
{
    const std::vector<const Object*> old = ShareOf(list, adapter.m_AdapterNumber);
    const std::vector<const Object*> found = ShareOf(fresh, adapter.m_AdapterNumber);
    for (const Object* object : ExtractNewInTopology(old, found)) DatabaseHooks::InsertObjectToDatabase(*object, false);
    for (const Object* object : ExtractRemovedFromTopology(old, found))
        DatabaseHooks::DeleteObjectFromDatabase(*object);
    for (const Object& object : fresh) DatabaseHooks::UpdateObjectInDatabase(object);
    if (std::is_same_v<Object, CVizirAzidodaZeviPhysicalDrive>) {
        DatabaseHooks::InsertAdapterPdToLdAssociationsToDb(adapter);
    }
    DatabaseHooks::UpdateObjectInDatabase(adapter);
}

// A merge comes in two steps. The first does all that can fail and leaves the model's lists as they are, though the
// change counters rise: it tells the database and makes room for each of the model's new lists in `next`. The second
// cannot fail: it moves the objects into `next` and swaps it in. So a model that cannot take the fresh objects keeps
// its own, whole.

/// An adapter keeps its place in the list. One that the model does not have is not added.
void Prepare(ObjectModel& model, const Adapter& adapter, std::vector<Adapter>& next, const std::vector<Adapter>& list,
             std::vector<Adapter>& fresh)
{
    next.reserve(list.size());
    fresh.front().m_ParentIDs = {model.m_Plugin.m_ID};
    if (FindIf(list, [&](const Adapter& each) { return each.m_AdapterNumber == adapter.m_AdapterNumber; })) {
        DatabaseHooks::UpdateObjectInDatabase(fresh.front());
    }
}

/// Every other kind: the adapter's old objects go, and the fresh ones join the end of the list.
template <class Object>
void Prepare(ObjectModel& model, const Adapter& adapter, std::vector<Object>& next, const std::vector<Object>& list,
             const std::vector<Object>& fresh)
{
    const auto others = std::ranges::count_if(
        list, [&](const Object& object) { return object.m_AdapterNumber != adapter.m_AdapterNumber; });
    next.reserve(static_cast<std::size_t>(others) + fresh.size());
    if constexpr (requires { KeyOf(fresh.front()); }) {
        const bool length_differs = list.size() != fresh.size();
        if (length_differs) ++model.m_Plugin.m_ChangeCounter;
        if (length_differs || !fresh.empty()) TellDatabase(adapter, list, fresh);
    }
}

template <class Object>
void Commit(std::int32_t adapter_number, std::vector<Object>& next, std::vector<Object>& list,
            std::vector<Object>& fresh) noexcept
{
    static_assert(std::is_nothrow_move_constructible_v<Object>);
    for (Object& object : list) {
        if (object.m_AdapterNumber != adapter_number) {
            next.push_back(std::move(object));
        } else if constexpr (std::is_same_v<Object, Adapter>) {
            next.push_back(std::move(fresh.front()));
        }
    }
    if constexpr (!std::is_same_v<Object, Adapter>) std::ranges::move(fresh, std::back_inserter(next));
    list.swap(next);
}

void MergeEachAdapter(ObjectModel& model, Topology fresh)
{
    while (!fresh.m_Adapters.empty()) {
        const std::int32_t number = fresh.m_Adapters.front().m_AdapterNumber;
        Topology share;
        forEach([&](auto& to, auto& from) { to = ExtractShare(from, number); }, share, fresh);
        SetAdapterTopology(model, std::move(share));
    }
    model.IDToObjects();  // The callers release the lock themselves: no request may find the old indexes after it.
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

    const std::int32_t number = adapter.m_AdapterNumber;
    ++model.m_Plugin.m_ChangeCounter;
    forEachObject([](PI::CObject& object) { ++object.m_ChangeCounter; }, fresh);

    Topology next;
    forEach([&](auto& room, auto& list, auto& found) { Prepare(model, adapter, room, list, found); }, next, model,
            fresh);
    std::vector<ObjectID> children;
    children.reserve(model.m_Adapters.size());
    for (const Adapter& each : model.m_Adapters) children.push_back(each.m_ID);
    if (auto* kept = FindIf(model.m_Adapters, [&](const Adapter& each) { return each.m_AdapterNumber == number; })) {
        children[static_cast<std::size_t>(kept - model.m_Adapters.data())] = adapter.m_ID;
    }

    forEach([&](auto& room, auto& list, auto& found) { Commit(number, room, list, found); }, next, model, fresh);
    model.m_Plugin.m_ChildIDs.swap(children);
}

PI::_ERROR_CODE UpdateAdapterTopology(PluginState& state, std::int32_t adapter_number, ScanKind kind)
{
    const TracedCall call("ENTER UpdateAdapterTopology ()", "LEAVE UpdateAdapterTopology ()");
    const Adapter* adapter = state.FindAdapter(adapter_number);
    if (!adapter) return PI::ERR_GENERAL;  // Without one there is no controller to read, and nothing to merge into.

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

/// Returns nothing: the merges cannot fail, so every adapter's result would be success.
void SetTopology(PluginState& state, Topology fresh)
{
    const auto lock = TracedLock(state.m_DataLock, "Before m_DataLock.Enter (sg)", "After m_DataLock.Enter (sg)");
    MergeEachAdapter(state, std::move(fresh));
}

PI::_ERROR_CODE UpdateTopology(PluginState& state, ScanKind kind)
{
    std::unique_lock<std::mutex> lock;  // Outlives the call's trace: the LEAVE line is written under the lock.
    const TracedCall call("ENTER UpdateTopology ()", "LEAVE UpdateTopology ()");
    lock = TracedLock(state.m_DataLock, "Before m_DataLock.Enter (INFINITE)", "After m_DataLock.Enter (INFINITE)",
                      VEK::kTracePluginFunction);
    Topology fresh;
    const PI::_ERROR_CODE result = ScanTopology(state, fresh, kind);
    if (result == PI::ERR_SUCCESS) MergeEachAdapter(state, std::move(fresh));
    return result;
}

}  // namespace ESXI_Vaduderez
