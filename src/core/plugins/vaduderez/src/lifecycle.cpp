// INITIALIZE, SET_ADAPTER_IDS and DEINITIALIZE.

#include "model/adapter_identity.h"
#include "plugin.h"
#include "scan/topology_scan.h"
#include "trace.h"

namespace ESXI_Vaduderez {

PI::_ERROR_CODE IPLUGINAPI_IMPL::Initialize(std::vector<PI::CAdapterID>& adapters)
{
    TraceCall("ENTER Initialize()");
    const std::scoped_lock lifecycle_lock(m_LifecycleLock);
    const std::scoped_lock data_lock(m_State.m_DataLock);

    if (!m_Controllers) {
        try {
            OpenControllers();
        } catch (...) {
            CloseControllers();
            throw;
        }
    }
    if (m_State.m_CDAHandles.empty()) return PI::ERR_NO_SUPPORTED_HARDWARE;
    if (m_State.m_Adapters.empty()) {
        TraceData("LEAVE Initialize () -> ERR_NO_SUPPORTED_HARDWARE");
        return PI::ERR_NO_SUPPORTED_HARDWARE;
    }

    for (const auto& adapter : m_State.m_Adapters) adapters.push_back(IdentityOf(adapter));
    TraceData("LEAVE Initialize () -> ret=%d") << PI::ERR_SUCCESS;
    return PI::ERR_SUCCESS;
}

void IPLUGINAPI_IMPL::OpenControllers()
{
    m_State.m_CDAHandles = m_Controllers.emplace().Handles();
    if (m_State.m_CDAHandles.empty()) return;

    m_State.m_Plugin.m_ID = m_State.NewID();
    m_State.m_Plugin.m_ObjectType = PI::OBJ_PLUGIN;
    ScanTopology(m_State, m_State, ScanKind::kInitial);

    DeleteObjectFromDatabase(m_State.m_Plugin);
    m_State.IDToObjects();
    InsertObjectToDatabase(m_State.m_Plugin, false);
    m_WorkerMayStart = true;
}

void IPLUGINAPI_IMPL::CloseControllers()
{
    m_State.Clear();
    m_State.m_AdapterIDs.clear();
    m_State.m_CDAHandles.clear();
    m_Controllers.reset();
}

PI::_ERROR_CODE IPLUGINAPI_IMPL::SetAdapterIDs(const std::vector<PI::CAdapterID>& adapters)
{
    const TracedCall call("ENTER SetAdapterIDs ()", "LEAVE SetAdapterIDs () -> ret=%d");
    const auto lock = TracedLock(m_State.m_DataLock, "Before m_DataLock.Enter (sg)", "After m_DataLock.Enter (sg)");
    if (m_State.m_Adapters.empty() || !m_WorkerMayStart) return PI::ERR_SUCCESS;

    m_State.m_AdapterIDs.insert(m_State.m_AdapterIDs.end(), adapters.begin(), adapters.end());
    for (const auto& adapter : m_State.m_Adapters) {
        if (HostUniqueID(adapter, m_State.m_AdapterIDs)) UpdateObjectInDatabase(adapter);
    }

    TraceCall("Starting worker...");
    m_Worker.Start();
    TraceCall("Worker started!");
    return PI::ERR_SUCCESS;
}

PI::_ERROR_CODE IPLUGINAPI_IMPL::DeInitialize()
{
    // From the host's callback, the worker would wait for itself.
    if (m_Worker.IsCurrentThread()) return PI::ERR_GENERAL;

    const TracedCall call("ENTER DeInitialize", "LEAVE DeInitialize");
    const std::scoped_lock lifecycle_lock(m_LifecycleLock);
    if (!m_Controllers) return PI::ERR_SUCCESS;

    m_Controllers->StopEventQueues();
    std::unique_lock data_lock(m_State.m_DataLock);
    m_WorkerMayStart = false;
    data_lock.unlock();  // The worker needs it to finish its pass.
    m_Worker.Stop();

    data_lock.lock();
    CloseControllers();
    return PI::ERR_SUCCESS;
}

}  // namespace ESXI_Vaduderez
