#pragma once

#include <mutex>
#include <vector>

#include "events/queues.h"
#include "model/object_model.h"
#include "pi/adapter_id.h"
#include "settings.h"

namespace ESXI_Vaduderez {

/// What the scans, the services, the worker and the exports share.
struct PluginState : ObjectModel, EventQueues {
    /// Guards the model and the members below. Only the worker changes the model's lists while it runs, so it alone
    /// may read their identities, names and activities without this lock.
    std::mutex m_DataLock;

    Settings m_Settings;
    std::vector<PCDA> m_CDAHandles;            ///< One for each usable controller, in the order of discovery.
    std::vector<PI::CAdapterID> m_AdapterIDs;  ///< As the host handed them over.
};

}  // namespace ESXI_Vaduderez
