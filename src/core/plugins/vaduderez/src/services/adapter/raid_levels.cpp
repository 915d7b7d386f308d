#include "services/adapter/raid_levels.h"

#include <limits>

#include "model/value_maps.h"
#include "services/adapter/new_logical_drive.h"
#include "services/array/identity.h"

namespace ESXI_Vaduderez {

using namespace PI;

namespace {

using Adapter = CVizirAzidodaZeviAdapter;
using Choices = std::vector<std::int32_t>;

constexpr auto kStripSizes = stripSizeMap.Values();
constexpr std::uint64_t kMaxNameLength = 64;
constexpr std::uint64_t kUnmeasuredMinBlocks = 32768;
constexpr std::uint64_t kUnmeasuredMaxBlocks = std::numeric_limits<std::uint64_t>::max();

// The display values of a level's properties.
constexpr std::int32_t kDisplayOption = 3;
constexpr std::int32_t kDisplayFastInitialization = 32;

struct LevelTraits {
    bool parity = false;
    std::uint32_t min_drives_per_group = 0;
    std::uint32_t parity_group_value = 0;
};

constexpr auto kLevelTraits = MakeValueMap<_PROPERTY_VALUE, LevelTraits>({
    {VAL_RAID0, {}},
    {VAL_RAID1, {}},
    {VAL_RAID10, {}},
    {VAL_RAID1_TRIPLE, {}},
    {VAL_RAID10_TRIPLE, {}},
    {VAL_RAID5, {true}},
    {VAL_RAID6, {true}},
    {VAL_RAID50, {true, 3, 8}},
    {VAL_RAID60, {true, 4, 8}},
});

CProperty Option(_PROPERTY_ID id, _PROPERTY_VALUE preset, const Choices& choices, std::int32_t display = kDisplayOption)
{
    CProperty property = MakeProperty(id, true, preset, choices);
    property.m_DescValue3 = display;
    return property;
}

CProperty NameOption()
{
    CProperty property = MakeProperty(PROP_NAME, true, "");
    property.m_DescValue3 = kDisplayOption;
    property.m_ValueData.m_String.m_MaxLength = kMaxNameLength;
    return property;
}

void SetRaidLevel(CLevel& level, _PROPERTY_VALUE value, const LevelTraits& traits)
{
    level.m_RaidLevel = value;
    level.m_SpanValue1 = traits.min_drives_per_group;
    level.m_SpanValue2 = traits.parity_group_value;
    level.m_Properties = {
        NameOption(),
        Option(PROP_SSD_OPO, VAL_ENABLED, {VAL_ENABLED, VAL_DISABLED}),
        Option(PROP_INIT_MODE, VAL_FAST_INIT,
               traits.parity ? Choices{VAL_NORMAL_INIT, VAL_FAST_INIT} : Choices{VAL_FAST_INIT},
               kDisplayFastInitialization),
        Option(PROP_INIT_MODE, VAL_NORMAL_INIT,
               traits.parity ? Choices{VAL_FAST_INIT, VAL_NORMAL_INIT} : Choices{VAL_NORMAL_INIT}),
        Option(PROP_PARITY_INITIALIZATION_TYPE, VAL_DEFAULT, {VAL_DEFAULT, VAL_RAPID}),
    };
}

std::vector<CDrive> DrivesOf(const PluginState& state, const Adapter& adapter)
{
    std::vector<CDrive> drives;
    for (const auto& each : state.m_PhysicalDrives) {
        if (each.m_AdapterIndex != adapter.m_AdapterIndex) continue;
        CDrive& drive = drives.emplace_back();
        drive.m_ObjectID = each.m_ID;
        drive.m_StartAddress = each.m_ArrayNumber != kInvalidArrayNumber ? 1 : 0;
        drive.m_UsedSize = each.m_UsedSizeMB;
        drive.m_IsConfigurable = each.m_Configurability == VAL_CAN_BE_CONFIGURED;
    }
    return drives;
}

/// With a `place`, the sizes are measured there.
_ERROR_CODE AdapterCreateCLevelVec(PluginState& state, const Adapter& adapter, std::vector<CLevel>& levels,
                                   const std::optional<Placement>& place)
{
    SizeGauge gauge(adapter);
    // Sizes on the array that has the number now would be offered for the host's array.
    if (place && place->array != kInvalidArrayNumber && !gauge.NamesScannedArray(state, place->array)) {
        return ERR_GENERAL;
    }
    for (const auto& [value, info] : adapter.m_RAIDLevels) {
        logical_drive_size_t size;
        if (place && gauge.GetNewLogicalDriveMaxSize(size, *place, value) != ERR_SUCCESS) continue;
        const auto traits = kLevelTraits.Find(value);
        if (!traits) return ERR_INVALID_RAIDLEVEL;

        CLevel& level = levels.emplace_back();
        level.m_MinSize = place ? size.m_MinSizeMB * kBlocksPerMegabyte : kUnmeasuredMinBlocks;
        level.m_MaxSize = place ? size.m_MaxSizeMB * kBlocksPerMegabyte : kUnmeasuredMaxBlocks;
        level.m_MinDrives = info.m_MinDrives;
        level.m_MaxDrives = info.m_MaxDrives;
        level.m_StripeSizes.assign(kStripSizes.begin(), kStripSizes.end());
        level.m_DefaultStripeSize = VAL_256K;
        SetRaidLevel(level, value, *traits);
    }
    return ERR_SUCCESS;
}

/// Nothing when the parameters name an array or a drive that cannot exist, or an array that the last scan did not find.
std::optional<Placement> PlaceToMeasure(const PluginState& state, const Adapter& adapter,
                                        const std::vector<CProperty>& parameters)
{
    if (const auto number = ValueOr<std::int64_t>(FindParameter(parameters, PROP_SIGNED_LONG_PARAM), -1); number >= 0) {
        const auto array = ToArrayNumber(static_cast<std::uint64_t>(number));
        if (!array || !ScannedArray(state, adapter.m_CDA, *array)) return std::nullopt;
        return Placement{.array = *array};
    }
    const auto drives = ToDriveNumbers(ListOf(FindParameter(parameters, PROP_MULTI_LONG_PARAM)));
    return drives ? std::optional(Placement{.drives = *drives}) : std::nullopt;
}

}  // namespace

_ERROR_CODE GetRaidLevelInformation(PluginState& state, const Adapter& adapter, COperation& operation)
{
    operation.m_Levels.clear();
    if (adapter.m_RAIDLevels.empty()) return ERR_GENERAL;
    operation.m_Drives = DrivesOf(state, adapter);

    const bool measure = ValueOr(FindParameter(operation.m_Properties, PROP_BOOLEAN_PARAM), false);
    const auto place = measure ? PlaceToMeasure(state, adapter, operation.m_Properties) : std::nullopt;
    if (measure && !place) return ERR_SUCCESS;
    const _ERROR_CODE result = AdapterCreateCLevelVec(state, adapter, operation.m_Levels, place);
    // Refused while the array numbers have moved: it holds nothing, as every such refusal.
    if (result == ERR_GENERAL) operation.m_Drives.clear();
    return result;
}

_ERROR_CODE AdapterCreateCMigrationVec(const Adapter& adapter, std::vector<CMigration>& migrations)
{
    if (adapter.m_RAIDLevels.empty()) return ERR_GENERAL;
    for (const auto& source : adapter.m_RAIDLevels) {
        for (const auto& target : adapter.m_RAIDLevels) {
            CMigration& migration = migrations.emplace_back();
            migration.m_SourceRaidLevel = source.first;
            migration.m_TargetRaidLevel = target.first;
        }
    }
    return ERR_SUCCESS;
}

}  // namespace ESXI_Vaduderez
