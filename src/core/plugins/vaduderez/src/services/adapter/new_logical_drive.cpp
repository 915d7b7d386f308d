/*
 * Creates logical drives for the host and measures how large a new one could be. Both work on the
 * storage core's editable configuration inside a Transaction, and share Draft, which stages one
 * drive step by step and traces refusals. Creation checks the request against the scanned model,
 * stages array, drive, level, strip, size, label and initialization in that order, and then
 * commits. Measuring stages only as far as the level, reads the size limits and removes the draft
 * again, so that one open trial can serve many arrays. Nothing reaches the controller's
 * configuration from a measurement, since SizeGauge makes no commit.
 */
#include "services/adapter/new_logical_drive.h"

#include <algorithm>
#include <limits>

#include "model/value_maps.h"
#include "scan/reading.h"
#include "services/array/identity.h"
#include "services/logical_drive/strip_size.h"
#include "storagecore/editable_array.h"
#include "storagecore/editable_logical_drive.h"
#include "storagecore/editable_logical_drive_settings.h"
#include "text.h"
#include "trace.h"

namespace ESXI_Vaduderez {

using namespace PI;

namespace {

using Adapter = CVizirAzidodaZeviAdapter;
using SizeType = SA_EDITABLE_LOGICAL_DRIVE_SIZE_TYPE;

/// How the host's size is handed to the storage core.
struct SizeScale {
    // Multiplies the host's number to give the amount in `unit`. The two limits must be in that
    // same unit, because CheckLimits compares them directly with the scaled size.
    std::uint64_t factor;
    SA_SIZE_UNIT unit = SA_SIZE_UNIT::kBytes;
    SizeType minimum = SizeType::kMinBytes;
    SizeType maximum = SizeType::kMaxBytes;
};

// Block counts pass through unscaled, hence the factor of 1, and are compared with limits that are
// in blocks too.
constexpr SizeScale kInBlocks{1, SA_SIZE_UNIT::kBlocks, SizeType::kMinBlocks, SizeType::kMaxBlocks};
// The larger units give only a factor and keep the byte defaults of SizeScale: 5 gigabytes are
// staged as 5 * 2^30 = 5368709120 bytes. SetSize refuses a unit that has no entry here.
constexpr auto kSizeScales = MakeValueMap<std::uint32_t, SizeScale>({
    {UNITS_BLOCK, kInBlocks},
    {UNITS_KILOBYTE, {1U << 10}},
    {UNITS_MEGABYTE, {1U << 20}},
    {UNITS_GIGABYTE, {1U << 30}},
});

/// A product that would wrap is too large for any controller, and stays so.
std::uint64_t Scaled(std::uint64_t size, const SizeScale& scale)
{
    constexpr std::uint64_t kLargest = std::numeric_limits<std::uint64_t>::max();
    // Dividing first avoids the overflow that the check is for. With gigabytes the quotient is
    // 2^34 - 1, so a request of 2^34 gives the largest value instead of wrapping to 0, which would
    // look too small rather than too large.
    return size > kLargest / scale.factor ? kLargest : size * scale.factor;
}

// ParityGroups and SetTrialLevel both decide by this whether a group count is needed; every other
// level is staged with 0 groups.
bool HasParityGroups(SA_RAID_LEVEL level) { return level == SA_RAID_LEVEL::kRaid50 || level == SA_RAID_LEVEL::kRaid60; }

// SizeGauge uses this check as well, so a refused measurement also appears in the trace under
// CreateLogicalDrive.
bool IsOpen(const Transaction& change, const Adapter& adapter)
{
    if (change) return true;
    TraceCall("CreateLogicalDrive: can't get editable configuration for adapter: (%d), reason (%d)")
        << adapter.m_ID << change.Refusal();
    return false;
}

std::optional<SA_RAID_LEVEL> LevelCode(std::uint32_t value)
{
    // The map leads from the storage core's code to the model's value, so the host's value is
    // looked up in reverse.
    const auto code = raidLevelMap.FindKey(static_cast<_PROPERTY_VALUE>(value));
    if (!code) TraceCall("CreateLogicalDrive: Invalid OP_CREATE_LOGICAL_DRIVE, unsupported RAID level: %d") << value;
    return code;
}

/// A new logical drive in the editable configuration. Each step traces why the storage core refused it.
class Draft {
public:
    // Keeps only the handle and two numbers. Destroying a Draft removes nothing that it staged:
    // that is left to the Transaction around it, or to SizeGauge, which deletes the drive itself.
    explicit Draft(PCDA cda) : m_CDA(cda) {}

    std::uint16_t Number() const { return m_Number; }

    /// Creates the array unless the place names one.
    bool ChooseArray(const Placement& place, SA_PARITY_GROUP_MODE mode)
    {
        m_Array = place.array;
        // An array that exists has its data drives already, so the drives in `place` are not added
        // to it. They matter only for an array created here.
        if (m_Array != kInvalidArrayNumber) return true;

        m_Array = SA_CreateEditableArray(m_CDA);
        if (m_Array == kInvalidArrayNumber) {
            TraceCall("CreateLogicalDrive: CreateEditableArray failure, reason: %d")
                << SA_CanCreateEditableArray(m_CDA);
        }
        return Try("CreateLogicalDrive: AddEditableArrayDataDrives failure, reason: %d", SA_AddEditableArrayDataDrives,
                   SA_CanAddEditableArrayDataDrives, m_Array, place.drives.data(), place.drives.size(), mode);
    }

    bool Create()
    {
        // The steps below address the drive by this number, so Create must succeed before any of
        // them is called.
        m_Number = SA_CreateEditableLogicalDrive(m_CDA);
        if (m_Number != kInvalidLDNumber) return true;
        TraceCall("CreateLogicalDrive: CreateEditableLogicalDrive failure, reason: %d")
            << SA_CanCreateEditableLogicalDrive(m_CDA);
        return false;
    }

    bool Place() const
    {
        return Try("CreateLogicalDrive: SetEditableLogicalDriveArray failure, reason: %d",
                   SA_SetEditableLogicalDriveArray, SA_CanSetEditableLogicalDriveArray, m_Number, m_Array);
    }

    bool SetLevel(SA_RAID_LEVEL level, std::uint8_t parity_groups, bool with_defaults) const
    {
        if (SA_SetEditableLogicalDriveRAIDLevel(m_CDA, m_Number, level, parity_groups, with_defaults)) return true;
        // The reason is asked for only after the refusal. The query takes no `with_defaults`,
        // which is why this step cannot go through Try.
        TraceCall("CreateLogicalDrive: SetEditableLogicalDriveRAIDLevel failure, reason: %d")
            << SA_CanSetEditableLogicalDriveRAIDLevel(m_CDA, m_Number, level, parity_groups);
        return false;
    }

    _ERROR_CODE SetStripSize(std::uint32_t value) const
    {
        // A value that has no strip size in blocks is the host's mistake and gives
        // ERR_INVALID_PARAMETER. A strip that converts but is refused by the storage core gives
        // ERR_COMMAND_ERROR.
        const auto blocks = StripSizeInBlocks(m_CDA, m_Number, value);
        if (!blocks) {
            TraceCall("CreateLogicalDrive: Invalid OP_CREATE_LOGICAL_DRIVE, stripe size: %d") << value;
            return ERR_INVALID_PARAMETER;
        }
        if (SA_SetEditableLogicalDriveStripSize(m_CDA, m_Number, *blocks)) return ERR_SUCCESS;
        const SA_CAN_SET_STRIP reason = SA_CanSetEditableLogicalDriveStripSize(m_CDA, m_Number, *blocks);
        TraceCall("CreateLogicalDrive: SetEditableLogicalDriveStripSize failure, reason: %d") << reason;
        // A second line names the range, since the reason code alone does not say which strip would fit.
        if (reason == SA_CAN_SET_STRIP::kOutOfRange) TraceStripRange();
        return ERR_COMMAND_ERROR;
    }

    /// 0 takes all the room there is.
    _ERROR_CODE SetSize(std::uint64_t requested, std::uint32_t units) const
    {
        // `units` is not looked at in this case, so even an unknown unit passes with a size of 0.
        // The maximum is read and staged in blocks, with no conversion between that could push it
        // over the limit.
        if (requested == 0) {
            const auto maximum = Maximum(kInBlocks);
            return Result(maximum && StageSize(kInBlocks, *maximum));
        }
        const auto scale = kSizeScales.Find(units);
        if (!scale) {
            TraceCall("CreateLogicalDrive: Invalid OP_CREATE_LOGICAL_DRIVE, LD size unit: %d") << units;
            return ERR_INVALID_PARAMETER;
        }
        const std::uint64_t size = Scaled(requested, *scale);
        // The limits are checked before staging so that a wrong size comes back as
        // ERR_INVALID_SIZE. A refusal by the storage core itself would only give
        // ERR_COMMAND_ERROR.
        const _ERROR_CODE result = CheckLimits(*scale, size);
        return result != ERR_SUCCESS ? result : Result(StageSize(*scale, size));
    }

    bool SetLabel(const std::string& label) const
    {
        return Try("CreateLogicalDrive: SetEditableLogicalDriveLabel failure, reason: %d",
                   SA_SetEditableLogicalDriveLabel, SA_CanSetEditableLogicalDriveLabel, m_Number, label.data(),
                   label.size());
    }

    /// The host asks for the same options on all drives, so a method that these do not allow is passed over.
    bool SetInitializationMethod(SA_INITIALIZATION_METHOD method) const
    {
        // Asking first tells the two cases apart: a method that is not allowed counts as success
        // and stages nothing, while one that is allowed but then refused fails the creation.
        const auto reason = SA_CanSetEditableLogicalDriveInitializationMethod(m_CDA, m_Number, method);
        return reason != SA_CAN_SET_INITIALIZATION::kAllowed ||
               Try("CreateLogicalDrive: SetEditableLogicalDriveInitializationMethod failure, reason: %d",
                   SA_SetEditableLogicalDriveInitializationMethod, SA_CanSetEditableLogicalDriveInitializationMethod,
                   m_Number, method);
    }

    bool Lock() const
    {
        return Try("CreateLogicalDrive: LockEditableLogicalDrive failure, reason: %d", SA_LockEditableLogicalDrive,
                   SA_CanLockEditableLogicalDrive, m_Number);
    }

    /// Leaves `size` alone unless both limits can be read.
    void ReadLimits(logical_drive_size_t& size) const
    {
        const auto read = [this](SizeType type, std::uint64_t& bytes) {
            return SA_GetEditableLogicalDriveSize(m_CDA, m_Number, type, &bytes) == SA_GET_EDITABLE_SIZE::kSuccess;
        };
        std::uint64_t minimum = 0;
        std::uint64_t maximum = 0;
        // Both values go into locals first, so a failure of the second read cannot leave `size`
        // with one new limit and one old.
        if (read(SizeType::kMaxBytes, maximum) && read(SizeType::kMinBytes, minimum)) {
            size = {ToMegabytes(minimum), ToMegabytes(maximum)};
        }
    }

private:
    static _ERROR_CODE Result(bool staged) { return staged ? ERR_SUCCESS : ERR_COMMAND_ERROR; }

    template <class Change, class CanChange, class... Arguments>
    bool Try(const char* trace, Change change, CanChange can_change, Arguments... arguments) const
    {
        // The change and its query get the same arguments after the handle, so a storage core pair
        // fits here only if their parameter lists agree. The query runs right after the refusal,
        // while the editable configuration is still in the state that caused it.
        if (change(m_CDA, arguments...)) return true;
        TraceCall(trace) << can_change(m_CDA, arguments...);
        return false;
    }

    /// The strip sizes that the storage core allows the drive on its array, which the full stripe of a parity level
    /// and the drive type narrow.
    void TraceStripRange() const
    {
        std::uint8_t minimum = 0;
        std::uint8_t maximum = 0;
        const auto answer = SA_GetEditableLogicalDriveStripSizeRange(m_CDA, m_Number, &minimum, &maximum, nullptr);
        if (answer != SA_GET_STRIP_RANGE::kSuccess) return;
        // The range comes as powers of two: an exponent of 7 stands for 128. The shift is done in
        // 64 bits, so exponents up to 63 are defined.
        const auto kilobytes = [](std::uint8_t exponent) { return ToKilobytes(std::uint64_t{1} << exponent); };
        // The drives are counted in the editable array, which includes those that ChooseArray has
        // just added and the model does not know yet.
        TraceCall("CreateLogicalDrive: strip sizes from %dK to %dK fit this RAID level on %d drives")
            << kilobytes(minimum) << kilobytes(maximum)
            << Enumerate(SA_EnumerateEditableArrayDataDrives, m_CDA, m_Array).size();
    }

    std::optional<std::uint64_t> Limit(SizeType type, const char* trace) const
    {
        std::uint64_t limit = 0;
        const SA_GET_EDITABLE_SIZE result = SA_GetEditableLogicalDriveSize(m_CDA, m_Number, type, &limit);
        if (result == SA_GET_EDITABLE_SIZE::kSuccess) return limit;
        TraceCall(trace) << result;
        return std::nullopt;
    }

    std::optional<std::uint64_t> Minimum(const SizeScale& scale) const
    {
        return Limit(scale.minimum,
                     "CreateLogicalDrive: GetEditableLogicalDriveSize (MinCreatableSizeBlocks) failure, reason: %d");
    }

    std::optional<std::uint64_t> Maximum(const SizeScale& scale) const
    {
        return Limit(scale.maximum,
                     "CreateLogicalDrive: GetEditableLogicalDriveSize (MaxCreatableSizeBlocks) failure, reason: %d");
    }

    _ERROR_CODE CheckLimits(const SizeScale& scale, std::uint64_t size) const
    {
        // Both limits are inclusive. The minimum is read and compared first, so a size below it is
        // reported without reading the maximum. A limit that cannot be read ends the check with
        // ERR_COMMAND_ERROR, as the size cannot be judged.
        const auto minimum = Minimum(scale);
        if (!minimum) return ERR_COMMAND_ERROR;
        if (size < *minimum) {
            TraceCall("CreateLogicalDrive: LD size to small (size: %d, min: %d)") << size << *minimum;
            return ERR_INVALID_SIZE;
        }
        const auto maximum = Maximum(scale);
        if (!maximum) return ERR_COMMAND_ERROR;
        if (size > *maximum) {
            TraceCall("CreateLogicalDrive: LD size to big (size: %d, max: %d)") << size << *maximum;
            return ERR_INVALID_SIZE;
        }
        return ERR_SUCCESS;
    }

    bool StageSize(const SizeScale& scale, std::uint64_t size) const
    {
        return Try("CreateLogicalDrive: CanSetEditableLogicalDriveSize failure, reason: %d",
                   SA_SetEditableLogicalDriveSize, SA_CanSetEditableLogicalDriveSize, m_Number, scale.unit, size);
    }

    PCDA m_CDA;
    // Stays invalid until ChooseArray runs; Place and the strip range trace depend on it.
    std::uint16_t m_Array = kInvalidArrayNumber;
    std::uint16_t m_Number = kInvalidLDNumber;
};

// Reading the host's request

bool NamesADrive(const COperation& operation)
{
    // Stage takes the front logical drive without checking, so an empty list has to be stopped
    // here. Only the first container is examined; drives in later ones do not make up for an empty
    // first.
    if (operation.m_LogicalDrives.empty()) return false;
    const auto& containers = operation.m_LogicalDrives.front().m_Containers;
    return !containers.empty() && !containers.front().m_Drives.empty();
}

bool HasEnoughDrives(const Adapter& adapter, const CLogicalDrive& request)
{
    std::size_t count = 0;
    // Drives are counted over all containers: two containers of three drives make six. The minimum
    // applies to the whole logical drive, not to each container.
    for (const CContainer& container : request.m_Containers) count += container.m_Drives.size();
    const auto level = adapter.m_RAIDLevels.find(static_cast<_PROPERTY_VALUE>(request.m_RaidLevel));
    // A level that the adapter does not list has no minimum to compare with and passes here.
    // LevelCode or the storage core has to turn it down later.
    if (level == adapter.m_RAIDLevels.end() || count >= level->second.m_MinDrives) return true;

    TraceCall(
        "CreateLogicalDrive: Invalid OP_CREATE_LOGICAL_DRIVE, not enough PDs specified for RAID level %d "
        "(specified: %d, required: %d)")
        << request.m_RaidLevel << count << level->second.m_MinDrives;
    return false;
}

bool HasMistypedOption(const CLogicalDrive& request)
{
    const auto option = [&](_PROPERTY_ID id) { return FindParameter(request.m_Properties, id); };
    // Covers the three properties that LabelOf and InitializationMethod read later. Those have no
    // way to report a wrong type, so it is refused before anything is staged.
    return IsMistyped(option(PROP_NAME), TYPE_STRING) || IsMistyped(option(PROP_SSD_OPO), TYPE_CHOICE) ||
           IsMistyped(option(PROP_PARITY_INITIALIZATION_TYPE), TYPE_CHOICE);
}

/// Nothing when one of the drives is not this adapter's.
std::optional<Placement> PlacementOf(const PluginState& state, const Adapter& adapter, const CLogicalDrive& request)
{
    Placement place;
    for (const CContainer& container : request.m_Containers) {
        for (const CDrive& wanted : container.m_Drives) {
            // The host names drives by model identifier. The adapter is compared as well, since
            // the model holds the drives of all adapters while the storage core's numbers are used
            // with one handle.
            const auto* drive = FindIf(state.m_PhysicalDrives, [&](const auto& each) {
                return each.m_ID == wanted.m_ObjectID && each.m_AdapterIndex == adapter.m_AdapterIndex;
            });
            if (!drive) {
                TraceCall("CreateLogicalDrive: Invalid OP_CREATE_LOGICAL_DRIVE, PD ID: 0x%x") << wanted.m_ObjectID;
                return std::nullopt;
            }
            place.drives.push_back(drive->Number());
            // One drive that is already in an array is enough to place the logical drive there,
            // and ChooseArray then creates no new array.
            if (drive->m_ArrayNumber != kInvalidArrayNumber) place.array = drive->m_ArrayNumber;
        }
    }
    return place;
}

/// 0, which the storage core refuses at a level with groups, when the spans do not come out even.
std::uint8_t ParityGroups(SA_RAID_LEVEL level, std::uint64_t drives, std::uint64_t span_size)
{
    // Twelve drives in spans of six make 2 groups; ten drives in spans of four leave a remainder
    // and give 0. The test for a zero span must stand before the remainder, which would otherwise
    // divide by zero.
    if (!HasParityGroups(level) || span_size == 0 || drives % span_size != 0) return 0;
    const std::uint64_t groups = drives / span_size;
    // More than 255 groups would be cut off by the narrower type and could pass for a valid small
    // count, so they give 0 too.
    return groups <= std::numeric_limits<std::uint8_t>::max() ? static_cast<std::uint8_t>(groups) : 0;
}

/// Nothing when another logical drive of the adapter has the requested name.
std::optional<std::string> LabelOf(const PluginState& state, const Adapter& adapter, const CLogicalDrive& request,
                                   std::uint16_t number)
{
    const std::string name = ValueOr<std::string>(FindParameter(request.m_Properties, PROP_NAME), {});
    // The default name is built from the number of the draft, which is why the label can be chosen
    // only after Create.
    if (name.empty()) return Format("LogicalDrive_%d", number);

    const bool in_use = std::ranges::any_of(state.m_LogicalDrives, [&](const auto& drive) {
        // Names have to differ within one adapter only: a drive on another adapter may have the
        // same one.
        return drive.m_AdapterNumber == adapter.m_AdapterNumber && drive.m_Name == name;
    });
    if (!in_use) return name;
    TraceCall("CreateLogicalDrive: Invalid OP_CREATE_LOGICAL_DRIVE, LD name: %s already in use") << name;
    return std::nullopt;
}

SA_INITIALIZATION_METHOD InitializationMethod(const CLogicalDrive& request)
{
    const auto choice = [&](_PROPERTY_ID id) { return ChoiceOf(FindParameter(request.m_Properties, id)); };
    SA_INITIALIZATION_METHOD method = initialization_method::kDefault;
    // The options are independent bits on top of the default, so a request with both gets both.
    if (choice(PROP_PARITY_INITIALIZATION_TYPE) == VAL_RAPID) method |= initialization_method::kRapid;
    if (choice(PROP_SSD_OPO) == VAL_ENABLED) method |= initialization_method::kOpo;
    return method;
}

_ERROR_CODE Stage(PluginState& state, const Adapter& adapter, const CLogicalDrive& request)
{
    // The checks on the request come before the Draft, so a malformed request fails without
    // touching the editable configuration.
    if (!HasEnoughDrives(adapter, request) || HasMistypedOption(request)) return ERR_INVALID_PARAMETER;
    const auto place = PlacementOf(state, adapter, request);
    if (!place) return ERR_INVALID_PARAMETER;
    // The array number comes from the last scan, and numbers can move between arrays. Without this
    // check the logical drive could land on a different array that has the number now.
    if (place->array != kInvalidArrayNumber &&
        !StillNamesScannedArray(state, adapter.m_CDA, place->array, ArraySource::kEditable)) {
        return ERR_GENERAL;
    }

    Draft draft(adapter.m_CDA);
    if (!draft.ChooseArray(*place, SA_PARITY_GROUP_MODE::kEither)) return ERR_GENERAL;
    if (!draft.Create() || !draft.Place()) return ERR_COMMAND_ERROR;

    const auto level = LevelCode(request.m_RaidLevel);
    if (!level) return ERR_INVALID_RAIDLEVEL;
    const std::uint8_t groups = ParityGroups(*level, place->drives.size(), request.m_SpanSize);
    // The level goes before strip and size, because the strip sizes that fit depend on it and the
    // size limits are read from the draft as staged so far.
    if (!draft.SetLevel(*level, groups, /*with_defaults=*/false)) return ERR_COMMAND_ERROR;
    if (const _ERROR_CODE result = draft.SetStripSize(request.m_StripeSize); result != ERR_SUCCESS) return result;
    if (const _ERROR_CODE result = draft.SetSize(request.m_Size, request.m_Units); result != ERR_SUCCESS) return result;

    const auto label = LabelOf(state, adapter, request, draft.Number());
    if (!label) return ERR_INVALID_PARAMETER;
    // Locking comes last, and only if label and method succeeded, as it closes the staging of this
    // drive.
    const bool complete =
        draft.SetLabel(*label) && draft.SetInitializationMethod(InitializationMethod(request)) && draft.Lock();
    return complete ? ERR_SUCCESS : ERR_COMMAND_ERROR;
}

/// A level with groups is measured with the fewest that fit: two, or else three.
bool SetTrialLevel(const Draft& draft, _PROPERTY_VALUE value)
{
    const auto level = LevelCode(value);
    if (!level) return false;
    const auto with_groups = [&](std::uint8_t groups) {
        return draft.SetLevel(*level, groups, /*with_defaults=*/true);
    };
    // Three groups are tried only when two are refused. The trial asks for defaults because it
    // stages no strip size of its own, unlike Stage, which passes false and sets strip and size
    // itself.
    return HasParityGroups(*level) ? with_groups(2) || with_groups(3) : with_groups(0);
}

}  // namespace

_ERROR_CODE CreateLogicalDrive(PluginState& state, const Adapter& adapter, const COperation& operation)
{
    if (!NamesADrive(operation)) {
        TraceCall("CreateLogicalDrive: Invalid OP_CREATE_LOGICAL_DRIVE operation parameters");
        return ERR_GENERAL;
    }
    Transaction change(adapter.m_CDA);
    if (!IsOpen(change, adapter)) return ERR_GENERAL;
    // Only the first logical drive of the operation is created. On a failure the function returns
    // without a commit, so what Stage had done so far does not take effect.
    if (const _ERROR_CODE result = Stage(state, adapter, operation.m_LogicalDrives.front()); result != ERR_SUCCESS) {
        return result;
    }
    if (SA_CAN_COMMIT reason{}; !change.CommitEditableConfiguration(reason)) {
        TraceCall("CreateLogicalDrive: CommitEditableConfiguration failure, reason: %d") << reason;
        return ERR_COMMAND_ERROR;
    }
    return ERR_SUCCESS;
}

_ERROR_CODE SizeGauge::GetNewLogicalDriveMaxSize(logical_drive_size_t& size, const Placement& place,
                                                 _PROPERTY_VALUE level)
{
    // The trial stays open between calls, so measuring many arrays opens it once. If it was
    // refused, it stays refused: later calls find it here and fail without opening another.
    if (!m_Trial) m_Trial.emplace(m_Adapter.m_CDA);
    Draft draft(m_Adapter.m_CDA);
    if (!IsOpen(*m_Trial, m_Adapter) || !draft.Create()) return ERR_GENERAL;

    const bool fits =
        draft.ChooseArray(place, SA_PARITY_GROUP_MODE::kKeepCount) && draft.Place() && SetTrialLevel(draft, level);
    // Success means that the draft fitted. If the limits cannot be read after that, the result is
    // still ERR_SUCCESS and `size` keeps what the caller put in.
    if (fits) draft.ReadLimits(size);

    // Without its draft an existing array is as it was. A new one would keep its drives from the next measurement.
    const bool undone =
        place.array != kInvalidArrayNumber && SA_DeleteEditableLogicalDrive(m_Adapter.m_CDA, draft.Number());
    // The next call opens a fresh trial, so a leftover draft cannot reduce the room that it
    // measures.
    if (!undone) m_Trial.reset();
    return fits ? ERR_SUCCESS : ERR_GENERAL;
}

bool SizeGauge::NamesScannedArray(PluginState& state, std::uint16_t array)
{
    if (!m_Trial) m_Trial.emplace(m_Adapter.m_CDA);
    // When the trial cannot be opened the answer is true, as nothing can be compared. The refusal
    // then surfaces as ERR_GENERAL from GetNewLogicalDriveMaxSize.
    return !*m_Trial || StillNamesScannedArray(state, m_Adapter.m_CDA, array, ArraySource::kEditable);
}

}  // namespace ESXI_Vaduderez
