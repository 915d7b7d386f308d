#pragma once

#include <compare>
#include <cstdint>
#include <map>

#include "vekx/export.h"

namespace VEKX {

/// A drive's status before and after a change, as PI::_PROPERTY_VALUE numbers.
struct CStateChange {
    std::int32_t m_OldStatus = 0;
    std::int32_t m_NewStatus = 0;

    auto operator<=>(const CStateChange&) const = default;
};

/// The event that reports a change: a PI::_EVT_ID and a PI::_SEVERITY number.
struct CStateChangeEvent {
    std::uint32_t m_EventID = 0;
    std::uint32_t m_Severity = 0;
};

using StatusMap = std::map<CStateChange, CStateChangeEvent>;

/// Every pair of two different statuses of a logical drive.
VEKX_API extern const StatusMap logicalDriveStatusMap;
/// Every pair of statuses of a physical drive, a status with itself included.
VEKX_API extern const StatusMap physicalDriveStatusMap;

/// False, with `event` left as it was, when a logical drive knows no such change.
VEKX_API bool FindStatusTransitionLD(const CStateChange& change, CStateChangeEvent& event);
/// The same for a physical drive.
VEKX_API bool FindStatusTransitionPD(const CStateChange& change, CStateChangeEvent& event);

}  // namespace VEKX
