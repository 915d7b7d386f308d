#include "model/value_maps.h"
#include "services/listing.h"
#include "trace.h"

namespace ESXI_Vaduderez {

using namespace PI;
using Array = CVizirAzidodaZeviArray;

namespace {

constexpr std::array kStatuses{VAL_OPERATIONAL, VAL_DEGRADED, VAL_FAILED};
constexpr auto kSpareTypes = spareTypeMap.Keys();

template <std::uint64_t Array::Sizes::*Bytes>
bool Size(const PluginState&, const Array& array, CProperty& property)
{
    return Show(property, ToMegabytes(array.m_Sizes.*Bytes));
}

constexpr PropertyRow<Array> kProperties[] = {
    {PROP_STATUS, Choice<kStatuses, &Array::m_Status>},
    {PROP_NAME, Always<&Array::m_Name>, HELP_NONE, kSettable},
    {PROP_UNIQUE_ID, Always<&Array::m_Location>, HELP_NONE, kInternal},
    {PROP_PHYSICAL_SIZE, Size<&Array::Sizes::total_bytes>, HELP_NONE, kMegabytes},
    {PROP_ARRAY_FREE_CAPACITY, Size<&Array::Sizes::free_bytes>, HELP_NONE, kMegabytes},
    {PROP_VOLUMES_IN_ARRAY, Always<&Array::m_LogicalDriveCount>},
    {PROP_DISKS_IN_ARRAY, Always<&Array::m_DriveCounts, &Array::DriveCounts::data>},
    {PROP_ARRAY_SPARE_TYPE, Choice<kSpareTypes, &Array::m_SpareTypeValue>, HELP_NONE, kSettable},
    {PROP_HEALTH, ChoiceIfSet<kHealthChoices, &Array::m_HealthValue>},
    {PROP_HEALTH_ROLLUP, ChoiceIfSet<kHealthChoices, &Array::m_HealthRollupValue>},
    {PROP_BLOCK_SIZE, Always<&Array::m_BlockSize>, HELP_NONE, {.unit = UNITS_BYTE}},
    {PROP_ARRAY_NUMBER, Always<&Array::m_Number>, HELP_NONE, {.unit = UNITS_BYTE}},
    {PROP_CONFIGURATION, Always<&Array::m_Configuration>, HELP_NONE, kInternal},
};

}  // namespace

_ERROR_CODE GetArrayProperties(const PluginState& state, const Array& array, std::vector<CProperty>& properties,
                               _PROPERTY_ID filter)
{
    const TracedCall call("ENTER GetArrayProperties ()", "LEAVE GetArrayProperties() -> %d");
    return ListProperties(kProperties, state, array, properties, filter);
}

}  // namespace ESXI_Vaduderez
