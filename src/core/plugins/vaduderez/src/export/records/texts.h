// The two JSON texts of the records. The database layer takes them compact, with every double quote written twice.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "export/database_records.h"
#include "services/handlers.h"

namespace ESXI_Vaduderez::records {

struct CheckedOperation {
    PI::_OPERATION_ID id;
    bool possible;
    bool is_task;
};

/// Whether the operations that are tasks are listed once more, as a member of their own.
enum class Tasks : bool { kOmitted, kListed };

std::string OperationsText(std::span<const CheckedOperation> operations, Tasks tasks);

/// The operations that the object offers, each with the answer of its check.
template <class Object>
std::string OperationsText(PluginState& state, Object& object, Tasks tasks)
{
    const Handlers<Object> handlers = HandlersOf(object);
    std::vector<PI::COperation> offered;
    handlers.get_operations(state, object, offered);

    std::vector<CheckedOperation> checked;
    for (PI::COperation& operation : offered) {
        const bool possible = handlers.check_operation(state, object, operation) == PI::ERR_SUCCESS;
        checked.push_back({operation.m_OperationID, possible, operation.m_OperationFlag});
    }
    return OperationsText(checked, tasks);
}

template <class Object>
std::string SettablePropertiesText(const PluginState& state, const Object& object)
{
    std::vector<PI::CProperty> properties;
    HandlersOf(object).get_properties(state, object, properties, kAllProperties);
    return DatabaseRecords::GetSettablePropertiesJSON(properties);
}

}  // namespace ESXI_Vaduderez::records
