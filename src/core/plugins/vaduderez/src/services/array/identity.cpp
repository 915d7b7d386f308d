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
    return std::ranges::find_first_of(logical_drives, others) != logical_drives.end();
}

bool StillNamesScannedArray(PluginState& state, const CVizirAzidodaZeviArray& array, ArraySource source)
{
    if (IsSameArray(array.m_LogicalDriveNumbers, LogicalDrivesOfArray(array.m_CDA, array.Number(), source)))
        return true;
    TraceData("Array %d of adapter %d is not the one that the last scan found: rescan first")
        << array.m_Number << array.m_AdapterNumber;
    // No controller event tells that the numbers moved, so nothing else would rescan the controller.
    if (const auto* adapter = state.FindAdapter(array.m_CDA)) {
        state.SendEventAdapter(*adapter, PI::EVT_SCAN_CONFIGURATION, PI::SEVERITY_INFORMATION);
    }
    return false;
}

bool StillNamesScannedArray(PluginState& state, PCDA cda, std::uint16_t number, ArraySource source)
{
    const auto* array =
        FindIf(state.m_Arrays, [&](const auto& each) { return each.m_CDA == cda && each.Number() == number; });
    if (array) return StillNamesScannedArray(state, *array, source);
    TraceData("The last scan found no array %d") << number;
    return false;
}

}  // namespace ESXI_Vaduderez
