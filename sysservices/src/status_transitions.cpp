#include "vekx/status_transitions.h"

#include "vek/ids/enumerations.h"

namespace VEKX {

using namespace PI;

namespace {

/// The statuses of a physical drive that its events do not tell apart.
enum Group { kAvailable, kFailed, kHotSpare, kRebuilding, kOperational, kOffline, kSystem, kGroupCount };

struct PhysicalStatus {
    _PROPERTY_VALUE value;
    Group group;
};

constexpr PhysicalStatus kPhysicalStatuses[] = {
    {VAL_AVAILABLE, kAvailable},
    {VAL_AVAILABLE_SMART, kAvailable},
    {VAL_FAILED, kFailed},
    {VAL_FAILED_SMART, kFailed},
    {VAL_GLOBAL_HOTSPARE, kHotSpare},
    {VAL_GLOBAL_HOTSPARE_SMART, kHotSpare},
    {VAL_DEDICATED_HOTSPARE, kHotSpare},
    {VAL_DEDICATED_HOTSPARE_SMART, kHotSpare},
    {VAL_REBUILDING, kRebuilding},
    {VAL_REBUILDING_SMART, kRebuilding},
    {VAL_OPERATIONAL, kOperational},
    {VAL_OPERATIONAL_SMART, kOperational},
    {VAL_OFFLINE, kOffline},
    {VAL_OFFLINE_SMART, kOffline},
    {VAL_SYSTEM, kSystem},
    {VAL_SYSTEM_SMART, kSystem},
};

/// By the old group, then by the new.
constexpr _EVT_ID kPhysicalEvents[kGroupCount][kGroupCount] = {
    {EVT_PD_STATE_CHANGE_AVAIL_TO_AVAIL, EVT_PD_STATE_CHANGE_AVAIL_TO_FAIL, EVT_PD_STATE_CHANGE_AVAIL_TO_HS,
     EVT_PD_STATE_CHANGE_AVAIL_TO_RBLD, EVT_PD_STATE_CHANGE_AVAIL_TO_OP, EVT_PD_STATE_CHANGE_AVAIL_TO_OFFL,
     EVT_PD_STATE_CHANGE_AVAIL_TO_SYS},
    {EVT_PD_STATE_CHANGE_FAIL_TO_AVAIL, EVT_PD_STATE_CHANGE_FAIL_TO_FAIL, EVT_PD_STATE_CHANGE_FAIL_TO_HS,
     EVT_PD_STATE_CHANGE_FAIL_TO_RBLD, EVT_PD_STATE_CHANGE_FAIL_TO_OP, EVT_PD_STATE_CHANGE_FAIL_TO_OFFL,
     EVT_PD_STATE_CHANGE_FAIL_TO_SYS},
    {EVT_PD_STATE_CHANGE_HS_TO_AVAIL, EVT_PD_STATE_CHANGE_HS_TO_FAIL, EVT_PD_STATE_CHANGE_HS_TO_HS,
     EVT_PD_STATE_CHANGE_HS_TO_RBLD, EVT_PD_STATE_CHANGE_HS_TO_OP, EVT_PD_STATE_CHANGE_HS_TO_OFFL,
     EVT_PD_STATE_CHANGE_HS_TO_SYS},
    {EVT_PD_STATE_CHANGE_RBLD_TO_AVAIL, EVT_PD_STATE_CHANGE_RBLD_TO_FAIL, EVT_PD_STATE_CHANGE_RBLD_TO_HS,
     EVT_PD_STATE_CHANGE_RBLD_TO_RBLD, EVT_PD_STATE_CHANGE_RBLD_TO_OP, EVT_PD_STATE_CHANGE_RBLD_TO_OFFL,
     EVT_PD_STATE_CHANGE_RBLD_TO_SYS},
    {EVT_PD_STATE_CHANGE_OP_TO_AVAIL, EVT_PD_STATE_CHANGE_OP_TO_FAIL, EVT_PD_STATE_CHANGE_OP_TO_HS,
     EVT_PD_STATE_CHANGE_OP_TO_RBLD, EVT_PD_STATE_CHANGE_OP_TO_OP, EVT_PD_STATE_CHANGE_OP_TO_OFFL,
     EVT_PD_STATE_CHANGE_OP_TO_SYS},
    {EVT_PD_STATE_CHANGE_OFFL_TO_AVAIL, EVT_PD_STATE_CHANGE_OFFL_TO_FAIL, EVT_PD_STATE_CHANGE_OFFL_TO_HS,
     EVT_PD_STATE_CHANGE_OFFL_TO_RBLD, EVT_PD_STATE_CHANGE_OFFL_TO_OP, EVT_PD_STATE_CHANGE_OFFL_TO_OFFL,
     EVT_PD_STATE_CHANGE_OFFL_TO_SYS},
    {EVT_PD_STATE_CHANGE_SYS_TO_AVAIL, EVT_PD_STATE_CHANGE_SYS_TO_FAIL, EVT_PD_STATE_CHANGE_SYS_TO_HS,
     EVT_PD_STATE_CHANGE_SYS_TO_RBLD, EVT_PD_STATE_CHANGE_SYS_TO_OP, EVT_PD_STATE_CHANGE_SYS_TO_OFFL,
     EVT_PD_STATE_CHANGE_SYS_TO_SYS},
};

_SEVERITY SeverityOfBecoming(Group group)
{
    switch (group) {
        case kFailed: return SEVERITY_ERROR;
        case kOffline: return SEVERITY_WARNING;
        default: return SEVERITY_INFORMATION;
    }
}

StatusMap PhysicalDriveTransitions()
{
    StatusMap transitions;
    for (const PhysicalStatus& from : kPhysicalStatuses) {
        for (const PhysicalStatus& to : kPhysicalStatuses) {
            const std::uint32_t event = kPhysicalEvents[from.group][to.group];
            transitions.insert({{from.value, to.value}, {event, SeverityOfBecoming(to.group)}});
        }
    }
    return transitions;
}

bool Find(const StatusMap& transitions, const CStateChange& change, CStateChangeEvent& event)
{
    const auto found = transitions.find(change);
    if (found == transitions.end()) return false;
    event = found->second;
    return true;
}

}  // namespace

const StatusMap logicalDriveStatusMap = {
    {{VAL_OPERATIONAL, VAL_DEGRADED}, {EVT_LD_STATE_CHANGE_OP_TO_DEG, SEVERITY_ERROR}},
    {{VAL_OPERATIONAL, VAL_FAILED}, {EVT_LD_STATE_CHANGE_OP_TO_FAIL, SEVERITY_ERROR}},
    {{VAL_OPERATIONAL, VAL_PARTIALLY_DEGRADED}, {EVT_LD_STATE_CHANGE_OP_TO_PAR_DEG, SEVERITY_WARNING}},
    {{VAL_DEGRADED, VAL_OPERATIONAL}, {EVT_LD_STATE_CHANGE_DEG_TO_OP, SEVERITY_INFORMATION}},
    {{VAL_DEGRADED, VAL_FAILED}, {EVT_LD_STATE_CHANGE_DEG_TO_FAIL, SEVERITY_ERROR}},
    {{VAL_DEGRADED, VAL_PARTIALLY_DEGRADED}, {EVT_LD_STATE_CHANGE_DEG_TO_PAR_DEG, SEVERITY_WARNING}},
    {{VAL_FAILED, VAL_OPERATIONAL}, {EVT_LD_STATE_CHANGE_FAIL_TO_OP, SEVERITY_INFORMATION}},
    {{VAL_FAILED, VAL_DEGRADED}, {EVT_LD_STATE_CHANGE_FAIL_TO_DEG, SEVERITY_WARNING}},
    {{VAL_FAILED, VAL_PARTIALLY_DEGRADED}, {EVT_LD_STATE_CHANGE_FAIL_TO_PAR_DEG, SEVERITY_WARNING}},
    {{VAL_PARTIALLY_DEGRADED, VAL_OPERATIONAL}, {EVT_LD_STATE_CHANGE_PAR_DEG_TO_OP, SEVERITY_INFORMATION}},
    {{VAL_PARTIALLY_DEGRADED, VAL_DEGRADED}, {EVT_LD_STATE_CHANGE_PAR_DEG_TO_DEG, SEVERITY_WARNING}},
    {{VAL_PARTIALLY_DEGRADED, VAL_FAILED}, {EVT_LD_STATE_CHANGE_PAR_DEG_TO_FAIL, SEVERITY_ERROR}},
};

const StatusMap physicalDriveStatusMap = PhysicalDriveTransitions();

bool FindStatusTransitionLD(const CStateChange& change, CStateChangeEvent& event)
{
    return Find(logicalDriveStatusMap, change, event);
}

bool FindStatusTransitionPD(const CStateChange& change, CStateChangeEvent& event)
{
    return Find(physicalDriveStatusMap, change, event);
}

}  // namespace VEKX
