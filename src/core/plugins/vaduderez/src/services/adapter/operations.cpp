// Listing, checking and executing an adapter's operations.

#include <algorithm>

#include "services/adapter/new_logical_drive.h"
#include "services/adapter/raid_levels.h"
#include "services/busy_guard.h"
#include "services/listing.h"
#include "storagecore/controller_operations.h"
#include "trace.h"

namespace ESXI_Vaduderez {

using namespace PI;

namespace {

using Adapter = CVizirAzidodaZeviAdapter;

bool AddLevelParameters(const PluginState&, const Adapter&, COperation& operation)
{
    operation.m_Properties = {
        MakeProperty(PROP_SIGNED_LONG_PARAM, true, std::int64_t{0}),
        MakeProperty(PROP_MULTI_LONG_PARAM, true, std::vector<std::uint64_t>{}),
        MakeProperty(PROP_BOOLEAN_PARAM, true, false),
    };
    return true;
}

/// OP_CLEAR_CONFIGURATION is accepted, but never offered.
constexpr OperationRow<Adapter> kOperations[] = {
    {{OP_SCAN_CONFIGURATION, 1, 1, 1, 1, false, -1, 1}},
    {{OP_CREATE_LOGICAL_DRIVE, 3, 2, 1, 7, false, -1, 3, CONFIRM_CREATE_LOGICAL_DRIVE}},
    {{OP_DELETE_ALL_LOGICAL_DRIVES, 1, 2, 1, 8, false, -1, 3, CONFIRM_DELETE_ALL_LOGICAL_DRIVES}},
    {{OP_GET_RAID_LEVEL_INFORMATION, 2, 1, 1, 1, false, 0, 1}, AddLevelParameters},
    {{OP_GET_RAID_MIGRATION_INFORMATION, 5, 1, 1, 1, false, 0, 1}},
};

struct ClearStep {
    std::uint32_t mask;
    const char* refused;
    const char* failed;
};

constexpr ClearStep kClearSteps[] = {
    {kClearConfigurationRemoveLogicalDrives, "ClearConfiguration kClearConfigurationRemoveLogicalDrives not allowed",
     "ClearConfiguration kClearConfigurationRemoveLogicalDrives error"},
    {kClearConfigurationRemoveEncryption, "ClearConfiguration kClearConfigurationRemoveEncryption not allowed",
     "ClearConfiguration kClearConfigurationRemoveEncryption error"},
    {kClearConfigurationClearNVRAM, "ClearConfiguration kClearConfigurationClearNVRAM not allowed",
     "ClearConfiguration kClearConfigurationClearNVRAM error"},
    {kClearConfigurationClearPhysicalDriveCCM,
     "ClearConfiguration kClearConfigurationClearPhysicalDriveCCM not allowed",
     "ClearConfiguration kClearConfigurationClearPhysicalDriveCCM error"},
};

/// A step that comes with any reservation is left out, even though the storage core would run it.
bool CanClear(const Adapter& adapter, std::uint32_t mask)
{
    return SA_CanClearConfiguration(adapter.m_CDA, mask) == mask;
}

bool DoClear(const Adapter& adapter, std::uint32_t mask)
{
    return SA_DoClearConfiguration(adapter.m_CDA, mask) == mask;
}

_ERROR_CODE ClearConfiguration(const Adapter& adapter)
{
    bool failed = false;
    for (const ClearStep& step : kClearSteps) {
        if (!CanClear(adapter, step.mask)) {
            Trace(step.refused);
        } else if (!DoClear(adapter, step.mask)) {
            Trace(step.failed);
            failed = true;
        }
    }
    if (failed) return ERR_GENERAL;
    const bool empty =
        _SA_IsArrayModelComplete(adapter.m_CDA) && SA_GetControllerLogicalDriveCounts(adapter.m_CDA) == 0;
    return empty ? ERR_SUCCESS : ERR_INVALID_OPERATION;
}

_ERROR_CODE DeleteAllLogicalDrives(const Adapter& adapter)
{
    constexpr std::uint32_t kStep = kClearConfigurationRemoveLogicalDrives;
    return CanClear(adapter, kStep) && DoClear(adapter, kStep) ? ERR_SUCCESS : ERR_GENERAL;
}

bool HasConfigurableDrive(const PluginState& state, const Adapter& adapter)
{
    return std::ranges::any_of(state.m_PhysicalDrives, [&](const auto& drive) {
        return drive.m_AdapterIndex == adapter.m_AdapterIndex && drive.m_Configurability == VAL_CAN_BE_CONFIGURED;
    });
}

_ERROR_CODE Check(const PluginState& state, const Adapter& adapter, _OPERATION_ID id)
{
    const auto can_run = [&](const ClearStep& step) { return CanClear(adapter, step.mask); };
    switch (id) {
        case OP_CREATE_LOGICAL_DRIVE:
            if (adapter.m_RAIDLevels.empty()) return ERR_GENERAL;
            return HasConfigurableDrive(state, adapter) ? ERR_SUCCESS : ERR_NO_PHYSICALDRIVES;
        case OP_GET_RAID_LEVEL_INFORMATION: return adapter.m_RAIDLevels.empty() ? ERR_GENERAL : ERR_SUCCESS;
        case OP_CLEAR_CONFIGURATION:
            return std::ranges::any_of(kClearSteps, can_run) ? ERR_SUCCESS : ERR_INVALID_OPERATION;
        case OP_DELETE_ALL_LOGICAL_DRIVES:
            return CanClear(adapter, kClearConfigurationRemoveLogicalDrives) ? ERR_SUCCESS : ERR_NO_LOGICALDRIVE_FOUND;
        case OP_MIGRATE_LOGICAL_DRIVE:
        case OP_GET_RAID_MIGRATION_INFORMATION:
        case OP_SCAN_CONFIGURATION: return ERR_SUCCESS;
        default: return ERR_INVALID_OPERATION;
    }
}

_ERROR_CODE Execute(PluginState& state, const Adapter& adapter, COperation& operation)
{
    switch (operation.m_OperationID) {
        case OP_GET_RAID_LEVEL_INFORMATION: return GetRaidLevelInformation(state, adapter, operation);
        case OP_GET_RAID_MIGRATION_INFORMATION: return AdapterCreateCMigrationVec(adapter, operation.m_Migrations);
        case OP_CREATE_LOGICAL_DRIVE: {
            if (adapter.m_RAIDLevels.empty()) return ERR_GENERAL;
            BusyGuard busy(state);
            return busy.KeepIfSuccessful(CreateLogicalDrive(state, adapter, operation));
        }
        case OP_DELETE_ALL_LOGICAL_DRIVES: {
            BusyGuard busy(state);
            return busy.KeepIfSuccessful(DeleteAllLogicalDrives(adapter));
        }
        case OP_CLEAR_CONFIGURATION: {
            const BusyGuard busy(state);
            const _ERROR_CODE result = ClearConfiguration(adapter);
            if (result != ERR_SUCCESS) Trace("ClearConfiguration returned error %d") << result;
            // The controller logs only the logical drives that go: its settings, keys and drives change without events.
            state.SendEventAdapter(adapter, EVT_SCAN_CONFIGURATION, SEVERITY_INFORMATION);
            return result;
        }
        case OP_SCAN_CONFIGURATION: {
            const BusyGuard busy(state);
            state.SendEventAdapter(adapter, EVT_SCAN_CONFIGURATION, SEVERITY_INFORMATION);
            return ERR_SUCCESS;
        }
        default: return ERR_INVALID_OPERATION;
    }
}

}  // namespace

_ERROR_CODE GetAdapterOperations(const PluginState& state, const Adapter& adapter, std::vector<COperation>& operations)
{
    return ListOperations(kOperations, state, adapter, operations);
}

_ERROR_CODE CheckAdapterOperation(PluginState& state, Adapter& adapter, COperation& operation)
{
    TracedCall call("ENTER CheckAdapterOperation(%s/%d)", "LEAVE CheckAdapterOperation() -> %d", adapter.m_Name,
                    operation.m_OperationID);
    return call.Returns(Check(state, adapter, operation.m_OperationID));
}

_ERROR_CODE ExecuteAdapterOperation(PluginState& state, Adapter& adapter, COperation& operation)
{
    TracedCall call("ENTER ExecuteAdapterOperation(%s, %d)", "LEAVE ExecuteAdapterOperation() -> %d", adapter.m_Name,
                    operation.m_OperationID);
    return call.Returns(Execute(state, adapter, operation));
}

}  // namespace ESXI_Vaduderez
