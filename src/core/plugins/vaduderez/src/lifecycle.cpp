// INITIALIZE, SET_ADAPTER_IDS and DEINITIALIZE.

#include <algorithm>

#include "plugin.h"
#include "scan/topology_scan.h"
#include "trace.h"

namespace ESXI_Vaduderez {
namespace {

PI::CAdapterID IdentityOf(const CVizirAzidodaZeviAdapter& adapter)
{
    PI::CAdapterID id;
    id.m_Segment = static_cast<std::int32_t>(adapter.m_PCISegment);
    id.m_Bus = static_cast<std::int32_t>(adapter.m_PCIBus);
    id.m_Device = static_cast<std::int32_t>(adapter.m_PCIDevice);
    id.m_Function = static_cast<std::int32_t>(adapter.m_PCIFunction);
    id.m_AdapterNumber = adapter.m_AdapterNumber;
    return id;
}

bool HostKnows(const std::vector<PI::CAdapterID>& known, const PI::CAdapterID& adapter)
{
    return std::ranges::any_of(known, [&](const PI::CAdapterID& id) {
        return id.m_Segment == adapter.m_Segment && id.m_Bus == adapter.m_Bus && id.m_Device == adapter.m_Device &&
               id.m_Function == adapter.m_Function && id.m_AdapterUniqueID != PI::kNotAssigned;
    });
}

}  // namespace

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
        if (HostKnows(m_State.m_AdapterIDs, IdentityOf(adapter))) UpdateObjectInDatabase(adapter);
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
