// The properties and operations of the plug-in's own object.

#include <algorithm>

#include "services/handlers.h"
#include "trace.h"

namespace ESXI_Vaduderez {

using namespace PI;

namespace {

constexpr std::uint32_t kPollIntervalStep = 1;
constexpr _OPERATION_DESCRIPTION kGetEvents{.m_OperationID = OP_GET_EVENTS, .m_OperationKind = 6, .m_Attribute5 = 0};

CProperty Text(_PROPERTY_ID id, _HELP_ID help, const std::string& text)
{
    CProperty property(id, false);
    property.m_HelpID = help;
    property.SetValue(text);
    return property;
}

CProperty UniqueID()
{
    CProperty property = Text(PROP_UNIQUE_ID, HELP_NONE, CVizirAzidodaZeviPlugin::Location());
    property.m_DescValue3 = 0;
    return property;
}

CProperty PollInterval(const Settings& settings)
{
    CProperty property(PROP_POLL_INTERVAL, true);
    property.m_HelpID = HELP_PLUGIN_POLL_INTERVAL;
    property.m_Unit = UNITS_SECOND;
    // The cast loses nothing, because ReadPluginKeys and SetPollInterval both clamp the interval
    // to 2..255; it gives the value the signed type of its two limits.
    property.SetValue(static_cast<std::int32_t>(settings.m_PollInterval), Settings::kMinPollInterval,
                      Settings::kMaxPollInterval, kPollIntervalStep);
    return property;
}

}  // namespace

_ERROR_CODE GetPluginProperties(const PluginState& state, const CVizirAzidodaZeviPlugin& plugin,
                                std::vector<CProperty>& properties, _PROPERTY_ID filter)
{
    properties = {
        UniqueID(),
        Text(PROP_NAME, HELP_PLUGIN_NAME, plugin.kName),
        Text(PROP_VERSION, HELP_PLUGIN_VERSION, plugin.kVersion),
        Text(PROP_VENDOR, HELP_PLUGIN_VENDOR, plugin.kVendor),
        PollInterval(state.m_Settings),
    };
    // The whole list is built first and then cut down to the requested id. An id that is none of
    // these five leaves an empty list, still with ERR_SUCCESS.
    if (filter != kAllProperties) std::erase_if(properties, [&](const CProperty& each) { return each.m_ID != filter; });
    return ERR_SUCCESS;
}

_ERROR_CODE SetPluginProperty(PluginState& state, CVizirAzidodaZeviPlugin& plugin, const CProperty& property)
{
    if (property.m_ID != PROP_POLL_INTERVAL) return ERR_INVALID_PROPERTY;
    // Turned away before the value is read below as a range.
    if (property.m_Type != TYPE_RANGE) return ERR_INVALID_PARAMETER;

    std::int32_t seconds = 0;
    // No limits are checked here, since SetPollInterval clamps: 0 becomes 2 and 300 becomes 255.
    property.GetValueRangeNormalized(seconds);
    ++plugin.m_ChangeCounter;
    const _ERROR_CODE written = state.m_Settings.SetPollInterval(seconds);
    // Set after the new interval is in place, so that a waiter woken by it finds the new value.
    // This happens even when the file write failed, as the value in memory has changed by then.
    state.m_PrivateEvent.Set();
    return written;
}

_ERROR_CODE GetPluginOperations(const PluginState&, const CVizirAzidodaZeviPlugin&, std::vector<COperation>& operations)
{
    // ExecutePluginOperation also takes OP_GET_EVENTS_AGENT, which is not offered here.
    operations = {COperation(kGetEvents)};
    return ERR_SUCCESS;
}

_ERROR_CODE CheckPluginOperation(PluginState&, CVizirAzidodaZeviPlugin&, COperation&) { return ERR_SUCCESS; }

// Also runs without the data lock, so it must leave the model alone.
_ERROR_CODE ExecutePluginOperation(PluginState& state, CVizirAzidodaZeviPlugin&, COperation& operation)
{
    TracedCall call("ENTER ExecutePluginOperation()", "LEAVE ExecutePluginOperation() -> %d");
    // Both ids lead to the same GetEvents call; any other id is refused without touching the
    // state.
    const bool collects = operation.m_OperationID == OP_GET_EVENTS || operation.m_OperationID == OP_GET_EVENTS_AGENT;
    return call.Returns(collects ? state.GetEvents(operation) : ERR_INVALID_OPERATION);
}

}  // namespace ESXI_Vaduderez
