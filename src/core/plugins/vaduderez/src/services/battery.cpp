// A battery has readings, and nothing to set or to do.

#include "services/listing.h"
#include "trace.h"

namespace ESXI_Vaduderez {

using namespace PI;
using Battery = CVizirAzidodaZeviBBU;

namespace {

constexpr std::array kStatuses{VAL_NORMAL, VAL_CHARGING, VAL_FAILED};

template <float Battery::*Member>
bool Reading(const PluginState&, const Battery& battery, CProperty& property)
{
    constexpr std::uint32_t kReadingFormat = 17;
    property.SetValue(battery.*Member);
    property.m_ValueFormat = kReadingFormat;
    return true;
}

/// Hosts expect an unsigned number, so it is signed only where it has to be.
bool Temperature(const PluginState&, const Battery& battery, CProperty& property)
{
    if (battery.m_Temperature >= 0) return Show(property, battery.m_Temperature);
    property.SetValue(battery.m_Temperature);
    return true;
}

constexpr PropertyRow<Battery> kProperties[] = {
    {PROP_STATUS, Choice<kStatuses, &Battery::m_Status>},
    {PROP_NAME, Always<&Battery::m_Name>, HELP_NONE, kSettable},
    {PROP_UNIQUE_ID, Always<&Battery::m_Location>, HELP_NONE, kInternal},
    {PROP_TYPE, Always<&Battery::m_TypeText>, HELP_BATTERY_TYPE},
    {PROP_DESIGN_VOLTAGE, Reading<&Battery::m_DesignVoltage>, HELP_BATTERY_DESIGN_VOLTAGE, {.unit = UNITS_VOLT}},
    {PROP_VOLTAGE, Reading<&Battery::m_Voltage>, HELP_BATTERY_VOLTAGE, Changing(UNITS_VOLT)},
    {PROP_CURRENT, Reading<&Battery::m_Current>, HELP_BATTERY_CURRENT, Changing(UNITS_AMPERE)},
    {PROP_TEMPERATURE, Temperature, HELP_BATTERY_TEMPERATURE, Changing(UNITS_CELSIUS)},
};

}  // namespace

_ERROR_CODE GetBBUProperties(const PluginState& state, const Battery& battery, std::vector<CProperty>& properties,
                             _PROPERTY_ID filter)
{
    const TracedCall call("ENTER GetBBUProperties ()", "LEAVE GetBBUProperties() -> %d");
    return ListProperties(kProperties, state, battery, properties, filter);
}

_ERROR_CODE SetBBUProperty(PluginState&, Battery&, const CProperty&)
{
    TracedCall call("ENTER SetBBUProperty ()", "LEAVE SetBBUProperty() -> %d");
    return call.Returns(ERR_INVALID_PROPERTY);
}

_ERROR_CODE GetBBUOperations(const PluginState&, const Battery&, std::vector<COperation>& operations)
{
    const TracedCall call("ENTER GetBBUOperations ()", "LEAVE GetBBUOperations() -> %d");
    operations.clear();
    return ERR_SUCCESS;
}

_ERROR_CODE CheckBBUOperation(PluginState&, Battery&, COperation& operation)
{
    const TracedCall call("ENTER CheckBBUOperation()", "LEAVE CheckBBUOperation() -> %d");
    TraceCall("ENTER CheckBBUOperation () for %d") << operation.m_OperationID;
    return ERR_SUCCESS;
}

_ERROR_CODE ExecuteBBUOperation(PluginState&, Battery&, COperation&)
{
    TracedCall call("ENTER ExecuteBBUOperation()", "LEAVE ExecuteBBUOperation() -> %d");
    return call.Returns(ERR_INVALID_OPERATION);
}

}  // namespace ESXI_Vaduderez
