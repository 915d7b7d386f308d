#include "events/pass.h"

#include <algorithm>
#include <new>
#include <optional>
#include <utility>

#include "result.h"
#include "scan/merge.h"
#include "scan/topology_scan.h"
#include "trace.h"

namespace ESXI_Vaduderez {
namespace {

/// What the rescan of a controller is given when no adapter has it: the topology update then finds none.
constexpr std::int32_t kNoAdapterNumber = -1;

void AddUnique(RescanList& list, PCDA cda)
{
    if (std::ranges::find(list, cda) == list.end()) list.push_back(cda);
}

void MarkSourcesOfPrivateEvents(PluginState& state, RescanList& rescans)
{
    // An operation wakes the worker before it commits. Its lock tells when it is done and its events can be read.
    const std::lock_guard lock(state.m_DataLock);
    state.m_ChangeAwaitsPass = false;
    for (const PI::CEvent& event : state.TakePrivateEvents()) {
        for (const auto& adapter : state.m_Adapters) {
            if (adapter.m_ID == event.m_SourceID) AddUnique(rescans, adapter.m_CDA);
        }
    }
}

/// Nothing when memory ran short. The records then wait where they were, in the sinks' lists or in the backlog, and the
/// pass goes on without them: its rescans, busy flags and callback do not wait for memory that the events need.
std::optional<std::vector<PI::CEvent>> CollectControllerEvents(const Topology& model, Backlog& backlog)
{
    try {
        DrainControllers(model, backlog.records);
        if (!backlog.records.empty()) TraceData("Worker() there are %d EVENTs pending!") << backlog.records.size();

        // Every controller with records is marked before any conversion, which may fail.
        for (const PendingRecords& pending : backlog.records) {
            if (!pending.ordinary.empty() || !pending.serial.empty()) AddUnique(backlog.rescans, pending.cda);
        }
        std::vector<PI::CEvent> events;
        for (const PendingRecords& pending : backlog.records) {
            for (const EventRecords* records : {&pending.ordinary, &pending.serial}) {
                if (!records->empty()) AddEvt(model, pending.cda, *records, events);
            }
        }
        return events;
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}

/// Their progress changes without an event.
void MarkControllersAtWork(const Topology& model, RescanList& rescans)
{
    for (const auto& drive : model.m_LogicalDrives) {
        if (drive.m_Activity != PI::VAL_IDLE) AddUnique(rescans, drive.m_CDA);
    }
}

PI::_ERROR_CODE RescanController(PluginState& state, PCDA cda)
{
    const auto* adapter = state.FindAdapter(cda);
    // It reads the controller as every request until now has found it.
    if (adapter) state.BeginRescan(adapter->m_ID);
    const std::int32_t number = adapter ? adapter->m_AdapterNumber : kNoAdapterNumber;
    const std::size_t posted = state.CountPrivateEvents();
    const PI::_ERROR_CODE result = ResultOf([&] { return UpdateAdapterTopology(state, number, ScanKind::kRescan); });
    // Its retry finds the same changes of state again. Their wake-up would only have the worker fail it once more.
    if (result == PI::ERR_MEMORY_ERROR) state.TakeBackPrivateEvents(posted);
    WakeForPrivateEvents(state);
    return result;
}

/// A rescan that an earlier pass owed and that comes now owes the host a callback: nothing else tells it what it shows.
void Rescan(PluginState& state, Backlog& backlog, std::size_t owed)
{
    RescanList& rescans = backlog.rescans;
    // A controller whose rescan fails keeps its old objects, and does not hold up the others. One whose rescan ran out
    // of memory stays marked, since nothing else may ever ask for its rescan again. Its failure wakes nobody, so the
    // next pass comes with the period or the host.
    auto kept = rescans.begin();
    for (auto each = rescans.begin(); each != rescans.end(); ++each) {
        const bool was_owed = each - rescans.begin() < static_cast<std::ptrdiff_t>(owed);
        const PI::_ERROR_CODE result = RescanController(state, *each);
        if (result == PI::ERR_MEMORY_ERROR) {
            *kept++ = *each;
        } else if (was_owed && result == PI::ERR_SUCCESS) {
            backlog.owes_callback = true;
        }
    }
    rescans.erase(kept, rescans.end());
    // Even without a rescan: an index that ran out of memory on the way is whole again after the next pass.
    state.IDToObjects();
}

/// The host gets the events all together, once. Until then the records wait, and the next pass converts them again.
/// True when events were published.
bool Publish(PluginState& state, std::vector<PI::CEvent>& events, std::vector<PendingRecords>& records)
{
    const bool any = !events.empty();
    if (any) {
        try {
            state.PublishEvents(events);
        } catch (const std::bad_alloc&) {
            return false;
        }
    }
    for (PendingRecords& pending : records) {
        pending.ordinary = EventRecords();
        pending.serial = EventRecords();
    }
    return any;
}

/// False when a change came after the drain: the model may not show it, so the next pass has to end it.
bool FinishChanges(PluginState& state)
{
    if (state.m_ChangeAwaitsPass) {
        state.m_PrivateEvent.Set();  // The change's own wake-up is lost if it came before the worker's start.
        return false;
    }
    TraceCall("Worker() - whatever was started is now finished, unlock the object and wakeup all clients");
    state.UnlockObjects();
    return true;
}

}  // namespace

bool RunPass(PluginState& state, bool woken_by_private_event, Backlog& backlog)
{
    std::size_t owed = backlog.rescans.size();         // Marking adds behind them.
    backlog.rescans.reserve(state.m_Adapters.size());  // Marking a controller then cannot fail.
    // Taken after the wake-up's lines, since they wait for the data lock. The taking itself writes no line.
    if (woken_by_private_event) MarkSourcesOfPrivateEvents(state, backlog.rescans);
    std::optional<std::vector<PI::CEvent>> events = CollectControllerEvents(state, backlog);
    // A pass that could not collect them finished its changes without them: the rescans that their records call for
    // owe the host a callback.
    if (events && std::exchange(backlog.undrained, false)) owed = backlog.rescans.size();
    if (!events) backlog.undrained = true;
    MarkControllersAtWork(state, backlog.rescans);

    auto lock = TracedLock(state.m_DataLock, "Before m_DataLock.Wait(INFINITE)", "After m_DataLock.Wait(INFINITE)");
    Rescan(state, backlog, owed);
    const bool published = events && Publish(state, *events, backlog.records);

    const bool finished = (woken_by_private_event || published) && FinishChanges(state);
    TraceLock("Before m_DataLock.Release ()");
    lock.unlock();
    TraceLock("After m_DataLock.Release ()");
    const bool owed_callback = std::exchange(backlog.owes_callback, false);
    return finished || published || owed_callback;
}

}  // namespace ESXI_Vaduderez
