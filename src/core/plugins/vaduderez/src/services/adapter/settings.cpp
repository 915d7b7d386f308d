// Setting an adapter's properties.

#include <limits>

#include "model/value_maps.h"
#include "services/handlers.h"
#include "services/parameters.h"
#include "services/transaction.h"
#include "storagecore/controller_operations.h"
#include "storagecore/editable_settings.h"
#include "trace.h"

namespace ESXI_Vaduderez {

using namespace PI;

namespace {

using Adapter = CVizirAzidodaZeviAdapter;

struct Setting {
    // The value a request is matched on, so it should occur in one row only: the lookup stops at
    // the first match.
    _PROPERTY_ID id;
    // Gets its own row as the last argument, so one shared setter can serve many properties and
    // still trace the lines that belong to the row.
    _ERROR_CODE (*set)(Adapter& adapter, const CProperty& property, const Setting& setting);
    // Filled with the adapter number and then the reason, so it needs two placeholders; `failed`
    // is given the adapter number alone.
    const char* refused = nullptr;  ///< The trace lines of a setting that is staged.
    const char* failed = nullptr;
};

/// Stages the code through the storage core's pair of functions, which take the `Selectors` before it, and commits.
template <auto CanChange, auto Change, auto... Selectors, class Code>
_ERROR_CODE StageAndCommit(const Adapter& adapter, std::optional<Code> code, const Setting& setting)
{
    // Opened before the code is looked at. An adapter whose configuration can't be opened
    // therefore answers ERR_GENERAL even when the value is bad as well.
    Transaction change(adapter.m_CDA);
    if (!change) {
        TraceCall("SetAdapterProperty: can't get editable configuration for adapter: (%d), reason (%d)")
            << adapter.m_AdapterNumber << change.Refusal();
        return ERR_GENERAL;
    }
    // Empty when the property's value has no counterpart in the map that SetChoice searched.
    if (!code) return ERR_INVALID_PARAMETER;

    // Each CanChange function may have a reason type of its own; all that this template asks of it
    // is a kAllowed member. The selectors go between the adapter's handle and the code, in the
    // same order for both functions.
    if (const auto reason = CanChange(adapter.m_CDA, Selectors..., *code); reason != decltype(reason)::kAllowed) {
        TraceCall(setting.refused) << adapter.m_AdapterNumber << reason;
        return ERR_COMMAND_ERROR;
    }
    // Changes only the editable configuration. Without the commit below, the controller would not
    // get the new value.
    if (!Change(adapter.m_CDA, Selectors..., *code)) {
        TraceCall(setting.failed) << adapter.m_AdapterNumber;
        return ERR_COMMAND_ERROR;
    }
    if (SA_CAN_COMMIT reason{}; !change.CommitEditableConfiguration(reason)) {
        TraceCall("SetAdapterProperty: CommitEditableConfiguration failure, adapter (%d), reason: %d")
            << adapter.m_AdapterNumber << reason;
        return ERR_COMMAND_ERROR;
    }
    return ERR_SUCCESS;
}

// Turns the property's value into the storage core's code through `Map`. A value that the map
// lacks becomes an empty optional, which StageAndCommit answers with ERR_INVALID_PARAMETER.
template <const auto& Map, auto CanChange, auto Change, auto... Selectors>
_ERROR_CODE SetChoice(Adapter& adapter, const CProperty& property, const Setting& setting)
{
    return StageAndCommit<CanChange, Change, Selectors...>(adapter, Map.Find(ChoiceOf(&property)), setting);
}

// Binds the two selectors that the write cache functions take before the code. For kHba the
// question becomes CanChange(cda, kAllDriveTypes, kHba, code), and the change gets the same
// arguments.
template <SA_DRIVE_WRITE_CACHE_USAGE Usage>
constexpr auto setDriveWriteCache = SetChoice<driveWriteCacheMap, SA_CanChangeEditableControllerDriveWriteCachePolicy,
                                              SA_ChangeEditableControllerDriveWriteCachePolicy, kAllDriveTypes, Usage>;

// Builds a whole row, because the three write cache properties differ only in id and usage and
// share their trace lines.
template <SA_DRIVE_WRITE_CACHE_USAGE Usage>
constexpr Setting DriveWriteCache(_PROPERTY_ID id)
{
    return {id, setDriveWriteCache<Usage>,
            "SetAdapterProperty: CanChangeEditableControllerDriveWriteCachePolicy failure, adapter (%d), reason(%d) ",
            "SetAdapterProperty: SA_ChangeEditableControllerDriveWriteCachePolicy failure, adapter (%d)"};
}

_ERROR_CODE SetSurfaceScanCount(Adapter& adapter, const CProperty& property, const Setting& setting)
{
    // Checked first so that the fallback of 0 on the next line is not taken for a count that the
    // host asked for.
    if (property.m_Type != TYPE_LONG) return ERR_INVALID_PARAMETER;
    const auto count = ValueOr<std::uint64_t>(&property, 0);
    // The same answer as for any other count above the controller's maximum.
    if (count > std::numeric_limits<std::uint8_t>::max()) return ERR_COMMAND_ERROR;
    return StageAndCommit<SA_CanChangeEditableControllerPSSCount, SA_ChangeEditableControllerPSSCount>(
        adapter, std::optional(static_cast<std::uint8_t>(count)), setting);
}

/// Written at once, but in effect only after a reboot.
_ERROR_CODE SetControllerMode(Adapter& adapter, const CProperty& property, const Setting&)
{
    // Kept in the host's form because it is needed twice: for the lookup and, after the write, for
    // the model.
    const _PROPERTY_VALUE value = ChoiceOf(&property);
    // This map is searched the other way round than in SetChoice: the storage core's mode is the
    // key and the host's value is what it maps to.
    const auto mode = connectorModeMap.FindKey(value);
    if (!mode) return ERR_INVALID_PARAMETER;

    const SA_CAN_CHANGE_CONTROLLER_MODE reason = SA_CanChangeControllerMode(adapter.m_CDA, *mode);
    // Asking again for a mode that already waits for the reboot counts as success, without a
    // second write.
    if (reason == SA_CAN_CHANGE_CONTROLLER_MODE::kAlreadyPending) return ERR_SUCCESS;
    // The change is attempted only after kAllowed, as the `||` stops at the first refusal. Both
    // kinds of failure give the same answer.
    if (reason != SA_CAN_CHANGE_CONTROLLER_MODE::kAllowed || !SA_DoChangeControllerMode(adapter.m_CDA, *mode))
        return ERR_GENERAL;
    // Set only after the write has succeeded. The staged setters take the adapter as const and
    // leave the model alone; this is the one setter here that updates it.
    adapter.m_CurrentMode = value;
    return ERR_SUCCESS;
}

// The complete list of properties that can be set on an adapter. A row whose setter goes through
// StageAndCommit has to give both trace lines, since they are used there as they stand;
// SetControllerMode reads neither, so its row leaves them null.
constexpr Setting kSettings[] = {
    {PROP_REBUILD_PRIORITY,
     SetChoice<rebuildPriorityMap, SA_CanChangeEditableControllerRebuildPriority,
               SA_ChangeEditableControllerRebuildPriority>,
     "SetAdapterProperty: CanChangeEditableControllerRebuildPriority failure, adapter (%d), reason(%d) ",
     "SetAdapterProperty: ChangeEditableControllerRebuildPriority failure, adapter (%d)"},
    {PROP_PARALLEL_SURFACE_SCAN_CURR_COUNT, SetSurfaceScanCount,
     "SetAdapterProperty: CanChangeEditableControllerPSSCount failure, adapter (%d), reason(%d) ",
     "SetAdapterProperty: ChangeEditableControllerPSSCount failure, adapter (%d)"},
    {PROP_SURFACE_ANALYSIS_PRIORITY,
     SetChoice<surfaceScanPriorityMap, SA_CanChangeEditableControllerSSAPriority,
               SA_ChangeEditableControllerSSAPriority>,
     "SetAdapterProperty: CanChangeEditableControllerSSAPriority failure, adapter (%d), reason(%d) ",
     "SetAdapterProperty: ChangeEditableControllerSSAPriority failure, adapter (%d)"},
    {PROP_EXPAND_PRIORITY,
     SetChoice<expandPriorityMap, SA_CanChangeEditableControllerExpandPriority,
               SA_ChangeEditableControllerExpandPriority>,
     "SetAdapterProperty: SA_CanChangeEditableControllerExpandPriority failure, adapter (%d), reason(%d) ",
     "SetAdapterProperty: SA_ChangeEditableControllerExpandPriority failure, adapter (%d)"},
    {PROP_SPARE_ACTIVATION_MODE,
     SetChoice<spareActivationModeMap, SA_CanChangeEditableControllerSAM, SA_ChangeEditableControllerSAM>,
     "SetAdapterProperty: SA_CanChangeEditableControllerSAM failure, adapter (%d), reason(%d) ",
     "SetAdapterProperty: SA_ChangeEditableControllerSAM failure, adapter (%d)"},
    DriveWriteCache<SA_DRIVE_WRITE_CACHE_USAGE::kConfigured>(PROP_DRIVE_WRITE_CACHE_CONFIGURED),
    DriveWriteCache<SA_DRIVE_WRITE_CACHE_USAGE::kUnconfigured>(PROP_DRIVE_WRITE_CACHE_UNCONFIGURED),
    DriveWriteCache<SA_DRIVE_WRITE_CACHE_USAGE::kHba>(PROP_DRIVE_WRITE_CACHE_HBA),
    {PROP_CONTROLLER_MODE, SetControllerMode},
};

}  // namespace

// Looks the property up in kSettings and hands it to the setter of that row. The setter's error
// goes back to the host unchanged.
_ERROR_CODE SetAdapterProperty(PluginState& state, Adapter& adapter, const CProperty& property)
{
    TraceCall("ENTER SetAdapterProperty (0x%x)") << adapter.m_AdapterNumber;
    const Setting* setting = std::ranges::find(kSettings, property.m_ID, &Setting::id);
    if (setting == std::end(kSettings)) {
        TraceCall("LEAVE SetAdapterProperty -> ERR_INVALID_PROPERTY");
        return ERR_INVALID_PROPERTY;
    }
    if (const _ERROR_CODE result = setting->set(adapter, property, *setting); result != ERR_SUCCESS) return result;

    // Reached only after a successful setter, so a refused or failed change sends no event. A
    // controller mode that was already pending does send one.
    state.SendEventAdapter(adapter, EVT_VADUDEREZ_NO_AVAILABLE_EVENT, SEVERITY_INFORMATION);
    TraceCall("LEAVE SetAdapterProperty -> %d") << ERR_SUCCESS;
    return ERR_SUCCESS;
}

}  // namespace ESXI_Vaduderez
