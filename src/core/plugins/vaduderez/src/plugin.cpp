#include "plugin.h"

#include "export/json.h"
#include "export/topology.h"
#include "result.h"
#include "services/dispatcher.h"
#include "services/handlers.h"
#include "trace.h"

namespace ESXI_Vaduderez {
namespace {

constexpr std::int32_t kPluginKind = 2;

/// Serves a command whose data pointer points to a `Data`.
template <class Data, class Serve>
PI::_ERROR_CODE With(void* data, Serve&& serve)
{
    return data ? serve(*static_cast<Data*>(data)) : PI::ERR_INVALID_PARAMETER;
}

/// Serves a command that fills a list. The host never receives a part of one.
template <class Element, class Serve>
PI::_ERROR_CODE Fill(void* data, Serve&& serve)
{
    return With<std::vector<Element>>(data, [&](auto& list) {
        const PI::_ERROR_CODE result = ResultOf([&] { return serve(list); });
        if (result != PI::ERR_SUCCESS) list.clear();
        return result;
    });
}

}  // namespace

IPLUGINAPI_IMPL::IPLUGINAPI_IMPL()
    : DatabaseRecords(m_State), m_Worker(m_State, [this] {
          if (m_ChangeNotification) m_ChangeNotification(this);
      })
{
    m_PluginKind = kPluginKind;
}

IPLUGINAPI_IMPL::~IPLUGINAPI_IMPL()
{
    const TracedCall call("~IPLUGINAPI_IMPL ENTER", "~IPLUGINAPI_IMPL LEVAE");
    if (m_Controllers) ResultOf([this] { return DeInitialize(); });
}

PI::_ERROR_CODE IPLUGINAPI_IMPL::Execute(PI::_COMMAND command, ObjectID object_id, void* data, std::string& text)
{
    return ResultOf([&] { return Dispatch(command, object_id, data, text); });
}

PI::_ERROR_CODE IPLUGINAPI_IMPL::Dispatch(PI::_COMMAND command, ObjectID id, void* data, std::string& text)
{
    using namespace PI;
    PluginState& state = m_State;
    switch (command) {
        case INITIALIZE: return Fill<CAdapterID>(data, [&](auto& adapters) { return Initialize(adapters); });
        case SET_ADAPTER_IDS:
            return With<const std::vector<CAdapterID>>(data, [&](auto& adapters) { return SetAdapterIDs(adapters); });
        case DEINITIALIZE: return DeInitialize();
        case GET_TOPOLOGY: return Fill<CObject>(data, [&](auto& objects) { return GetTopology(state, objects); });
        case GET_PROPERTIES:
            return Fill<CProperty>(data, [&](auto& properties) { return GetProperties(state, id, properties); });
        case GET_PROPERTY:
            return With<CProperty>(data, [&](auto& property) { return GetProperty(state, id, property); });
        case SET_PROPERTY:
            return With<const CProperty>(data, [&](auto& property) { return SetProperty(state, id, property); });
        case GET_OPERATIONS:
            return Fill<COperation>(data, [&](auto& operations) { return GetOperations(state, id, operations); });
        case CHECK_OPERATION:
            return With<COperation>(data, [&](auto& operation) { return CheckOperation(state, id, operation); });
        case EXECUTE_OPERATION:
            return With<COperation>(data, [&](auto& operation) { return ExecuteOperation(state, id, operation); });
        case GET_JSON: return ExportJSON(text);
        case EXECUTE_PLUGIN_OPERATION:
            // Without the data lock: the host can collect its events while a rescan runs.
            return With<COperation>(
                data, [&](auto& operation) { return ExecutePluginOperation(state, state.m_Plugin, operation); });
    }
    return ERR_INVALID_COMMAND;
}

PI::_ERROR_CODE IPLUGINAPI_IMPL::ExportJSON(std::string& text)
{
    TraceCall("PI::GET_JSON");
    std::unique_lock data_lock(m_State.m_DataLock);
    // Held until the copy is made: another thread's failed attempt would empty the document.
    const std::scoped_lock json_lock(m_JSONLock);
    if (GetJSON(m_State, m_JSON) != PI::ERR_SUCCESS) {
        // Reported as a failure, with no text: a document that the host kept from before must not pass for this one.
        text.clear();
        return PI::ERR_GENERAL;
    }

    data_lock.unlock();
    text.clear();  // a copy that finds no memory leaves the host no older document either
    text = m_JSON;
    return PI::ERR_SUCCESS;
}

}  // namespace ESXI_Vaduderez
