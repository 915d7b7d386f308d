/*
 * Grows and shrinks an array by staging the change in an editable configuration and committing it,
 * and works out beforehand which drives would do. Each path opens a Transaction first, then checks
 * that the array's number still names the scanned array, and only then asks or stages anything by
 * that number. The checks and the collection stage one drive in a Transaction that they never
 * commit, while the real change commits. Limits from the RAID levels come from the scanned model
 * and are combined with the storage core's answers in the JSON text.
 */
#include "services/array/data_drives.h"

#include <algorithm>
#include <optional>

#include "model/value_maps.h"
#include "services/array/identity.h"
#include "services/parameters.h"
#include "services/transaction.h"
#include "storagecore/editable_array.h"
#include "storagecore/sizing.h"
#include "text.h"
#include "trace.h"

namespace ESXI_Vaduderez {

using namespace PI;

namespace {

using Array = CVizirAzidodaZeviArray;

// Brings the reasons of the add and the remove question down to one type, with just the cases that
// callers treat differently.
enum class Verdict { kAllowed, kNotSupported, kStripeTooLarge, kRefused };

// Passes the same five arguments to whichever function it is given, so that asking and staging
// can't drift apart in what they describe.
template <class Function>
auto Call(Function function, const Array& array, std::span<const std::uint16_t> drives)
{
    return function(array.m_CDA, array.Number(), drives.data(), drives.size(), SA_PARITY_GROUP_MODE::kKeepCount);
}

Verdict CanStage(const Array& array, std::span<const std::uint16_t> drives, Resize resize)
{
    // A template, so that it takes the reason type of either question; that type must have the
    // three names used here.
    const auto verdict = []<class Reason>(Reason reason) {
        if (reason == Reason::kAllowed) return Verdict::kAllowed;
        if (reason == Reason::kStripeTooLarge) return Verdict::kStripeTooLarge;
        return reason == Reason::kNotSupported ? Verdict::kNotSupported : Verdict::kRefused;
    };
    return resize == Resize::kAdd ? verdict(Call(SA_CanAddEditableArrayDataDrives, array, drives))
                                  : verdict(Call(SA_CanRemoveEditableArrayDataDrives, array, drives));
}

bool LiesOn(const CVizirAzidodaZeviLogicalDrive& drive, const Array& array)
{
    // Both parts are needed, as an array number is unique only within its adapter.
    return drive.m_AdapterIndex == array.m_AdapterIndex && drive.m_ArrayNumber == array.Number();
}

/// The largest strip whose full stripe the controller holds, 0 when none does.
std::uint64_t LargestSafeStrip(PCDA cda, std::uint16_t drives, SA_RAID_LEVEL level, std::uint8_t parity_groups)
{
    const auto strips = stripSizeMap.Keys();
    // Searches from the back, so the first hit is the largest, provided that the map's keys
    // ascend. With keys of 64K, 128K and 256K, of which only the last is unsafe, the result is
    // 128K.
    const auto safe = std::ranges::find_if(strips.rbegin(), strips.rend(), [&](std::uint64_t bytes) {
        return __SA_IsFullStripeSizeSafe(cda, drives, level, parity_groups, bytes);
    });
    return safe == strips.rend() ? 0 : *safe;
}

/// Names the first logical drive of the array whose strip would make the full stripe on the grown array too large.
void TraceStripLimit(const PluginState& state, const Array& array, std::size_t added)
{
    // The count after growing: 4 data drives and 2 added ones are judged as 6.
    const auto drives = static_cast<std::uint16_t>(array.m_DriveCounts.data + added);
    for (const auto& drive : state.m_LogicalDrives) {
        const auto strip = stripSizeMap.FindKey(drive.m_StripSize);
        // A drive whose strip size is not in the map has no size in bytes to compare, so it is
        // passed over.
        if (!LiesOn(drive, array) || !strip) continue;
        const std::uint64_t largest =
            LargestSafeStrip(array.m_CDA, drives, drive.m_RAIDLevelCode, static_cast<std::uint8_t>(drive.m_RAIDInfo));
        // With a limit of 0, when no strip is safe, every strip above 0 counts as too large.
        if (*strip <= largest) continue;
        TraceData(
            "Error: Array Expand refused: logical drive %d has a %dK strip, and this RAID level on %d drives takes "
            "at most %dK")
            << drive.Number() << ToKilobytes(*strip) << drives << ToKilobytes(largest);
        return;
    }
}

// Tries the change and asks for the reason only when it fails. True means that the change stands
// in the open editable configuration, not that the controller has it; the caller has to hold the
// Transaction and commit.
bool Stage(const PluginState& state, const Array& array, std::span<const std::uint16_t> drives, Resize resize)
{
    if (Call(resize == Resize::kAdd ? SA_AddEditableArrayDataDrives : SA_RemoveEditableArrayDataDrives, array,
             drives)) {
        return true;
    }
    const Verdict verdict = CanStage(array, drives, resize);
    if (verdict == Verdict::kNotSupported) TraceData("Error: Array Expand not supported");
    // A line more than for other refusals: without it nothing says which strip the grown array would take.
    if (verdict == Verdict::kStripeTooLarge && resize == Resize::kAdd) TraceStripLimit(state, array, drives.size());
    return false;
}

_ERROR_CODE ResizeArray(PluginState& state, const Array& array, std::span<const std::uint64_t> numbers, Resize resize)
{
    const auto drives = ToDriveNumbers(numbers);
    if (!drives) return ERR_GENERAL;
    Transaction change(array.m_CDA);
    // The order matters. Opening the configuration makes the storage core number its arrays anew,
    // so the number can be checked only afterwards, against the editable arrays, and nothing may
    // be staged before that check has passed.
    if (!change || !StillNamesScannedArray(state, array, ArraySource::kEditable) ||
        !Stage(state, array, *drives, resize)) {
        return ERR_GENERAL;
    }

    SA_CAN_COMMIT reason{};
    if (change.CommitEditableConfiguration(reason)) return ERR_SUCCESS;
    // The commit failed although no objection was given, so this line is the only hint at the
    // cause that is traced here.
    if (reason == SA_CAN_COMMIT::kAllowed) TraceData("Error: Failed to commit changes");
    return ERR_GENERAL;
}

/// The drives of the array's adapter that could each be added, or removed. Nothing while the array's number names
/// another array.
std::optional<DriveNumbers> Candidates(PluginState& state, const Array& array, Resize resize)
{
    const Transaction trial(array.m_CDA);
    // An empty list means that no drive will do. It is kept apart from nullopt, which means that
    // the number has moved and makes the collection fail.
    if (!trial) return DriveNumbers{};
    if (!StillNamesScannedArray(state, array, ArraySource::kEditable)) return std::nullopt;

    DriveNumbers candidates;
    for (const auto& drive : state.m_PhysicalDrives) {
        if (drive.m_AdapterIndex != array.m_AdapterIndex) continue;
        const std::uint16_t number = drive.Number();
        // Each drive is asked about alone, as a list of one, against the configuration as it was
        // opened. That is why the trial staging waits until the loop is over.
        if (CanStage(array, {&number, 1}, resize) == Verdict::kAllowed) candidates.push_back(number);
    }
    // What the commit may object to does not depend on the drive, so one candidate stands for all.
    const bool committable = !candidates.empty() && Stage(state, array, {candidates.data(), 1}, resize) &&
                             trial.CanCommit() == SA_CAN_COMMIT::kAllowed;
    return committable ? candidates : DriveNumbers{};
}

/// How many drives the RAID levels on an array leave room for.
struct Leeway {
    std::size_t add = 0;
    std::size_t remove = 0;
};

// Reads only the model. Gives nullopt when the adapter is not in the model or does not list the
// RAID level of one of the array's logical drives.
std::optional<Leeway> LeewayOf(const PluginState& state, const Array& array)
{
    const auto* adapter = state.FindAdapter(array.m_AdapterNumber);
    if (!adapter) return std::nullopt;

    // Subtraction that stops at 0, as the counts are unsigned: 8 and 5 give 3, while 5 and 8 give
    // 5 - 5 = 0 rather than a huge number.
    const auto excess = [](std::size_t more, std::size_t less) { return more - std::min(more, less); };
    // Stays 0 and 0 for an array on which the model has no logical drive.
    Leeway leeway;
    for (const auto& drive : state.m_LogicalDrives) {
        if (!LiesOn(drive, array)) continue;
        const auto level = adapter->m_RAIDLevels.find(drive.m_RAIDLevel);
        if (level == adapter->m_RAIDLevels.end()) {
            TraceAction("ExecuteArrayOperation OP_COLLECTION_FOR_ADD_REM_PD_ARRAY Error: RAID LEVEL %s not supported")
                << PropertyValueToString(drive.m_RAIDLevel);
            return std::nullopt;
        }
        leeway.add = std::max(leeway.add, excess(level->second.m_MaxDrives, array.m_DriveCounts.data));
        leeway.remove = std::max(leeway.remove, excess(array.m_DriveCounts.data, level->second.m_MinDrives));
    }
    return leeway;
}

// Drives 3 and 5 become "3,5". No drives give an empty text, which leaves a valid empty list
// between the brackets of the JSON.
std::string CommaSeparated(const DriveNumbers& drives)
{
    std::string text;
    for (const std::uint16_t drive : drives) text += (text.empty() ? "" : ",") + std::to_string(drive);
    return text;
}

}  // namespace

_ERROR_CODE AddDisksToArray(PluginState& state, const Array& array, std::span<const std::uint64_t> drives)
{
    return ResizeArray(state, array, drives, Resize::kAdd);
}

_ERROR_CODE RemoveDisksFromArray(PluginState& state, const Array& array, std::span<const std::uint64_t> drives)
{
    return ResizeArray(state, array, drives, Resize::kRemove);
}

_ERROR_CODE CheckResize(PluginState& state, const Array& array, Resize resize)
{
    // Answered from the model alone, before any configuration is opened, so a busy array gets its
    // own error code and not a general one.
    const bool expanding = std::ranges::any_of(state.m_LogicalDrives, [&](const auto& drive) {
        return LiesOn(drive, array) && drive.m_AdditionalStatus == VAL_EXPANDING;
    });
    if (expanding) return ERR_LOGICALDRIVE_BUSY;
    const auto candidates = Candidates(state, array, resize);
    return candidates && !candidates->empty() ? ERR_SUCCESS : ERR_GENERAL;
}

_ERROR_CODE CollectResizeCandidates(PluginState& state, const Array& array, COperation& operation)
{
    // Cleared before anything can fail, so that an error never leaves the request's own parameters
    // behind as if they were the answer.
    operation.m_Properties.clear();
    const auto leeway = LeewayOf(state, array);
    if (!leeway) return ERR_GENERAL;

    // The trial configuration is local to Candidates, so the one for adding is gone before the one
    // for removing is opened.
    const auto to_add = Candidates(state, array, Resize::kAdd);
    if (!to_add) return ERR_GENERAL;
    const auto to_remove = Candidates(state, array, Resize::kRemove);
    if (!to_remove) return ERR_GENERAL;
    // The lists name drives that would do singly; the maximum also respects the RAID levels. Three
    // candidates with room for two give "max_to_add":2 beside all three numbers.
    operation.m_Properties.emplace_back().SetValue(Format(
        R"({"max_to_add":%d,"max_to_remove":%d,"to_add":[%s],"to_remove":[%s]})", std::min(to_add->size(), leeway->add),
        std::min(to_remove->size(), leeway->remove), CommaSeparated(*to_add), CommaSeparated(*to_remove)));
    return ERR_SUCCESS;
}

}  // namespace ESXI_Vaduderez
