// The states of a logical drive's surface scan: their bits, their property values and their texts.
#pragma once

#include <span>
#include <vector>

#include "model/value_map.h"
#include "pi/ids.h"
#include "storagecore/logical_drive_status.h"

namespace ESXI_Vaduderez {

struct BitMapPair {
    std::uint32_t m_Mask;
    PI::_PROPERTY_VALUE m_Value;
};

/// The values of the rows that share a bit with `mask`, in the order of the table.
std::vector<std::int32_t> getValues(std::span<const BitMapPair> table, std::uint16_t mask);
std::vector<std::int32_t> getAllValues(std::span<const BitMapPair> table);

inline constexpr BitMapPair surfaceScanStatusBits[] = {
    {surface_status::kComplete, PI::VAL_COMPLETE},
    {surface_status::kFailed, PI::VAL_FAILED},
    {surface_status::kNotStarted, PI::VAL_NOT_STARTED},
    {surface_status::kUsesParity, PI::VAL_USES_PARITY},
    {surface_status::kReadErrorInLastPass, PI::VAL_URE_LAST_PASS},
    {surface_status::kReadErrorInCurrentPass, PI::VAL_URE_CURRENT_PASS},
    {surface_status::kRapidInitializationRunning, PI::VAL_RPI_IN_PROGRESS},
    {surface_status::kScanning, PI::VAL_SCANNING},
    {surface_status::kParityInitializationRunning, PI::VAL_PARITY_INIT_IN_PROGRESS},
};

/// Has a text for every value of surfaceScanStatusBits.
inline constexpr auto srfaceScanStatusMap = MakeValueMap<std::int32_t, const char*>({
    {PI::VAL_FAILED, "Failed"},
    {PI::VAL_COMPLETE, "Complete"},
    {PI::VAL_RPI_IN_PROGRESS, "RPI in progress"},
    {PI::VAL_NOT_STARTED, "Not started"},
    {PI::VAL_USES_PARITY, "Uses parity"},
    {PI::VAL_URE_LAST_PASS, "URE last pass"},
    {PI::VAL_URE_CURRENT_PASS, "URE current pass"},
    {PI::VAL_PARITY_INIT_IN_PROGRESS, "Parity init in progress"},
    {PI::VAL_SCANNING, "Scanning"},
});

}  // namespace ESXI_Vaduderez
