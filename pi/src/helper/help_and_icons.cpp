#include <algorithm>
#include <optional>
#include <span>
#include <string_view>

#include "pi/plugin_helper.h"

namespace PI {
namespace {

struct Resource {
    std::int32_t id;
    std::string_view path;
};

constexpr Resource kHelpTopics[] = {
#define PI_HELP(id, enumerator, anchor) {enumerator, anchor},
#include "pi/ids/help_topics.def"
#undef PI_HELP
};

constexpr Resource kIcons[] = {
#define PI_ICON(id, enumerator, file) {enumerator, file},
#include "pi/ids/icons.def"
#undef PI_ICON
};

_ERROR_CODE LookUp(std::span<const Resource> table, std::int32_t id, std::string& path)
{
    path.clear();
    const auto row = std::ranges::find(table, id, &Resource::id);
    if (row == table.end()) return ERR_GENERAL;
    path = row->path;
    return ERR_SUCCESS;
}

/// What the icon of a drive shows beside its status.
struct Look {
    bool solid_state;
    bool located;
    bool foreign;
    bool stopped;
};

/// The looks in which a status has an icon. None has one for a drive that is both foreign and stopped.
enum class Looks : std::uint8_t {
    kAll,
    kRunning,     ///< not for a stopped drive
    kOwnRunning,  ///< neither for a stopped nor for a foreign drive
};

/// The stems of the file names that show one kind of status.
struct Family {
    std::string_view drive;
    std::string_view solid_state;
};

constexpr Family kUnused{"drive_ok", "ssd_no_ok"};
constexpr Family kUnusedWarning{"drive_warn", "ssd_no_wr"};
constexpr Family kUnusedFailed{"drive_fail", "ssd_no_fa"};
constexpr Family kInUse{"drive_op_ok", "ssd_op_ok"};
constexpr Family kInUseWarning{"drive_op_warn", "ssd_op_wr"};
constexpr Family kInUseFailed{"drive_op_fail", "ssd_op_fa"};
constexpr Family kRebuilding{"drive_rbld_ok", "ssd_rb_ok"};
constexpr Family kRebuildingWarning{"drive_rbld_warn", "ssd_rb_wr"};
constexpr Family kGlobalSpare{"hotspare_ok", "ssd_ho_ok"};
constexpr Family kGlobalSpareWarning{"hotspare_warn", "ssd_ho_wr"};
constexpr Family kDedicatedSpare{"dedicated_ok", "ssd_de_ok"};
constexpr Family kDedicatedSpareWarning{"dedicated_warn", "ssd_de_wr"};

struct StatusIcons {
    std::int32_t status;
    Family family;
    Looks looks;
};

constexpr StatusIcons kAnyOtherStatus{kNone, kUnused, Looks::kAll};

constexpr StatusIcons kStatusIcons[] = {
    {VAL_AVAILABLE_SMART, kUnusedWarning, Looks::kAll},
    {VAL_SHIELD_SMART, kUnusedWarning, Looks::kAll},
    {VAL_HBA_SMART, kUnusedWarning, Looks::kAll},
    {VAL_AUTO_REPLACE_HOTSPARE_SMART, kUnusedWarning, Looks::kAll},
    {VAL_JOURNALING_SMART, kUnusedWarning, Looks::kAll},
    {VAL_OPERATIONAL, kInUse, Looks::kAll},
    {VAL_OPERATIONAL_SMART, kInUseWarning, Looks::kAll},
    {VAL_UNCONFIGURED_FAILED, kUnusedFailed, Looks::kAll},
    {VAL_FAILED, kInUseFailed, Looks::kAll},
    {VAL_FAILED_SMART, kInUseFailed, Looks::kAll},
    {VAL_OFFLINE, kInUseFailed, Looks::kAll},
    {VAL_OFFLINE_SMART, kInUseFailed, Looks::kAll},
    {VAL_GLOBAL_HOTSPARE, kGlobalSpare, Looks::kAll},
    {VAL_GLOBAL_HOTSPARE_SMART, kGlobalSpareWarning, Looks::kAll},
    {VAL_DEDICATED_HOTSPARE, kDedicatedSpare, Looks::kAll},
    {VAL_DEDICATED_HOTSPARE_SMART, kDedicatedSpareWarning, Looks::kAll},
    {VAL_REBUILD_FAILED, kInUseFailed, Looks::kRunning},
    {VAL_REBUILD_FAILED_SMART, kInUseFailed, Looks::kRunning},
    {VAL_SYSTEM, kInUse, Looks::kRunning},
    {VAL_SYSTEM_SMART, kInUseWarning, Looks::kRunning},
    {VAL_REBUILDING, kRebuilding, Looks::kOwnRunning},
    {VAL_REBUILD_PAUSED, kRebuilding, Looks::kOwnRunning},
    {VAL_REBUILDING_SMART, kRebuildingWarning, Looks::kOwnRunning},
    {VAL_COPY_BACK, kRebuilding, Looks::kOwnRunning},
    {VAL_COPY_BACK_SMART, kRebuildingWarning, Looks::kOwnRunning},
    {VAL_MIGRATING, kRebuilding, Looks::kOwnRunning},
    {VAL_MIGRATION_PAUSED, kRebuilding, Looks::kOwnRunning},
    {VAL_MIGRATING_SMART, kRebuildingWarning, Looks::kOwnRunning},
};

bool Covers(Looks looks, Look look)
{
    if (look.stopped) return looks == Looks::kAll && !look.foreign;
    return !look.foreign || looks != Looks::kOwnRunning;
}

std::string FileName(const Family& family, Look look)
{
    const auto when = [](bool condition, const char* suffix) { return condition ? suffix : ""; };
    if (look.solid_state) {
        return std::string(family.solid_state) + when(look.foreign, "_fg") + when(look.stopped, "_ps") +
               when(look.located, "_aura") + ".gif";
    }
    return std::string(family.drive) + (look.located ? "_aura" : "_no") + when(look.foreign, "_fgn") +
           when(look.stopped, "_ps") + ".gif";
}

std::optional<_ICON_ID> IconOfItsOwn(std::int32_t status, Look look)
{
    if (status == VAL_FAILED_MISSING) {
        if (look.stopped) return std::nullopt;
        return look.solid_state ? ICON_SSD_MI_FA : ICON_DRIVEMISS_FAIL_NO;
    }
    const auto* row = std::ranges::find(kStatusIcons, status, &StatusIcons::status);
    if (row == std::end(kStatusIcons)) row = &kAnyOtherStatus;
    if (!Covers(row->looks, look)) return std::nullopt;

    const auto* icon = std::ranges::find(kIcons, FileName(row->family, look), &Resource::path);
    if (icon == std::end(kIcons)) return std::nullopt;
    return static_cast<_ICON_ID>(icon->id);
}

_ICON_ID PlainDriveIcon(Look look)
{
    if (look.located) return look.foreign ? ICON_DRIVE_OK_AURA_FGN : ICON_DRIVE_OK_AURA;
    return look.foreign ? ICON_DRIVE_OK_NO_FGN : ICON_DRIVE_OK_NO;
}

}  // namespace

_ERROR_CODE CPluginHelper::GetHelpPath(std::int32_t help_id, std::string& anchor)
{
    return LookUp(kHelpTopics, help_id, anchor);
}

_ERROR_CODE CPluginHelper::GetIconPath(std::int32_t icon_id, std::string& file_name)
{
    return LookUp(kIcons, icon_id, file_name);
}

_ICON_ID CPluginHelper::GetPDStatusIcon(std::int32_t status, std::int32_t media_type, bool located, bool foreign,
                                        std::int32_t power_state)
{
    const Look look{.solid_state = media_type == VAL_SSD,
                    .located = located,
                    .foreign = foreign,
                    .stopped = power_state == VAL_STOPPED};
    return IconOfItsOwn(status, look).value_or(PlainDriveIcon(look));
}

}  // namespace PI
