#include "export/topology.h"

#include "services/handlers.h"
#include "trace.h"

namespace ESXI_Vaduderez {
namespace {

using Objects = std::vector<PI::CObject>;

enum class Listing { kPropertiesOnly, kWithOperations };

template <class Object>
PI::CObject& Append(const PluginState& state, const Object& object, Listing listing, Objects& objects)
{
    PI::CObject& copy = objects.emplace_back(static_cast<const PI::CObject&>(object));
    const auto handlers = HandlersOf(object);
    handlers.get_properties(state, object, copy.m_Properties, kAllProperties);
    if (listing == Listing::kWithOperations) handlers.get_operations(state, object, copy.m_Operations);
    return copy;
}

template <class Object>
void AppendAll(const PluginState& state, const std::vector<Object>& list, Listing listing, const char* trace,
               Objects& objects)
{
    for (const Object& object : list) {
        Append(state, object, listing, objects);
        TraceData(trace) << object.m_ID;
    }
}

void AppendAdapters(PluginState& state, Objects& objects)
{
    for (auto& adapter : state.m_Adapters) {
        for (PI::COperation& operation : Append(state, adapter, Listing::kWithOperations, objects).m_Operations) {
            const bool informs = operation.m_OperationID == PI::OP_GET_RAID_LEVEL_INFORMATION ||
                                 operation.m_OperationID == PI::OP_GET_RAID_MIGRATION_INFORMATION;
            if (informs && ExecuteAdapterOperation(state, adapter, operation) != PI::ERR_SUCCESS) {
                TraceData("IPLUGINAPI_IMPL::GetTopology: Error ExecuteAdapterOperation");
            }
        }
        TraceData("GetTopology() Adapter m_ID=0x%x") << adapter.m_ID;
    }
    TraceData("GetTopology() m_Adapters = %d") << state.m_Adapters.size();
}

}  // namespace

PI::_ERROR_CODE GetTopology(PluginState& state, Objects& objects)
{
    using enum Listing;
    const TracedCall call("ENTER GetTopology", "LEAVE GetTopology");
    const auto lock = TracedLock(state.m_DataLock, "Before m_DataLock.Wait (sg)", "After m_DataLock.Wait (sg)");

    objects.clear();
    objects.reserve(1 + state.m_ObjectIndex.size());
    Append(state, state.m_Plugin, kWithOperations, objects);
    AppendAdapters(state, objects);
    AppendAll(state, state.m_BBUs, kPropertiesOnly, "GetTopology() BBU m_ID=0x%x", objects);
    AppendAll(state, state.m_Ports, kPropertiesOnly, "GetTopology() Port m_ID=0x%x", objects);
    AppendAll(state, state.m_Enclosures, kPropertiesOnly, "GetTopology() Enclosure m_ID=0x%x", objects);
    AppendAll(state, state.m_PhysicalDrives, kWithOperations, "GetTopology() PhysicalDrive m_ID=0x%x", objects);
    AppendAll(state, state.m_LogicalDrives, kWithOperations, "GetTopology() LogicalDrive m_ID=0x%x", objects);
    AppendAll(state, state.m_Arrays, kWithOperations, "GetTopology() Array m_ID=0x%x", objects);
    return PI::ERR_SUCCESS;
}

}  // namespace ESXI_Vaduderez
