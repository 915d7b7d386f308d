// What each kind of object answers to the host's requests, and the table that finds those answers by its class.
// The caller holds the data lock.
#pragma once

#include <vector>

#include "plugin_state.h"

namespace ESXI_Vaduderez {

/// The filter of a property listing that lets every property through.
inline constexpr PI::_PROPERTY_ID kAllProperties = PI::PROP_UNDEFINED;

/// Replaces the list with the object's properties, or with the one that `filter` names. Reads only the model.
template <class Object>
using PropertyListing = PI::_ERROR_CODE(const PluginState& state, const Object& object,
                                        std::vector<PI::CProperty>& properties, PI::_PROPERTY_ID filter);

/// ERR_INVALID_PROPERTY for a property that cannot be set.
template <class Object>
using PropertySetter = PI::_ERROR_CODE(PluginState& state, Object& object, const PI::CProperty& property);

/// Replaces the list with the operations that the object offers. Reads only the model.
template <class Object>
using OperationListing = PI::_ERROR_CODE(const PluginState& state, const Object& object,
                                         std::vector<PI::COperation>& operations);

/// Checks or executes an operation. A check never writes to the controller.
template <class Object>
using OperationHandler = PI::_ERROR_CODE(PluginState& state, Object& object, PI::COperation& operation);

PropertyListing<CVizirAzidodaZeviPlugin> GetPluginProperties;
PropertySetter<CVizirAzidodaZeviPlugin> SetPluginProperty;
OperationListing<CVizirAzidodaZeviPlugin> GetPluginOperations;
OperationHandler<CVizirAzidodaZeviPlugin> CheckPluginOperation, ExecutePluginOperation;

PropertyListing<CVizirAzidodaZeviAdapter> GetAdapterProperties;
PropertySetter<CVizirAzidodaZeviAdapter> SetAdapterProperty;
OperationListing<CVizirAzidodaZeviAdapter> GetAdapterOperations;
OperationHandler<CVizirAzidodaZeviAdapter> CheckAdapterOperation, ExecuteAdapterOperation;

PropertyListing<CVizirAzidodaZeviBBU> GetBBUProperties;
PropertySetter<CVizirAzidodaZeviBBU> SetBBUProperty;
OperationListing<CVizirAzidodaZeviBBU> GetBBUOperations;
OperationHandler<CVizirAzidodaZeviBBU> CheckBBUOperation, ExecuteBBUOperation;

PropertyListing<CVizirAzidodaZeviPort> GetPortProperties;
PropertySetter<CVizirAzidodaZeviPort> SetPortProperty;
OperationListing<CVizirAzidodaZeviPort> GetPortOperations;
OperationHandler<CVizirAzidodaZeviPort> CheckPortOperation, ExecutePortOperation;

PropertyListing<CVizirAzidodaZeviEnclosure> GetEnclosureProperties;
PropertySetter<CVizirAzidodaZeviEnclosure> SetEnclosureProperty;
OperationListing<CVizirAzidodaZeviEnclosure> GetEnclosureOperations;
OperationHandler<CVizirAzidodaZeviEnclosure> CheckEnclosureOperation, ExecuteEnclosureOperation;

PropertyListing<CVizirAzidodaZeviPhysicalDrive> GetPhysicalDriveProperties;
PropertySetter<CVizirAzidodaZeviPhysicalDrive> SetPhysicalDriveProperty;
OperationListing<CVizirAzidodaZeviPhysicalDrive> GetPhysicalDriveOperations;
OperationHandler<CVizirAzidodaZeviPhysicalDrive> CheckPhysicalDriveOperation, ExecutePhysicalDriveOperation;

PropertyListing<CVizirAzidodaZeviLogicalDrive> GetLogicalDriveProperties;
PropertySetter<CVizirAzidodaZeviLogicalDrive> SetLogicalDriveProperty;
OperationListing<CVizirAzidodaZeviLogicalDrive> GetLogicalDriveOperations;
OperationHandler<CVizirAzidodaZeviLogicalDrive> CheckLogicalDriveOperation, ExecuteLogicalDriveOperation;

PropertyListing<CVizirAzidodaZeviArray> GetArrayProperties;
PropertySetter<CVizirAzidodaZeviArray> SetArrayProperty;
OperationListing<CVizirAzidodaZeviArray> GetArrayOperations;
OperationHandler<CVizirAzidodaZeviArray> CheckArrayOperation, ExecuteArrayOperation;

template <class Object>
struct Handlers {
    PropertyListing<Object>* get_properties;
    OperationListing<Object>* get_operations;
    // Null where the kind has nothing to set or to do.
    PropertySetter<Object>* set_property = nullptr;
    OperationHandler<Object>* check_operation = nullptr;
    OperationHandler<Object>* execute_operation = nullptr;
    /// What a check answers while the object is busy. With ERR_SUCCESS it is checked all the same.
    PI::_ERROR_CODE busy = PI::ERR_SUCCESS;
};

constexpr Handlers<CVizirAzidodaZeviPlugin> HandlersOf(const CVizirAzidodaZeviPlugin&)
{
    return {GetPluginProperties,  GetPluginOperations,    SetPluginProperty,
            CheckPluginOperation, ExecutePluginOperation, PI::ERR_PLUGIN_BUSY};
}

constexpr Handlers<CVizirAzidodaZeviAdapter> HandlersOf(const CVizirAzidodaZeviAdapter&)
{
    return {GetAdapterProperties,  GetAdapterOperations,    SetAdapterProperty,
            CheckAdapterOperation, ExecuteAdapterOperation, PI::ERR_ADAPTER_BUSY};
}

constexpr Handlers<CVizirAzidodaZeviBBU> HandlersOf(const CVizirAzidodaZeviBBU&)
{
    return {GetBBUProperties, GetBBUOperations, SetBBUProperty, CheckBBUOperation, ExecuteBBUOperation};
}

constexpr Handlers<CVizirAzidodaZeviPort> HandlersOf(const CVizirAzidodaZeviPort&)
{
    return {GetPortProperties, GetPortOperations, SetPortProperty, CheckPortOperation, ExecutePortOperation};
}

constexpr Handlers<CVizirAzidodaZeviEnclosure> HandlersOf(const CVizirAzidodaZeviEnclosure&)
{
    return {GetEnclosureProperties, GetEnclosureOperations, SetEnclosureProperty, CheckEnclosureOperation,
            ExecuteEnclosureOperation};
}

constexpr Handlers<CVizirAzidodaZeviPhysicalDrive> HandlersOf(const CVizirAzidodaZeviPhysicalDrive&)
{
    return {GetPhysicalDriveProperties,  GetPhysicalDriveOperations,    SetPhysicalDriveProperty,
            CheckPhysicalDriveOperation, ExecutePhysicalDriveOperation, PI::ERR_PHYSICALDRIVE_BUSY};
}

constexpr Handlers<CVizirAzidodaZeviLogicalDrive> HandlersOf(const CVizirAzidodaZeviLogicalDrive&)
{
    return {GetLogicalDriveProperties,  GetLogicalDriveOperations,    SetLogicalDriveProperty,
            CheckLogicalDriveOperation, ExecuteLogicalDriveOperation, PI::ERR_LOGICALDRIVE_BUSY};
}

constexpr Handlers<CVizirAzidodaZeviArray> HandlersOf(const CVizirAzidodaZeviArray&)
{
    return {GetArrayProperties, GetArrayOperations, SetArrayProperty, CheckArrayOperation, ExecuteArrayOperation};
}

}  // namespace ESXI_Vaduderez
