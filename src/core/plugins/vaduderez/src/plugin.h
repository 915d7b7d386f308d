#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "controllers.h"
#include "database/database.h"
#include "events/worker.h"
#include "export/database_hooks.h"
#include "export/database_records.h"
#include "kestplugin/plugin_api.h"
#include "plugin_state.h"

namespace ESXI_Vaduderez {

/// The object that createIf makes. It decodes the host's commands and carries the plug-in through its life; the work
/// is done in scan/, services/, events/ and export/.
class IPLUGINAPI_IMPL : public IPLUGINAPI, public DatabaseHooks, public DatabaseRecords {
public:
    IPLUGINAPI_IMPL();
    PI::_ERROR_CODE Execute(PI::_COMMAND command, ObjectID object_id, void* data, std::string& text) override;
    virtual ~IPLUGINAPI_IMPL();

    PluginState m_State;

private:
    /// Finds and scans the controllers, unless that is done, and appends one identifier for each adapter.
    PI::_ERROR_CODE Initialize(std::vector<PI::CAdapterID>& adapters);
    /// Takes the host's identifiers and starts the worker.
    PI::_ERROR_CODE SetAdapterIDs(const std::vector<PI::CAdapterID>& adapters);
    /// Lets the worker finish its pass, and releases the controllers.
    PI::_ERROR_CODE DeInitialize();

    PI::_ERROR_CODE Dispatch(PI::_COMMAND command, ObjectID object_id, void* data, std::string& text);
    PI::_ERROR_CODE ExportJSON(std::string& text);
    void OpenControllers();
    void CloseControllers();

    std::shared_ptr<Database> m_Database = getDatabasePointer();

    /// Lets one INITIALIZE or DEINITIALIZE run at a time. It comes before every other lock.
    std::mutex m_LifecycleLock;
    std::optional<Controllers> m_Controllers;  ///< Guarded by m_LifecycleLock.

    Worker m_Worker;
    bool m_WorkerMayStart = false;  ///< Guarded by the data lock.

    std::mutex m_JSONLock;
    std::string m_JSON;  ///< The document built last.
};

}  // namespace ESXI_Vaduderez
