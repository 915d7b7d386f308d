// Setting an array's spare type, and listing, checking and executing its operations.

#include "model/value_maps.h"
#include "scan/reading.h"
#include "services/array/data_drives.h"
#include "services/array/identity.h"
#include "services/busy_guard.h"
#include "services/listing.h"
#include "services/parameters.h"
#include "storagecore/array.h"
#include "storagecore/heal.h"
#include "storagecore/physical_drive_status.h"
#include "storagecore/spares.h"
#include "trace.h"

namespace ESXI_Vaduderez {

using namespace PI;

namespace {

using Array = CVizirAzidodaZeviArray;

/// The catalog has no text for it.
constexpr std::int32_t kConfirmHealArray = 22134;

// Announces a parameter by adding a property with an empty value of the right type. The state and
// the array are there only to fit the signature that the table's rows need.
template <_PROPERTY_ID Id, bool Settable, class Value>
bool AddParameter(const PluginState&, const Array&, COperation& operation)
{
    operation.m_Properties.push_back(MakeProperty(Id, Settable, Value{}));
    return true;
}

constexpr auto AddDriveList = AddParameter<PROP_MULTI_LONG_PARAM, true, std::vector<std::uint64_t>>;

// Used for listing only. Check and Execute choose by operation id on their own, so a new operation
// needs a row here and a case in Execute, and one in Check if it can be refused beforehand.
constexpr OperationRow<Array> kOperations[] = {
    {{OP_HEAL_ARRAY, 2, 2, 1, 1, false, -1, 3, kConfirmHealArray}, AddDriveList},
    {{OP_GET_COLLECTION_FOR_HEAL_ARRAY, 2, 2, 1, 1, false, -1, 3}, AddParameter<PROP_LONG_PARAM, false, std::uint64_t>},
    {{OP_ADD_DISK, 2, 2, 1, 1, false, -1, 3}, AddDriveList},
    {{OP_REMOVE_DISK, 2, 2, 1, 1, false, -1, 3}, AddDriveList},
    {{OP_COLLECTION_FOR_ADD_REM_PD_ARRAY, 2, 2, 1, 1, false, -1, 3},
     AddParameter<PROP_STRING_PARAM, true, std::string>},
};

/// The data drives that have failed or are missing. The array's own count of failed drives takes in its spares.
std::size_t DrivesToReplace(const Array& array)
{
    // Starts from the full number of data drives and takes off each one that is found and has not
    // failed; what remains is failed or missing. With 5 data drives, 4 of them enumerated and 1 of
    // those failed, 5 - 3 leaves 2.
    std::size_t lost = drive_counts::Data(SA_GetArrayPhysicalDriveCounts(array.m_CDA, array.Number()));
    for (const std::uint16_t drive : Enumerate(SA_EnumerateArrayDataDrives, array.m_CDA, array.Number())) {
        const SA_DRIVE_SEVERITY severity = pd_status::Severity(SA_GetPhysicalDriveStatusInfo(array.m_CDA, drive));
        // The test for 0 keeps the unsigned count from wrapping round if more working drives are
        // enumerated than the count says.
        if (severity != SA_DRIVE_SEVERITY::kFailed && lost != 0) --lost;
    }
    return lost;
}

/// The drives of the array's adapter that could each replace a failed one.
std::vector<std::uint64_t> HealCandidates(const PluginState& state, const Array& array)
{
    std::vector<std::uint64_t> candidates;
    for (const auto& drive : state.m_PhysicalDrives) {
        if (drive.m_AdapterIndex != array.m_AdapterIndex) continue;
        // Asks about each drive by itself. Whether a set of them works together is asked only in
        // Heal, with the drives actually chosen.
        const auto reason = SA_CanHealArrayWithPhysicalDrive(array.m_CDA, array.Number(), drive.Number());
        if (reason == SA_CAN_HEAL::kAllowed) candidates.push_back(drive.Number());
    }
    return candidates;
}

_ERROR_CODE CheckHeal(PluginState& state, const Array& array)
{
    // An answer about the array that has the number now would hide a heal that the host's array needs.
    if (!StillNamesScannedArray(state, array, ArraySource::kCurrent)) return ERR_GENERAL;
    const std::size_t needed = DrivesToReplace(array);
    // An array that has lost nothing is refused too, since there is nothing to heal. Otherwise
    // there must be at least one candidate for every lost drive.
    return needed != 0 && HealCandidates(state, array).size() >= needed ? ERR_SUCCESS : ERR_GENERAL;
}

_ERROR_CODE CollectHealCandidates(PluginState& state, const Array& array, COperation& operation)
{
    // The request's parameter goes first, so that the answer consists of exactly the two
    // properties added below: the candidates, then the number to replace.
    operation.m_Properties.clear();
    // Drives that could heal the array that has the number now would be offered for the host's array. The answer keeps
    // its two properties all the same, with no drive and none to replace.
    const bool named = StillNamesScannedArray(state, array, ArraySource::kCurrent);
    operation.m_Properties.emplace_back().SetValue(named ? HealCandidates(state, array) : std::vector<std::uint64_t>{});
    operation.m_Properties.emplace_back().SetValue(std::uint64_t{named ? DrivesToReplace(array) : 0});
    return named ? ERR_SUCCESS : ERR_GENERAL;
}

/// Takes as many drives from the front of the list as the array has lost.
_ERROR_CODE Heal(PluginState& state, const Array& array, std::span<const std::uint64_t> offered)
{
    // Comes before the count, because DrivesToReplace goes by the number and would otherwise count
    // the losses of another array.
    if (!StillNamesScannedArray(state, array, ArraySource::kCurrent)) return ERR_GENERAL;
    const std::size_t needed = DrivesToReplace(array);
    // A short list is refused, while surplus drives are ignored: of 3 offered with 2 needed, the
    // first 2 are used. The check also keeps `first` within the list.
    if (offered.size() < needed) return ERR_INVALID_PARAMETER;
    const auto drives = ToDriveNumbers(offered.first(needed));
    if (!drives) return ERR_GENERAL;

    // Created only once the parameters have been accepted, so the early returns above never mark
    // the plugin busy.
    BusyGuard busy(state);
    // The heal starts only if the storage core allows this exact set of drives; the `||` skips it
    // otherwise.
    if (SA_CanHealArray(array.m_CDA, array.Number(), drives->data(), drives->size()) != SA_CAN_HEAL::kAllowed ||
        SA_HealArray(array.m_CDA, array.Number(), drives->data(), drives->size()) != SA_HEAL_RESULT::kDone) {
        TraceAction("LEAVE: ExecuteArrayOperation OP_HEAL_ARRAY Error: %d") << ERR_GENERAL;
        return ERR_GENERAL;
    }
    // Only this path tells the guard to keep its state; the failure above returns without doing
    // so.
    return busy.KeepIfSuccessful(ERR_SUCCESS);
}

_ERROR_CODE SetSpareType(PluginState& state, const Array& array, _PROPERTY_VALUE value)
{
    const auto type = spareTypeMap.Find(value);
    if (!type) return ERR_INVALID_PARAMETER;
    // Each step runs only if the one before it succeeded. No editable configuration is opened
    // here, which is why the number is checked against the current arrays.
    const bool changed =
        StillNamesScannedArray(state, array, ArraySource::kCurrent) &&
        SA_CanChangeArraySpareType(array.m_CDA, array.Number(), *type) == SA_CAN_CHANGE_SPARE_TYPE::kAllowed &&
        SA_ChangeArraySpareType(array.m_CDA, array.Number(), *type) == SA_SPARE_CHANGE_RESULT::kDone;
    return changed ? ERR_SUCCESS : ERR_GENERAL;
}

_ERROR_CODE Check(PluginState& state, const Array& array, _OPERATION_ID id)
{
    switch (id) {
        case OP_ADD_DISK: return CheckResize(state, array, Resize::kAdd);
        case OP_REMOVE_DISK: return CheckResize(state, array, Resize::kRemove);
        case OP_HEAL_ARRAY: return CheckHeal(state, array);
        // Covers the two collections, which report their own errors when executed. An unknown id
        // passes here as well and is refused by Execute.
        default: return ERR_SUCCESS;
    }
}

_ERROR_CODE Execute(PluginState& state, const Array& array, COperation& operation)
{
    // Takes either a property type or a property id as the key: healing looks its list up by type,
    // resizing by id.
    const auto list = [&](auto key) { return ListOf(FindParameter(operation.m_Properties, key)); };
    switch (operation.m_OperationID) {
        case OP_HEAL_ARRAY: return Heal(state, array, list(TYPE_MULTI_LONG));
        // The collections get the whole operation, because they replace its properties with their
        // answer.
        case OP_GET_COLLECTION_FOR_HEAL_ARRAY: return CollectHealCandidates(state, array, operation);
        case OP_ADD_DISK: return AddDisksToArray(state, array, list(PROP_MULTI_LONG_PARAM));
        case OP_REMOVE_DISK: return RemoveDisksFromArray(state, array, list(PROP_MULTI_LONG_PARAM));
        case OP_COLLECTION_FOR_ADD_REM_PD_ARRAY: return CollectResizeCandidates(state, array, operation);
        default: return ERR_INVALID_OPERATION;
    }
}

}  // namespace

// Accepts the spare type and nothing else. The model is not updated here, so after a success it
// still holds what the last scan read.
_ERROR_CODE SetArrayProperty(PluginState& state, Array& array, const CProperty& property)
{
    TraceCall("ENTER SetArrayProperty (0x%x)") << array.m_AdapterNumber;
    if (property.m_ID != PROP_ARRAY_SPARE_TYPE) {
        TraceCall("LEAVE SetArrayProperty -> ERR_INVALID_PROPERTY");
        return ERR_INVALID_PROPERTY;
    }
    const _ERROR_CODE result = SetSpareType(state, array, ChoiceOf(&property));
    TraceCall("LEAVE SetArrayProperty -> %d") << result;
    return result;
}

_ERROR_CODE GetArrayOperations(const PluginState& state, const Array& array, std::vector<COperation>& operations)
{
    const TracedCall call("ENTER GetArrayOperations()", "LEAVE GetArrayOperations() -> %d");
    // The rows here add their parameters without asking the storage core, so listing does not tell
    // whether an operation would be allowed now.
    return ListOperations(kOperations, state, array, operations);
}

_ERROR_CODE CheckArrayOperation(PluginState& state, Array& array, COperation& operation)
{
    TracedCall call("ENTER CheckArrayOperation()", "LEAVE CheckArrayOperation() -> %d");
    TraceCall("ENTER CheckArrayOperation () for %d") << operation.m_OperationID;
    // Returns passes the result through, which lets the closing trace line show it.
    return call.Returns(Check(state, array, operation.m_OperationID));
}

_ERROR_CODE ExecuteArrayOperation(PluginState& state, Array& array, COperation& operation)
{
    TracedCall call("ENTER ExecuteArrayOperation()", "LEAVE ExecuteArrayOperation() -> %d");
    TraceCall("ENTER ExecuteArrayOperation () for %d") << operation.m_OperationID;
    // The operation is both input and output: a collection leaves its answer in the properties
    // that held the parameters.
    return call.Returns(Execute(state, array, operation));
}

}  // namespace ESXI_Vaduderez
