#include "events/collection.h"

#include <algorithm>
#include <boost/algorithm/string/trim.hpp>
#include <boost/regex.hpp>
#include <iostream>
#include <limits>
#include <map>
#include <mutex>
#include <new>
#include <utility>

#include "events/conversion.h"
#include "events/queues.h"
#include "syscore/memory.h"
#include "trace.h"
#include "unconfirmed_values.h"

namespace ESXI_Vaduderez {
namespace {

constexpr std::uint8_t kNoFilter = 0;

/// Guards the two maps, which all plug-in objects of the process share. It is never held with the data lock.
std::mutex eventMTX;
std::map<PCDA, EventRecords> g_VADU_Events_map;
std::map<PCDA, EventRecords> g_SL_VADU_Events_map;

const boost::regex locationRegex(R"([A-Z]*(\d+):(\d+):(\d+))");

/// False when the log has no further record. The list has room for the record before the controller hands it over.
bool FetchRecord(PCDA cda, bool serial_log, EventRecords& records)
{
    if (records.size() == records.capacity()) records.reserve(std::max<std::size_t>(8, 2 * records.capacity()));
    const syscore::Owned<_ControllerEvent> record(SA_GetNextControllerEvent(cda, kNoFilter, serial_log));
    if (record) records.push_back(*record);
    return record != nullptr;
}

/// The entry of `taken` that holds the controller's records. It is added when missing.
PendingRecords& EntryFor(std::vector<PendingRecords>& taken, PCDA cda)
{
    auto* entry = FindIf(taken, [cda](const PendingRecords& each) { return each.cda == cda; });
    return entry ? *entry : taken.emplace_back(PendingRecords{.cda = cda});
}

/// Appends what the sinks received for a controller, and forgets the controller: another may come to its address. The
/// list has room for the records.
void Take(std::map<PCDA, EventRecords>& received, PCDA cda, EventRecords& records)
{
    const auto entry = received.extract(cda);
    if (entry) records.insert(records.end(), entry.mapped().begin(), entry.mapped().end());
}

std::size_t CountOf(const std::map<PCDA, EventRecords>& received, PCDA cda)
{
    const auto entry = received.find(cda);
    return entry == received.end() ? 0 : entry->second.size();
}

/// Into the lists of the sinks, behind what they received.
void Drain(const CVizirAzidodaZeviAdapter& adapter)
{
    EventRecords& ordinary = g_VADU_Events_map[adapter.m_CDA];
    EventRecords& serial = g_SL_VADU_Events_map[adapter.m_CDA];
    for (std::size_t fetched = 0; fetched < kMostEventsPerPass; ++fetched) {
        if (FetchRecord(adapter.m_CDA, false, ordinary)) continue;
        if (!FetchRecord(adapter.m_CDA, true, serial)) break;
        std::cout << "Controller only had a serial log event: " << MessageOf(serial.back()) << std::endl;
    }
    TraceData("Worker() adapter %s check for events results are %d events and %d serial events")
        << adapter.m_Name << ordinary.size() << serial.size();
}

/// The controller tells of an imminent failure by location only. The host also gets an event from the drive itself.
void AddSmartEvent(const Topology& model, PCDA cda, const std::string& adapter_name, const std::string& message,
                   std::vector<PI::CEvent>& events)
{
    const auto value = [&](const char* keyword) { return boost::trim_copy(FindStringValueAfter(keyword, message, 1)); };
    const std::string location = value("Port") + ":" + value("Box") + ":" + value("Bay");
    const auto* drive = FindIf(model.m_PhysicalDrives, [&](const auto& each) {
        return each.m_CDA == cda && CompareLocationString(location, each.m_LocationText);
    });
    if (!drive) {
        Trace("Cannot find drive for location \"%s\" to generate additional smart event") << location;
        return;
    }
    events.push_back(MakeEvent(*drive, adapter_name, PI::EVT_SMART_ERROR, PI::SEVERITY_WARNING));
    events.back().SetPlaceHolder2(std::to_string(drive->m_Number));
}

void AddRecord(const Topology& model, PCDA cda, const ModelObject& source, bool lacks_encryption,
               const _ControllerEvent& record, std::vector<PI::CEvent>& events)
{
    TraceRecord(record);
    PI::CEvent event = MakeEvent(source, source.m_Name);
    if (!ConvertVaduEvtDetailToPIEvt(record, event) ||
        (lacks_encryption && event.m_EventID == PI::EVT_VADUDEREZ_CONTROLLER_ENCRYPTION_HARDWARE_FAILED)) {
        Trace("Event add was skipped");
        return;
    }
    events.push_back(event);
    if (event.m_EventID == PI::EVT_VADUDEREZ_DRIVE_PREDICTIVE_FAILURE_SMART) {
        AddSmartEvent(model, cda, source.m_Name, MessageOf(record), events);
    }
}

}  // namespace

void EventHandler(PCDA cda, const _ControllerEvent* record, void* context)
{
    TraceCall("ENTER EventHandler()");
    const std::lock_guard lock(eventMTX);
    EventRecords& records = g_VADU_Events_map[cda];
    if (!record) return;
    records.push_back(*record);
    if (context) static_cast<VEK::CEvent*>(context)->Set();
}

void EventHandlerSerial(PCDA cda, const _ControllerEvent* record, void*)
{
    TraceCall("ENTER EventHandlerSerial()");
    const std::lock_guard lock(eventMTX);
    EventRecords& records = g_SL_VADU_Events_map[cda];
    if (record) records.push_back(*record);
}

void DrainControllers(const Topology& model, std::vector<PendingRecords>& taken)
{
    const std::lock_guard lock(eventMTX);
    TraceData("Worker() check for events");
    for (const auto& adapter : model.m_Adapters) Drain(adapter);

    // The records leave the maps only all together, so that a pass that fails before keeps them for the next.
    taken.reserve(model.m_Adapters.size());
    for (const auto& adapter : model.m_Adapters) {
        PendingRecords& entry = EntryFor(taken, adapter.m_CDA);
        entry.ordinary.reserve(entry.ordinary.size() + CountOf(g_VADU_Events_map, adapter.m_CDA));
        entry.serial.reserve(entry.serial.size() + CountOf(g_SL_VADU_Events_map, adapter.m_CDA));
    }
    for (const auto& adapter : model.m_Adapters) {
        PendingRecords& entry = EntryFor(taken, adapter.m_CDA);
        Take(g_VADU_Events_map, adapter.m_CDA, entry.ordinary);
        Take(g_SL_VADU_Events_map, adapter.m_CDA, entry.serial);
    }
}

void AddEvt(const Topology& model, PCDA cda, const EventRecords& records, std::vector<PI::CEvent>& events)
{
    const TracedCall call("ENTER AddEvt", "LEAVE AddEvt");
    const auto* adapter = FindIf(model.m_Adapters, [cda](const auto& each) { return each.m_CDA == cda; });
    if (!adapter) Trace("Adapter ID not found for cda: %d") << cda;

    ModelObject nobody;
    nobody.m_ID = std::numeric_limits<ObjectID>::max();
    const ModelObject& source = adapter ? static_cast<const ModelObject&>(*adapter) : nobody;
    const bool lacks_encryption = adapter && adapter->m_SubDeviceID == unconfirmed::kSubsystemIDWithoutEncryption;

    for (const _ControllerEvent& record : records) {
        // The records wait for another pass only when memory ran short: one that fails otherwise would fail them all.
        try {
            AddRecord(model, cda, source, lacks_encryption, record, events);
        } catch (const std::bad_alloc&) {
            throw;
        } catch (const std::exception& error) {
            Trace("Unexpected exception: %s") << error.what();
            Trace("Event add was skipped");
        }
    }
}

bool CompareLocationString(const std::string& first, const std::string& second)
{
    boost::cmatch one, other;
    return boost::regex_match(first.c_str(), one, locationRegex) &&
           boost::regex_match(second.c_str(), other, locationRegex) &&
           std::equal(one.begin() + 1, one.end(), other.begin() + 1);
}

}  // namespace ESXI_Vaduderez
