// Renaming a logical drive, and listing, checking and executing its operations.

#include "scan/conversion.h"
#include "services/busy_guard.h"
#include "services/listing.h"
#include "services/logical_drive/strip_size.h"
#include "services/parameters.h"
#include "services/transaction.h"
#include "storagecore/editable_logical_drive_settings.h"
#include "trace.h"

namespace ESXI_Vaduderez {

using namespace PI;

namespace {

using LogicalDrive = CVizirAzidodaZeviLogicalDrive;

constexpr OperationRow<LogicalDrive> kOperations[] = {
    {{OP_DELETE, 1, 2, 1, 8, false, -1, 3, CONFIRM_DELETE_LOGICAL_DRIVE}},
    {{OP_GET_LOGICAL_DRIVE_CONFIGURATION, 3, 1, 1, 1, false, 0, 1}},
    {{OP_MIGRATE_LOGICAL_DRIVE, 3, 2, 2, 1, false, 18, 3, CONFIRM_MIGRATE_LOGICAL_DRIVE}},
    {{OP_GET_RAID_MIGRATION_INFORMATION, 5, 1, 1, 1, false, 0, 1}},
    {{OP_START_OCE, 1, 2, 1, 1, false, -1, 3, CONFIRM_START_OCE}},
};

constexpr const char* kAlreadyExists = "Error: An editable configuration already exists";
constexpr const char* kNoMemory =
    "Error: The controller does not have the memory capacity to perform the transformation";

bool IsExpanding(const LogicalDrive& drive) { return drive.m_AdditionalStatus == VAL_EXPANDING; }

_ERROR_CODE Rename(const LogicalDrive& drive, const std::string& name)
{
    Transaction change(drive.m_CDA);
    if (!change) {
        change.DiscardLeftover("Error: An editable configuration already exists\n");
        return ERR_GENERAL;
    }
    if (!SA_SetEditableLogicalDriveLabel(drive.m_CDA, drive.Number(), name.data(), name.size())) {
        TraceCall("Error: The label was refused, error = %d")
            << SA_CanSetEditableLogicalDriveLabel(drive.m_CDA, drive.Number(), name.data(), name.size());
        return ERR_COMMAND_ERROR;
    }
    return change.Finish() ? ERR_SUCCESS : ERR_COMMAND_ERROR;
}

/// RAID 60 is reached only from a level that has groups already.
std::uint8_t ParityGroupsAt(SA_RAID_LEVEL level, const LogicalDrive& drive)
{
    constexpr std::uint8_t kFewestGroups = 2;
    const auto present = static_cast<std::uint8_t>(drive.m_RAIDInfo);
    const bool grouped = level == SA_RAID_LEVEL::kRaid50 || (level == SA_RAID_LEVEL::kRaid60 && present != 0);
    if (!grouped) return 0;
    return level == drive.m_RAIDLevelCode ? present : kFewestGroups;
}

bool StageLevel(const LogicalDrive& drive, _PROPERTY_VALUE value)
{
    if (value == drive.m_RAIDLevel) return true;
    const SA_RAID_LEVEL level = raidLevelMap.FindKey(value).value_or(SA_RAID_LEVEL::kUnknown);
    const std::uint8_t groups = ParityGroupsAt(level, drive);
    if (SA_SetEditableLogicalDriveRAIDLevel(drive.m_CDA, drive.Number(), level, groups, /*with_defaults=*/false)) {
        return true;
    }
    const auto reason = SA_CanSetEditableLogicalDriveRAIDLevel(drive.m_CDA, drive.Number(), level, groups);
    if (reason == SA_CAN_SET_RAID_LEVEL::kStripeTooLarge) TraceCall(kNoMemory);
    return false;
}

bool StageStripSize(const LogicalDrive& drive, std::uint32_t value)
{
    if (static_cast<_PROPERTY_VALUE>(value) == drive.m_StripSize) return true;
    const auto blocks = StripSizeInBlocks(drive.m_CDA, drive.Number(), value);
    if (!blocks) {
        TraceCall("Error: Invalid strip size %d") << value;
        return false;
    }
    if (SA_SetEditableLogicalDriveStripSize(drive.m_CDA, drive.Number(), *blocks)) return true;
    const auto reason = SA_CanSetEditableLogicalDriveStripSize(drive.m_CDA, drive.Number(), *blocks);
    if (reason == SA_CAN_SET_STRIP::kStripeTooLarge) TraceCall(kNoMemory);
    return false;
}

/// To the level and strip size of the first request. `checkOnly` tries the level alone.
_ERROR_CODE MigrateLogicalDrive(const LogicalDrive& drive, std::span<const CLogicalDrive> requests, bool checkOnly)
{
    TraceCall("ENTER MigrateLogicalDrive");
    if (requests.empty()) return ERR_NO_LOGICALDRIVE_FOUND;
    const CLogicalDrive& request = requests.front();

    Transaction change(drive.m_CDA);
    if (!change) {
        change.DiscardLeftover(kAlreadyExists);
        return ERR_GENERAL;
    }
    if (!StageLevel(drive, static_cast<_PROPERTY_VALUE>(request.m_RaidLevel))) return ERR_GENERAL;
    if (!checkOnly && !StageStripSize(drive, request.m_StripeSize)) return ERR_GENERAL;
    return change.Finish(checkOnly) ? ERR_SUCCESS : ERR_GENERAL;
}

bool CanMigrateTo(const LogicalDrive& drive, _PROPERTY_VALUE level)
{
    CLogicalDrive request;
    request.m_RaidLevel = level;
    return level == drive.m_RAIDLevel || MigrateLogicalDrive(drive, {&request, 1}, /*checkOnly=*/true) == ERR_SUCCESS;
}

_ERROR_CODE GetLogicalDriveMigrations(const PluginState& state, const LogicalDrive& drive, COperation& operation)
{
    const auto* adapter = state.FindAdapter(drive.m_AdapterNumber);
    if (!adapter) return ERR_GENERAL;
    if (IsExpanding(drive)) return ERR_LOGICALDRIVE_BUSY;

    operation.m_Migrations.clear();
    for (const auto& [level, info] : adapter->m_RAIDLevels) {
        if (!CanMigrateTo(drive, level)) continue;
        CMigration& migration = operation.m_Migrations.emplace_back();
        migration.m_SourceRaidLevel = drive.m_RAIDLevel;
        migration.m_TargetRaidLevel = level;
    }
    return ERR_SUCCESS;
}

bool StageLargestSize(const LogicalDrive& drive)
{
    std::uint64_t blocks = 0;
    const SA_GET_EDITABLE_SIZE read = SA_GetEditableLogicalDriveSize(
        drive.m_CDA, drive.Number(), SA_EDITABLE_LOGICAL_DRIVE_SIZE_TYPE::kMaxExtendedBlocks, &blocks);
    if (read != SA_GET_EDITABLE_SIZE::kSuccess) TraceCall("Error: The largest size is unknown, error = %d") << read;

    if (SA_SetEditableLogicalDriveSize(drive.m_CDA, drive.Number(), SA_SIZE_UNIT::kBlocks, blocks)) return true;
    TraceCall("Error: The new size was refused, error = %d")
        << SA_CanSetEditableLogicalDriveSize(drive.m_CDA, drive.Number(), SA_SIZE_UNIT::kBlocks, blocks);
    return false;
}

/// Online capacity expansion: the drive takes all the room that its array has left.
_ERROR_CODE StartOCE(const LogicalDrive& drive, bool checkOnly)
{
    Transaction change(drive.m_CDA);
    if (!change) {
        if (const auto reason = change.Refusal(); reason == SA_CAN_CREATE_CONFIGURATION::kAlreadyExists) {
            TraceCall("Error: An editable configuration already exists, error = %d") << reason;
        }
        return ERR_GENERAL;
    }
    if (!StageLargestSize(drive)) return ERR_GENERAL;
    if (const SA_CAN_COMMIT reason = change.CanCommit(); reason != SA_CAN_COMMIT::kAllowed) {
        TraceCall("Error: There are unlocked logical drives, error = %d") << reason;
        return ERR_GENERAL;
    }
    return change.Finish(checkOnly) ? ERR_SUCCESS : ERR_GENERAL;
}

_ERROR_CODE DeleteLogicalDrive(const LogicalDrive& drive)
{
    Transaction change(drive.m_CDA);
    if (!change) {
        change.DiscardLeftover(kAlreadyExists);
        return ERR_GENERAL;
    }
    if (!SA_DeleteEditableLogicalDrive(drive.m_CDA, drive.Number())) {
        const auto reason = SA_CanDeleteEditableLogicalDrive(drive.m_CDA, drive.Number());
        if (reason == SA_CAN_DELETE_LOGICAL_DRIVE::kMoveNotSupported) {
            TraceCall("Error: Can only delete the last logical drive of an Array");
        }
        return ERR_GENERAL;
    }
    return change.Finish() ? ERR_SUCCESS : ERR_GENERAL;
}

_ERROR_CODE GetLogicalDriveConfiguration(const PluginState& state, const LogicalDrive& drive, COperation& operation)
{
    operation.m_LogicalDrives = {CVaduLogicalDriveToCLogicalDrive(drive, state.m_PhysicalDrives)};
    return ERR_SUCCESS;
}

_ERROR_CODE Check(const LogicalDrive& drive, _OPERATION_ID id)
{
    switch (id) {
        case OP_MIGRATE_LOGICAL_DRIVE: return IsExpanding(drive) ? ERR_LOGICALDRIVE_BUSY : ERR_SUCCESS;
        case OP_START_OCE: return StartOCE(drive, /*checkOnly=*/true);
        default: return ERR_SUCCESS;
    }
}

_ERROR_CODE Execute(PluginState& state, const LogicalDrive& drive, COperation& operation)
{
    switch (operation.m_OperationID) {
        case OP_GET_RAID_MIGRATION_INFORMATION: return GetLogicalDriveMigrations(state, drive, operation);
        case OP_GET_LOGICAL_DRIVE_CONFIGURATION: return GetLogicalDriveConfiguration(state, drive, operation);
        case OP_START_OCE: return StartOCE(drive, /*checkOnly=*/false);
        case OP_MIGRATE_LOGICAL_DRIVE: {
            BusyGuard busy(state);
            return busy.KeepIfSuccessful(MigrateLogicalDrive(drive, operation.m_LogicalDrives, /*checkOnly=*/false));
        }
        case OP_DELETE: {
            BusyGuard busy(state);
            const _ERROR_CODE result = DeleteLogicalDrive(drive);
            if (result != ERR_SUCCESS) {
                TraceAction("LEAVE: ExecuteLogicalDriveOperation DeleteLogicalDrive() Error: %d") << result;
            }
            return busy.KeepIfSuccessful(result);
        }
        default: return ERR_INVALID_OPERATION;
    }
}

}  // namespace

_ERROR_CODE SetLogicalDriveProperty(PluginState&, LogicalDrive& drive, const CProperty& property)
{
    const TracedCall call("ENTER SetLogicalDriveProperty ()", "LEAVE SetLogicalDriveProperty ()");
    if (property.m_ID != PROP_NAME) return ERR_INVALID_PROPERTY;
    if (property.m_Type != TYPE_STRING) return ERR_INVALID_PARAMETER;
    return Rename(drive, ValueOr<std::string>(&property, {}));
}

_ERROR_CODE GetLogicalDriveOperations(const PluginState& state, const LogicalDrive& drive,
                                      std::vector<COperation>& operations)
{
    return ListOperations(kOperations, state, drive, operations);
}

_ERROR_CODE CheckLogicalDriveOperation(PluginState&, LogicalDrive& drive, COperation& operation)
{
    TracedCall call("ENTER CheckLogicalDriveOperation()", "LEAVE CheckLogicalDriveOperation() -> %d");
    TraceCall("ENTER CheckLogicalDriveOperation () for %d") << operation.m_OperationID;
    return call.Returns(Check(drive, operation.m_OperationID));
}

_ERROR_CODE ExecuteLogicalDriveOperation(PluginState& state, LogicalDrive& drive, COperation& operation)
{
    TracedCall call("ENTER ExecuteLogicalDriveOperation()", "LEAVE ExecuteLogicalDriveOperation() -> %d");
    TraceCall("ENTER ExecuteLogicalDriveOperation () for %d") << operation.m_OperationID;
    return call.Returns(Execute(state, drive, operation));
}

}  // namespace ESXI_Vaduderez
