/*
 * Tells whether an array number still means what the last scan found, by comparing logical drives
 * instead of numbers. The drives now under a number are read from the current or the editable
 * arrays and matched against those stored in the model. A mismatch is traced and leads to a
 * request to rescan the adapter, so a check can change the plugin's state.
 */
#include "services/array/identity.h"

#include <algorithm>

#include "scan/reading.h"
#include "storagecore/array.h"
#include "storagecore/editable_array.h"
#include "trace.h"

namespace ESXI_Vaduderez {

std::vector<std::uint16_t> LogicalDrivesOfArray(PCDA cda, std::uint16_t number, ArraySource source)
{
    std::vector<std::uint16_t> drives = source == ArraySource::kEditable
                                            ? Enumerate(SA_EnumerateEditableArrayLogicalDrives, cda, number)
                                            : Enumerate(SA_EnumerateArrayLogicalDrives, cda, number);
    std::ranges::sort(drives);
    return drives;
}

bool IsSameArray(const std::vector<std::uint16_t>& logical_drives, const std::vector<std::uint16_t>& others)
{
    // One common drive is enough, and neither list has to be sorted. An empty list matches
    // nothing, so an array without logical drives is never recognised, not even as itself.
    return std::ranges::find_first_of(logical_drives, others) != logical_drives.end();
}

namespace {

/// No controller event tells that the numbers moved, so nothing else would rescan the controller.
void AskForRescan(PluginState& state, PCDA cda)
{
    if (const auto* adapter = state.FindAdapter(cda)) state.RequestRescan(*adapter);
}

}  // namespace

const CVizirAzidodaZeviArray* ScannedArray(const PluginState& state, PCDA cda, std::uint16_t number)
{
    return FindIf(state.m_Arrays, [&](const auto& each) { return each.m_CDA == cda && each.Number() == number; });
}

bool StillNamesScannedArray(PluginState& state, const CVizirAzidodaZeviArray& array, ArraySource source)
{
    if (IsSameArray(array.m_LogicalDriveNumbers, LogicalDrivesOfArray(array.m_CDA, array.Number(), source)))
        return true;
    TraceData("Array %d of adapter %d is not the one that the last scan found: rescan first")
        << array.m_Number << array.m_AdapterNumber;
    AskForRescan(state, array.m_CDA);
    return false;
}

bool StillNamesScannedArray(PluginState& state, PCDA cda, std::uint16_t number, ArraySource source)
{
    if (const auto* array = ScannedArray(state, cda, number)) return StillNamesScannedArray(state, *array, source);
    // With no scanned array there is nothing to compare, and no rescan is requested on this path.
    TraceData("The last scan found no array %d") << number;
    return false;
}

ScannedNumber CompareWithScan(PluginState& state, PCDA cda, std::uint16_t number, ArraySource source)
{
    const std::vector<std::uint16_t> logical_drives = LogicalDrivesOfArray(cda, number, source);
    // Searches by drives, not by number, to find where the scan had this array.
    const auto* scanned = FindIf(state.m_Arrays, [&](const auto& each) {
        return each.m_CDA == cda && IsSameArray(each.m_LogicalDriveNumbers, logical_drives);
    });
    if (scanned && scanned->Number() == number) return ScannedNumber::kSame;
    // Both must be absent. If the array is new but its number belonged to another one, the result
    // is kMoved.
    if (!scanned && !ScannedArray(state, cda, number)) return ScannedNumber::kNone;
    TraceData("Array %d of the storage core is not numbered as the last scan had it: rescan first") << number;
    AskForRescan(state, cda);
    return ScannedNumber::kMoved;
}

}  // namespace ESXI_Vaduderez
