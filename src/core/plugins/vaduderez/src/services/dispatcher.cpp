#include "services/dispatcher.h"

#include <type_traits>

#include "services/handlers.h"
#include "trace.h"

namespace ESXI_Vaduderez {
namespace {

using namespace PI;

/// Stands for the types that the interface knows and this plug-in has no class for, such as fans.
struct Unmodelled : CObject {};

_ERROR_CODE GetNoProperties(const PluginState&, const Unmodelled&, std::vector<CProperty>&, _PROPERTY_ID)
{
    return ERR_GENERAL;
}

_ERROR_CODE GetNoOperations(const PluginState&, const Unmodelled&, std::vector<COperation>& operations)
{
    operations.clear();
    return ERR_SUCCESS;
}

constexpr Handlers<Unmodelled> HandlersOf(const Unmodelled&) { return {GetNoProperties, GetNoOperations}; }

/// Calls `serve` with the object that has this identifier. The caller holds the data lock.
template <class Serve>
_ERROR_CODE WithObject(ObjectModel& model, ObjectID id, Serve&& serve)
{
    if (model.m_Plugin.m_ObjectType == OBJ_PLUGIN && id == model.m_Plugin.m_ID) return serve(model.m_Plugin);

    const auto entry = model.m_ObjectIndex.find(id);
    if (entry == model.m_ObjectIndex.end()) return ERR_INVALID_OBJECT_ID;

    // A rescan that ran out of memory can leave the index behind the lists. No request may then hit a neighbour.
    const auto from = [&, index = entry->second.m_Index](auto& list) {
        return index < list.size() && list[index].m_ID == id ? serve(list[index]) : ERR_INVALID_OBJECT_ID;
    };
    switch (entry->second.m_ObjectType) {
        case OBJ_SATA_ADAPTER:
        case OBJ_SAS_ADAPTER: return from(model.m_Adapters);
        case OBJ_BATTERY: return from(model.m_BBUs);
        case OBJ_SATA_PORT:
        case OBJ_SAS_PORT: return from(model.m_Ports);
        case OBJ_ENCLOSURE: return from(model.m_Enclosures);
        case OBJ_PHYSICAL_DRIVE:
        case OBJ_TAPE:
        case OBJ_CDROM: return from(model.m_PhysicalDrives);
        case OBJ_LOGICAL_DRIVE: return from(model.m_LogicalDrives);
        case OBJ_ARRAY: return from(model.m_Arrays);
        case OBJ_PROCESSOR:
        case OBJ_FAN:
        case OBJ_POWER_SUPPLY:
        case OBJ_TEMPERATURE_SENSOR:
        case OBJ_ALARM:
        case OBJ_SAS_SWITCH: {
            Unmodelled object;
            return serve(object);
        }
        default: return ERR_INVALID_OBJECT_ID;
    }
}

/// The frame of a request: its trace line, the data lock and the look-up.
template <class Serve>
_ERROR_CODE Request(const char* trace, PluginState& state, ObjectID id, Serve&& serve)
{
    TraceData(trace) << id;
    const std::lock_guard lock(state.m_DataLock);
    return WithObject(state, id, serve);
}

}  // namespace

_ERROR_CODE GetProperties(PluginState& state, ObjectID id, std::vector<CProperty>& properties)
{
    TraceData("GetProperties(%x)") << id;
    const auto lock = TracedLock(state.m_DataLock, "Before m_DataLock.Wait (sg)", "After m_DataLock.Wait (sg)",
                                 VEK::kTracePluginData);
    return WithObject(state, id, [&]<class Object>(Object& object) {
        // A port's properties come one by one, or with the topology.
        if (std::is_same_v<Object, CVizirAzidodaZeviPort>) return ERR_GENERAL;
        const _ERROR_CODE result = HandlersOf(object).get_properties(state, object, properties, kAllProperties);
        return result == ERR_SUCCESS && properties.empty() ? ERR_GENERAL : result;
    });
}

_ERROR_CODE GetProperty(PluginState& state, ObjectID id, CProperty& property)
{
    return Request("GetProperty(%x)", state, id, [&](auto& object) {
        ++object.m_ChangeCounter;
        std::vector<CProperty> found;
        const _ERROR_CODE result = HandlersOf(object).get_properties(state, object, found, property.m_ID);
        if (result != ERR_SUCCESS || found.empty()) return ERR_GENERAL;
        property = std::move(found.front());
        return ERR_SUCCESS;
    });
}

_ERROR_CODE SetProperty(PluginState& state, ObjectID id, const CProperty& property)
{
    return Request("SetProperty(%x)", state, id, [&](auto& object) {
        const auto set = HandlersOf(object).set_property;
        return set ? set(state, object, property) : ERR_INVALID_PROPERTY;
    });
}

_ERROR_CODE GetOperations(PluginState& state, ObjectID id, std::vector<COperation>& operations)
{
    return Request("GetOperations(%x)", state, id,
                   [&](auto& object) { return HandlersOf(object).get_operations(state, object, operations); });
}

_ERROR_CODE CheckOperation(PluginState& state, ObjectID id, COperation& operation)
{
    return Request("CheckOperation(%x)", state, id, [&](auto& object) {
        const auto handlers = HandlersOf(object);
        if (object.m_Locked && handlers.busy != ERR_SUCCESS) return handlers.busy;
        return handlers.check_operation ? handlers.check_operation(state, object, operation) : ERR_INVALID_OPERATION;
    });
}

_ERROR_CODE ExecuteOperation(PluginState& state, ObjectID id, COperation& operation)
{
    return Request("ExecuteOperation(%x)", state, id, [&](auto& object) {
        const auto execute = HandlersOf(object).execute_operation;
        return execute ? execute(state, object, operation) : ERR_INVALID_OPERATION;
    });
}

}  // namespace ESXI_Vaduderez
