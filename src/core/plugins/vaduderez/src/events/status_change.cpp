/*
 * Turns a change between two status values into the event id and severity that report it.
 * GetStatusChangeEvent tries the physical drive's states first and the logical drive's second.
 * Both lookups find the old and the new status in a constant list and use them to pick the row and
 * column of a table of ids. A lookup writes to the event only after both values are found and
 * differ, so a failed first attempt leaves nothing for the second to undo.
 */
#include "events/status_change.h"

#include <algorithm>
#include <iterator>

namespace ESXI_Vaduderez {
namespace {

using namespace PI;

// Fills the diagonals, where the old and the new state are the same. The lookups return false
// before they would read it. The diagonal of kSpare holds a real id instead, since two rows of
// kDriveStates lead there.
constexpr _EVT_ID kNoEvent = EVT_UNDEFINED;

/// The states of a physical drive that its events do not tell apart.
enum Group { kAvailable, kOffline, kFailed, kOperational, kSpare, kRebuilding, kHba, kMigrating, kUnknown, kGroups };

/// A state, with and without a SMART error. A change between the two has no event.
struct DriveState {
    _PROPERTY_VALUE plain;
    _PROPERTY_VALUE with_smart_error;
    Group group;
};

// The order of these rows is free, because each carries its group. The order of Group is not: it
// numbers the rows and columns of pdStatusChangeTable. VAL_UNKNOWN has no SMART counterpart here
// and stands in both places.
constexpr DriveState kDriveStates[] = {
    {VAL_AVAILABLE, VAL_AVAILABLE_SMART, kAvailable},
    {VAL_OFFLINE, VAL_OFFLINE_SMART, kOffline},
    {VAL_FAILED, VAL_FAILED_SMART, kFailed},
    {VAL_OPERATIONAL, VAL_OPERATIONAL_SMART, kOperational},
    {VAL_DEDICATED_HOTSPARE, VAL_DEDICATED_HOTSPARE_SMART, kSpare},
    {VAL_AUTO_REPLACE_HOTSPARE, VAL_AUTO_REPLACE_HOTSPARE_SMART, kSpare},
    {VAL_REBUILDING, VAL_REBUILDING_SMART, kRebuilding},
    {VAL_HBA, VAL_HBA_SMART, kHba},
    {VAL_MIGRATING, VAL_MIGRATING_SMART, kMigrating},
    {VAL_UNKNOWN, VAL_UNKNOWN, kUnknown},
};

/// By the old group, then by the new.
constexpr _EVT_ID pdStatusChangeTable[kGroups][kGroups] = {
    {kNoEvent, EVT_PD_STATE_CHANGE_AVAIL_TO_OFFL, EVT_PD_STATE_CHANGE_AVAIL_TO_FAIL, EVT_PD_STATE_CHANGE_AVAIL_TO_OP,
     EVT_PD_STATE_CHANGE_AVAIL_TO_HS, EVT_PD_STATE_CHANGE_AVAIL_TO_RBLD, EVT_PD_STATE_CHANGE_AVAIL_TO_HBA,
     EVT_PD_STATE_CHANGE_AVAIL_TO_MIGRATING, EVT_PD_STATE_CHANGE_AVAIL_TO_UNK},
    {EVT_PD_STATE_CHANGE_OFFL_TO_AVAIL, kNoEvent, EVT_PD_STATE_CHANGE_OFFL_TO_FAIL, EVT_PD_STATE_CHANGE_OFFL_TO_OP,
     EVT_PD_STATE_CHANGE_OFFL_TO_HS, EVT_PD_STATE_CHANGE_OFFL_TO_RBLD, EVT_PD_STATE_CHANGE_OFFL_TO_HBA,
     EVT_PD_STATE_CHANGE_OFFL_TO_MIGRATING, EVT_PD_STATE_CHANGE_OFFL_TO_UNK},
    {EVT_PD_STATE_CHANGE_FAIL_TO_AVAIL, EVT_PD_STATE_CHANGE_FAIL_TO_OFFL, kNoEvent, EVT_PD_STATE_CHANGE_FAIL_TO_OP,
     EVT_PD_STATE_CHANGE_FAIL_TO_HS, EVT_PD_STATE_CHANGE_FAIL_TO_RBLD, EVT_PD_STATE_CHANGE_FAIL_TO_HBA,
     EVT_PD_STATE_CHANGE_FAIL_TO_MIGRATING, EVT_PD_STATE_CHANGE_FAIL_TO_UNK},
    {EVT_PD_STATE_CHANGE_OP_TO_AVAIL, EVT_PD_STATE_CHANGE_OP_TO_OFFL, EVT_PD_STATE_CHANGE_OP_TO_FAIL, kNoEvent,
     EVT_PD_STATE_CHANGE_OP_TO_HS, EVT_PD_STATE_CHANGE_OP_TO_RBLD, EVT_PD_STATE_CHANGE_OP_TO_HBA,
     EVT_PD_STATE_CHANGE_OP_TO_MIGRATING, EVT_PD_STATE_CHANGE_OP_TO_UNK},
    {EVT_PD_STATE_CHANGE_HS_TO_AVAIL, EVT_PD_STATE_CHANGE_HS_TO_OFFL, EVT_PD_STATE_CHANGE_HS_TO_FAIL,
     EVT_PD_STATE_CHANGE_HS_TO_OP, EVT_PD_STATE_CHANGE_HS_TO_HS, EVT_PD_STATE_CHANGE_HS_TO_RBLD,
     EVT_PD_STATE_CHANGE_HS_TO_HBA, EVT_PD_STATE_CHANGE_HS_TO_MIGRATING, EVT_PD_STATE_CHANGE_HS_TO_UNK},
    {EVT_PD_STATE_CHANGE_RBLD_TO_AVAIL, EVT_PD_STATE_CHANGE_RBLD_TO_OFFL, EVT_PD_STATE_CHANGE_RBLD_TO_FAIL,
     EVT_PD_STATE_CHANGE_RBLD_TO_OP, EVT_PD_STATE_CHANGE_RBLD_TO_HS, kNoEvent, EVT_PD_STATE_CHANGE_RBLD_TO_HBA,
     EVT_PD_STATE_CHANGE_RBLD_TO_MIGRATING, EVT_PD_STATE_CHANGE_RBLD_TO_UNK},
    {EVT_PD_STATE_CHANGE_HBA_TO_AVAIL, EVT_PD_STATE_CHANGE_HBA_TO_OFFL, EVT_PD_STATE_CHANGE_HBA_TO_FAIL,
     EVT_PD_STATE_CHANGE_HBA_TO_OP, EVT_PD_STATE_CHANGE_HBA_TO_HS, EVT_PD_STATE_CHANGE_HBA_TO_RBLD, kNoEvent,
     EVT_PD_STATE_CHANGE_HBA_TO_MIGRATING, EVT_PD_STATE_CHANGE_HBA_TO_UNK},
    {EVT_PD_STATE_CHANGE_MIGRATING_TO_AVAIL, EVT_PD_STATE_CHANGE_MIGRATING_TO_OFFL,
     EVT_PD_STATE_CHANGE_MIGRATING_TO_FAIL, EVT_PD_STATE_CHANGE_MIGRATING_TO_OP, EVT_PD_STATE_CHANGE_MIGRATING_TO_HS,
     EVT_PD_STATE_CHANGE_MIGRATING_TO_RBLD, EVT_PD_STATE_CHANGE_MIGRATING_TO_HBA, kNoEvent,
     EVT_PD_STATE_CHANGE_MIGRATING_TO_UNK},
    {EVT_PD_STATE_CHANGE_UNK_TO_AVAIL, EVT_PD_STATE_CHANGE_UNK_TO_OFFL, EVT_PD_STATE_CHANGE_UNK_TO_FAIL,
     EVT_PD_STATE_CHANGE_UNK_TO_OP, EVT_PD_STATE_CHANGE_UNK_TO_HS, EVT_PD_STATE_CHANGE_UNK_TO_RBLD,
     EVT_PD_STATE_CHANGE_UNK_TO_HBA, EVT_PD_STATE_CHANGE_UNK_TO_MIGRATING, kNoEvent},
};

// The position of a value here is its row and column in ldStatusChangeTable, so the two orders
// must match. A value added without its ids still compiles and leaves value-initialised entries in
// the table.
constexpr _PROPERTY_VALUE kVolumeStates[] = {VAL_OPERATIONAL, VAL_DEGRADED, VAL_PARTIALLY_DEGRADED, VAL_FAILED,
                                             VAL_UNKNOWN};

/// By the old state, then by the new.
constexpr _EVT_ID ldStatusChangeTable[std::size(kVolumeStates)][std::size(kVolumeStates)] = {
    {kNoEvent, EVT_LD_STATE_CHANGE_OP_TO_DEG, EVT_LD_STATE_CHANGE_OP_TO_PAR_DEG, EVT_LD_STATE_CHANGE_OP_TO_FAIL,
     EVT_LD_STATE_CHANGE_OP_TO_UNK},
    {EVT_LD_STATE_CHANGE_DEG_TO_OP, kNoEvent, EVT_LD_STATE_CHANGE_DEG_TO_PAR_DEG, EVT_LD_STATE_CHANGE_DEG_TO_FAIL,
     EVT_LD_STATE_CHANGE_DEG_TO_UNK},
    {EVT_LD_STATE_CHANGE_PAR_DEG_TO_OP, EVT_LD_STATE_CHANGE_PAR_DEG_TO_DEG, kNoEvent,
     EVT_LD_STATE_CHANGE_PAR_DEG_TO_FAIL, EVT_LD_STATE_CHANGE_PAR_DEG_TO_UNK},
    {EVT_LD_STATE_CHANGE_FAIL_TO_OP, EVT_LD_STATE_CHANGE_FAIL_TO_DEG, EVT_LD_STATE_CHANGE_FAIL_TO_PAR_DEG, kNoEvent,
     EVT_LD_STATE_CHANGE_FAIL_TO_UNK},
    {EVT_LD_STATE_CHANGE_UNK_TO_OP, EVT_LD_STATE_CHANGE_UNK_TO_DEG, EVT_LD_STATE_CHANGE_UNK_TO_PAR_DEG,
     EVT_LD_STATE_CHANGE_UNK_TO_FAIL, kNoEvent},
};

// Gives the row that holds the status in either column, or null when none does. The pointer leads
// into kDriveStates itself, so comparing two results tells whether both statuses share a row.
const DriveState* FindDriveState(_PROPERTY_VALUE status)
{
    const auto* state = std::ranges::find_if(kDriveStates, [status](const DriveState& each) {
        return each.plain == status || each.with_smart_error == status;
    });
    return state == std::end(kDriveStates) ? nullptr : state;
}

// Judges the new state alone: a drive that goes from failed to operational is reported as
// information, and one that goes from operational to offline as a warning.
_SEVERITY SeverityOfBecoming(Group group)
{
    if (group == kFailed) return SEVERITY_ERROR;
    return group == kOffline || group == kUnknown ? SEVERITY_WARNING : SEVERITY_INFORMATION;
}

bool NamePhysicalDriveChange(_PROPERTY_VALUE old_status, _PROPERTY_VALUE new_status, CEvent& event)
{
    const DriveState* from = FindDriveState(old_status);
    const DriveState* to = FindDriveState(new_status);
    // Compares rows, not groups. VAL_DEDICATED_HOTSPARE to VAL_AUTO_REPLACE_HOTSPARE crosses two
    // rows of kSpare and gives EVT_PD_STATE_CHANGE_HS_TO_HS, while VAL_OPERATIONAL to
    // VAL_OPERATIONAL_SMART stays in one row and gives false.
    if (!from || !to || from == to) return false;

    event.m_EventID = pdStatusChangeTable[from->group][to->group];
    event.m_Severity = SeverityOfBecoming(to->group);
    return true;
}

bool NameLogicalDriveChange(_PROPERTY_VALUE old_status, _PROPERTY_VALUE new_status, CEvent& event)
{
    const auto* from = std::ranges::find(kVolumeStates, old_status);
    const auto* to = std::ranges::find(kVolumeStates, new_status);
    if (from == std::end(kVolumeStates) || to == std::end(kVolumeStates) || from == to) return false;

    // The distances from the start of kVolumeStates are the indexes: VAL_DEGRADED at 1 to
    // VAL_OPERATIONAL at 0 reads row 1, column 0, which is EVT_LD_STATE_CHANGE_DEG_TO_OP, and the
    // severity is information.
    event.m_EventID = ldStatusChangeTable[from - kVolumeStates][to - kVolumeStates];
    event.m_Severity = new_status == VAL_OPERATIONAL ? SEVERITY_INFORMATION : SEVERITY_WARNING;
    return true;
}

}  // namespace

bool GetStatusChangeEvent(_PROPERTY_VALUE old_status, _PROPERTY_VALUE new_status, CEvent& event)
{
    // The order decides for statuses that are in both lists: VAL_OPERATIONAL to VAL_FAILED gets
    // the physical drive's id and SEVERITY_ERROR. The second lookup names changes from or to
    // VAL_DEGRADED or VAL_PARTIALLY_DEGRADED, which kDriveStates does not list.
    return NamePhysicalDriveChange(old_status, new_status, event) ||
           NameLogicalDriveChange(old_status, new_status, event);
}

}  // namespace ESXI_Vaduderez
