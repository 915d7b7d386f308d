// Carries the controllers' event records to the host's events.
#pragma once

#include <string>
#include <vector>

#include "kestplugin/plugin_api.h"
#include "model/topology.h"
#include "storagecore/events.h"

namespace ESXI_Vaduderez {

using EventRecords = std::vector<_ControllerEvent>;

/// What one controller has reported since the last pass, in the order of arrival.
struct PendingRecords {
    PCDA cda = nullptr;
    EventRecords ordinary;
    EventRecords serial;
};

// Sinks for the storage core's event queue. They copy the record, which may be null, for the worker's next pass.

/// Also sets the VEK::CEvent that `context` points to, if there is one and a record.
PLUGIN_API void EventHandler(PCDA cda, const _ControllerEvent* record, void* context);
PLUGIN_API void EventHandlerSerial(PCDA cda, const _ControllerEvent* record, void* context);

// These two run on the worker's thread without the data lock. They read only what a rescan alone changes.

/// Empties every controller's event log, or takes the first part of a very long one, into `taken`: behind what it
/// holds, and with what the sinks received, in one entry for each adapter. A failure leaves the records where they
/// were.
void DrainControllers(const Topology& model, std::vector<PendingRecords>& taken);

/// Appends the host's events for one controller's records. A record without such an event is skipped.
void AddEvt(const Topology& model, PCDA cda, const EventRecords& records, std::vector<PI::CEvent>& events);

/// Whether both texts are of the form "connector:box:bay" and have the same three numbers, digit by digit.
bool CompareLocationString(const std::string& first, const std::string& second);

}  // namespace ESXI_Vaduderez
