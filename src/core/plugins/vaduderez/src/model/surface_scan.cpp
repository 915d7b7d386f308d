#include "model/surface_scan.h"

namespace ESXI_Vaduderez {

std::vector<std::int32_t> getValues(std::span<const BitMapPair> table, std::uint16_t mask)
{
    std::vector<std::int32_t> values;
    for (const BitMapPair& row : table) {
        if (row.m_Mask & mask) values.push_back(row.m_Value);
    }
    return values;
}

std::vector<std::int32_t> getAllValues(std::span<const BitMapPair> table)
{
    std::vector<std::int32_t> values;
    for (const BitMapPair& row : table) values.push_back(row.m_Value);
    return values;
}

}  // namespace ESXI_Vaduderez
