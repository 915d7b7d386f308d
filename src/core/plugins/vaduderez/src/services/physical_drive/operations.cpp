// Listing, checking and executing a physical drive's operations. None of them marks an object busy.

#include <algorithm>
#include <optional>

#include "model/value_maps.h"
#include "scan/reading.h"
#include "services/array/identity.h"
#include "services/listing.h"
#include "services/parameters.h"
#include "storagecore/array.h"
#include "storagecore/drive_metadata.h"
#include "storagecore/physical_drive_operations.h"
#include "storagecore/spares.h"
#include "trace.h"

namespace ESXI_Vaduderez {

using namespace PI;

namespace {

using PhysicalDrive = CVizirAzidodaZeviPhysicalDrive;

constexpr std::uint32_t kLocateSeconds = 3600;

bool NeverOffered(const PluginState&, const PhysicalDrive&, COperation&) { return false; }

bool AddCreateSpareParameters(const PluginState&, const PhysicalDrive&, COperation& operation)
{
    operation.m_Properties = {
        MakeProperty(PROP_CHOICE_PARAM, true, VAL_AUTOREPLACE,
                     std::vector<std::int32_t>{VAL_AUTOREPLACE, VAL_DEDICATED}),
        MakeProperty(PROP_LONG_PARAM, true, std::uint64_t{0}),
    };
    return true;
}

bool AddDeleteSpareParameter(const PluginState&, const PhysicalDrive&, COperation& operation)
{
    operation.m_Properties = {MakeProperty(PROP_SIGNED_LONG_PARAM, true, std::int64_t{0})};
    return true;
}

bool AddCollectionParameters(const PluginState&, const PhysicalDrive&, COperation& operation)
{
    operation.m_Properties = {
        MakeProperty(PROP_LONG_PARAM, true, std::uint64_t{0}),
        MakeProperty(PROP_MULTI_LONG_PARAM, true, std::vector<std::uint64_t>{}),
    };
    return true;
}

constexpr OperationRow<PhysicalDrive> kOperations[] = {
    {{OP_FORMAT_DEVICE, 2, 2, 1, 1, false, -1, 3, CONFIRM_FORMAT_DEVICE}, NeverOffered},
    {{OP_CREATE_ARRAY_HOTSPARE, 2, 2, 1, 1, false, -1, 2, CONFIRM_CREATE_DEDICATED_HOTSPARE}, AddCreateSpareParameters},
    {{OP_DELETE_ARRAY_HOTSPARE, 1, 2, 1, 1, false, -1, 2, CONFIRM_DELETE_DEDICATED_HOTSPARE}, AddDeleteSpareParameter},
    {{OP_HANDLE_HOTSPARE, 1, 2, 1, 1, false, 2, 1}},
    {{OP_GET_COLLECTION_FOR_ARRAY_HOTSPARE, 3, 1, 1, 1, false, 0, 1}, AddCollectionParameters},
    {{OP_FORCE_OFFLINE, 1, 2, 1, 1, false, -1, 3, CONFIRM_FORCE_OFFLINE}},
    {{OP_CLEAR_PHYSICAL_DRIVE_CCM, 1, 2, 1, 1, false, -1, 3, CONFIRM_CLEAR_PHYSICAL_DRIVE_CCM}},
    {{OP_LOCATE_DEVICE, 1, 2, 1, 1, false, -1, 1}},
    {{OP_STOP_LOCATE_DEVICE, 1, 2, 1, 1, false, -1, 1}},
};

constexpr auto kClearMetadataResults = MakeValueMap<SA_CAN_CLEAR_CCM, _ERROR_CODE>({
    {SA_CAN_CLEAR_CCM::kAllowed, ERR_SUCCESS},
    {SA_CAN_CLEAR_CCM::kUnreadable, ERR_INVALID_OBJECT_TYPE},
    {SA_CAN_CLEAR_CCM::kNotSupported, ERR_NO_SUPPORTED_HARDWARE},
    {SA_CAN_CLEAR_CCM::kControllerLocked, ERR_ADAPTER_BUSY},
    {SA_CAN_CLEAR_CCM::kNotMasked, ERR_NO_SUPPORTED_HARDWARE},
    {SA_CAN_CLEAR_CCM::kFirmwareActivationRunning, ERR_NO_SUPPORTED_HARDWARE},
});

/// The collection tells the host the type of spare in the place of a RAID level.
constexpr auto kSpareTypeMarks = MakeValueMap<SA_SPARE_TYPE, _PROPERTY_VALUE>({
    {SA_SPARE_TYPE::kDedicated, VAL_RAID0},
    {SA_SPARE_TYPE::kAutoReplace, VAL_RAID1},
});

_ERROR_CODE SuccessIf(bool success) { return success ? ERR_SUCCESS : ERR_GENERAL; }

// Locating

bool IsLocateAllowed(const PhysicalDrive& drive) { return !drive.m_LEDLit; }

void PostLocateEvent(PluginState& state, const PhysicalDrive& drive, _EVT_ID id)
{
    if (const auto* adapter = state.FindAdapter(drive.m_AdapterNumber)) {
        state.SendEventAdapter(*adapter, id, SEVERITY_INFORMATION, drive.m_Name);
    } else {
        TraceCall("Could not find adapter %d to send event %s") << drive.m_AdapterNumber << EventIDToString(id);
    }
}

/// The controller has one timer for all its LEDs, so the others that are lit start their time anew.
_ERROR_CODE SwitchLED(PluginState& state, const PhysicalDrive& drive, bool on)
{
    const Destroyed<SA_DestroyIdentificationLEDInfo, _SA_IDENTIFICATION_LED_INFO> leds(
        SA_GetIdentificationLEDInfo(drive.m_CDA));
    if (!leds) return ERR_GENERAL;
    if (!on && SA_GetPhysicalDriveIdentificationLEDStatus(leds.get(), drive.Number()) == 0) {
        return ERR_NO_LOCATE_STARTED;
    }
    SA_SetPhysicalDriveIdentificationLEDStatus(leds.get(), drive.Number(), on);
    if (!SA_WriteIdentificationLEDStatus(leds.get(), kLocateSeconds)) return ERR_GENERAL;
    PostLocateEvent(state, drive, on ? EVT_PD_LOCATE_START : EVT_PD_LOCATE_STOP);
    return ERR_SUCCESS;
}

// Metadata

/// The controller logs no event for it, so nothing else would show the drive free.
_ERROR_CODE ClearMetadata(PluginState& state, const PhysicalDrive& drive)
{
    if (!SA_ClearPhysicalDriveCCM(drive.m_CDA, drive.Number())) return ERR_GENERAL;
    if (const auto* adapter = state.FindAdapter(drive.m_CDA)) {
        state.SendEventAdapter(*adapter, EVT_SCAN_CONFIGURATION, SEVERITY_INFORMATION);
    }
    return ERR_SUCCESS;
}

// Spares

/// The types of spare that the drive could become for the array, as the collection marks them.
std::vector<_PROPERTY_VALUE> SpareMarks(const PhysicalDrive& drive, std::uint16_t array)
{
    std::vector<_PROPERTY_VALUE> marks;
    for (const auto& [type, mark] : kSpareTypeMarks) {
        if (SA_CanAddArraySpareDrive(drive.m_CDA, array, type, drive.Number()) == SA_CAN_ADD_SPARE::kAllowed)
            marks.push_back(mark);
    }
    return marks;
}

/// One record for each array and type of spare that the drive could become, by the numbers of the last scan. Nothing
/// while one of those arrays is numbered otherwise.
std::optional<std::vector<CLogicalDrive>> SpareAssignments(PluginState& state, const PhysicalDrive& drive)
{
    std::vector<CLogicalDrive> assignments;
    for (const std::uint16_t array : Enumerate(SA_EnumerateAllArrays, drive.m_CDA)) {
        const std::vector<_PROPERTY_VALUE> marks = SpareMarks(drive, array);
        if (marks.empty()) continue;
        // The host would send a spare for the entry to the array that the last scan numbered so.
        const ScannedNumber scanned = CompareWithScan(state, drive.m_CDA, array, ArraySource::kCurrent);
        if (scanned == ScannedNumber::kMoved) return std::nullopt;
        // A spare for an array that the last scan did not find would be refused.
        if (scanned == ScannedNumber::kNone) continue;
        for (const _PROPERTY_VALUE mark : marks) {
            CLogicalDrive& assignment = assignments.emplace_back();
            assignment.m_RaidLevel = mark;
            assignment.m_ArrayNumber = array;
        }
    }
    return assignments;
}

/// It names no array, so it holds whatever their numbers.
bool CanBecomeSpare(const PhysicalDrive& drive)
{
    return std::ranges::any_of(Enumerate(SA_EnumerateAllArrays, drive.m_CDA),
                               [&](std::uint16_t array) { return !SpareMarks(drive, array).empty(); });
}

bool CanLeaveAnArray(const PhysicalDrive& drive)
{
    return std::ranges::any_of(Enumerate(SA_EnumerateAllArrays, drive.m_CDA), [&](std::uint16_t array) {
        return SA_CanRemoveArraySpareDrive(drive.m_CDA, array, drive.Number()) == SA_CAN_REMOVE_SPARE::kAllowed;
    });
}

/// The host has the array's number from the last scan, which must still name that array.
bool IsScannedArray(PluginState& state, const PhysicalDrive& drive, std::optional<std::uint16_t> array)
{
    return array && StillNamesScannedArray(state, drive.m_CDA, *array, ArraySource::kCurrent);
}

bool CreateSpare(PluginState& state, const PhysicalDrive& drive, const std::vector<CProperty>& parameters)
{
    constexpr std::size_t kParameterCount = 2;
    if (parameters.size() != kParameterCount) return false;
    const auto array = ToArrayNumber(ValueOr<std::uint64_t>(FindParameter(parameters, TYPE_LONG), kInvalidArrayNumber));
    const auto type = spareTypeMap.Find(ChoiceOf(FindParameter(parameters, TYPE_CHOICE)));
    return type && IsScannedArray(state, drive, array) &&
           SA_AddArraySpareDrive(drive.m_CDA, *array, *type, drive.Number()) == SA_SPARE_CHANGE_RESULT::kDone;
}

/// Without an array number, or with a negative one, the drive leaves every array that it guards.
bool DeleteSpare(PluginState& state, const PhysicalDrive& drive, const std::vector<CProperty>& parameters)
{
    const auto leave = [&](std::uint64_t number) {
        const auto array = ToArrayNumber(number);
        return IsScannedArray(state, drive, array) &&
               SA_RemoveArraySpareDrive(drive.m_CDA, *array, drive.Number()) == SA_SPARE_CHANGE_RESULT::kDone;
    };
    const CProperty* wanted = FindParameter(parameters, TYPE_SIGNED_LONG);
    // One array that is named in another type must not come to mean all of them.
    if (!wanted && !parameters.empty()) return false;
    if (const auto number = ValueOr<std::int64_t>(wanted, -1); number >= 0) {
        return leave(static_cast<std::uint64_t>(number));
    }
    bool left_all = !drive.m_SpareOfArrays.empty();
    for (const std::uint64_t array : drive.m_SpareOfArrays) left_all &= leave(array);
    return left_all;
}

_ERROR_CODE Check(const PhysicalDrive& drive, _OPERATION_ID id)
{
    switch (id) {
        case OP_LOCATE_DEVICE: return SuccessIf(IsLocateAllowed(drive));
        case OP_STOP_LOCATE_DEVICE: return SuccessIf(drive.m_LEDLit);
        case OP_FORMAT_DEVICE: return drive.m_Status == VAL_AVAILABLE ? ERR_SUCCESS : ERR_PHYSICALDRIVE_NOT_AVAILABLE;
        case OP_FORCE_OFFLINE:
            return SuccessIf(SA_CanDisablePhysicalDrive(drive.m_CDA, drive.Number()) == SA_CAN_DISABLE_DRIVE::kAllowed);
        case OP_CLEAR_PHYSICAL_DRIVE_CCM:
            return kClearMetadataResults.Find(SA_CanClearPhysicalDriveCCM(drive.m_CDA, drive.Number()))
                .value_or(ERR_GENERAL);
        case OP_CREATE_ARRAY_HOTSPARE: return SuccessIf(CanBecomeSpare(drive));
        case OP_DELETE_ARRAY_HOTSPARE: return SuccessIf(CanLeaveAnArray(drive));
        case OP_HANDLE_HOTSPARE: return SuccessIf(CanLeaveAnArray(drive) || CanBecomeSpare(drive));
        default: return ERR_SUCCESS;
    }
}

_ERROR_CODE Execute(PluginState& state, const PhysicalDrive& drive, COperation& operation)
{
    switch (operation.m_OperationID) {
        case OP_LOCATE_DEVICE: return SwitchLED(state, drive, true);
        case OP_STOP_LOCATE_DEVICE: return SwitchLED(state, drive, false);
        case OP_FORCE_OFFLINE: return SuccessIf(SA_DoDisablePhysicalDrive(drive.m_CDA, drive.Number()));
        case OP_CLEAR_PHYSICAL_DRIVE_CCM: return ClearMetadata(state, drive);
        case OP_CREATE_ARRAY_HOTSPARE: return SuccessIf(CreateSpare(state, drive, operation.m_Properties));
        case OP_DELETE_ARRAY_HOTSPARE: return SuccessIf(DeleteSpare(state, drive, operation.m_Properties));
        case OP_GET_COLLECTION_FOR_ARRAY_HOTSPARE: {
            operation.m_Properties.clear();
            const auto assignments = SpareAssignments(state, drive);
            operation.m_LogicalDrives = assignments.value_or(std::vector<CLogicalDrive>{});
            return SuccessIf(assignments.has_value());
        }
        default: return ERR_INVALID_OPERATION;
    }
}

}  // namespace

_ERROR_CODE SetPhysicalDriveProperty(PluginState&, PhysicalDrive&, const CProperty&) { return ERR_INVALID_PROPERTY; }

_ERROR_CODE GetPhysicalDriveOperations(const PluginState& state, const PhysicalDrive& drive,
                                       std::vector<COperation>& operations)
{
    return ListOperations(kOperations, state, drive, operations);
}

_ERROR_CODE CheckPhysicalDriveOperation(PluginState&, PhysicalDrive& drive, COperation& operation)
{
    TracedCall call("ENTER CheckPhysicalDriveOperation()", "LEAVE CheckPhysicalDriveOperation() -> %d");
    return call.Returns(Check(drive, operation.m_OperationID));
}

_ERROR_CODE ExecutePhysicalDriveOperation(PluginState& state, PhysicalDrive& drive, COperation& operation)
{
    TracedCall call("ENTER ExecutePhysicalDriveOperation()", "LEAVE ExecutePhysicalDriveOperation() -> %d");
    // It only opens the host's dialog, which then creates or deletes a spare.
    if (operation.m_OperationID == OP_HANDLE_HOTSPARE) return ERR_SUCCESS;

    const _ERROR_CODE result = Execute(state, drive, operation);
    if (result == ERR_SUCCESS) state.AnnounceChange();
    return call.Returns(result);
}

}  // namespace ESXI_Vaduderez
