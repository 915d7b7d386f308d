/*
 * Checks the lookups from ids to help pages and icon files, and the choice of a drive icon from
 * its status and look. Icon() chains the two icon steps, status to id and id to file, so the drive
 * tests compare plain file names. Two tests sweep ranges of statuses or looks to catch gaps that
 * single examples would miss.
 */
#include <gtest/gtest.h>

#include "pi/plugin_helper.h"

namespace PI {
namespace {

// The looks are bits to be joined with |. kLookCount is one past the highest combination, so
// counting from 0 up to it visits all 16.
enum Look : unsigned { kPlain = 0, kSsd = 1, kLocated = 2, kForeign = 4, kStopped = 8, kLookCount = 16 };

std::string Icon(std::int32_t status, unsigned look)
{
    const _ICON_ID id = CPluginHelper::GetPDStatusIcon(status, look & kSsd ? VAL_SSD : VAL_UNKNOWN, look & kLocated,
                                                       look & kForeign, look & kStopped ? VAL_STOPPED : VAL_ACTIVATED);
    std::string file;
    // Checked here so that an icon id without a file fails whichever test asked for it.
    EXPECT_EQ(CPluginHelper::GetIconPath(id, file), ERR_SUCCESS);
    return file;
}

TEST(HelpAndIcons, UnknownIdGivesAnErrorAndAnEmptyPath)
{
    const auto help = &CPluginHelper::GetHelpPath;
    const auto icon = &CPluginHelper::GetIconPath;
    const struct {
        decltype(help) look_up;
        std::int32_t id;
        std::string path;
    } cases[] = {
        {help, 23001, "properties.htm#ADAPTER_ABORT_MDC_ON_ERROR"},
        {help, 23472, "actions.htm"},
        {help, 23528, "actions.htm#OP_WRITE_TTY_LOG"},
        {help, 23148, ""},
        {help, kNone, ""},
        {icon, 24229, "debug.gif"},
        {icon, 24140, ""},
    };
    // An empty expected path stands for a failed lookup. Starting from a stale text proves that
    // failure clears the path.
    for (const auto& c : cases) {
        std::string path = "stale";
        EXPECT_EQ(c.look_up(c.id, path), c.path.empty() ? ERR_GENERAL : ERR_SUCCESS) << c.id;
        EXPECT_EQ(path, c.path);
    }
}

TEST(HelpAndIcons, DriveIconShowsStatusAndLook)
{
    // A missing drive keeps its medium but ignores located and foreign. The fallback does the
    // reverse: a rebuilding SSD that is stopped and located becomes drive_ok_aura.gif, losing
    // medium and power state but keeping the aura.
    const struct {
        std::int32_t status;
        unsigned look;
        const char* file;
    } cases[] = {
        {VAL_OPERATIONAL, kSsd | kLocated, "ssd_op_ok_aura.gif"},
        {VAL_OPERATIONAL, kLocated | kForeign, "drive_op_ok_aura_fgn.gif"},
        {VAL_GLOBAL_HOTSPARE_SMART, kStopped, "hotspare_warn_no_ps.gif"},
        {VAL_DEDICATED_HOTSPARE_SMART, kSsd | kStopped | kLocated, "ssd_de_wr_ps_aura.gif"},
        {VAL_REBUILD_PAUSED, kPlain, "drive_rbld_ok_no.gif"},
        {VAL_FAILED_MISSING, kLocated | kForeign, "drivemiss_fail_no.gif"},
        {VAL_FAILED_MISSING, kSsd, "ssd_mi_fa.gif"},
        {40000, kSsd | kForeign | kLocated, "ssd_no_ok_fg_aura.gif"},
        // Looks without an icon of their own.
        {VAL_REBUILDING, kSsd | kStopped | kLocated, "drive_ok_aura.gif"},
        {VAL_MIGRATING, kForeign | kLocated, "drive_ok_aura_fgn.gif"},
        {VAL_SYSTEM, kStopped, "drive_ok_no.gif"},
        {40000, kSsd | kStopped | kForeign, "drive_ok_no_fgn.gif"},
    };
    for (const auto& c : cases) EXPECT_EQ(Icon(c.status, c.look), c.file);
}

TEST(HelpAndIcons, DriveWithASmartTripNeverLooksHealthy)
{
    int statuses = 0;
    // Statuses are picked by their name, so a new one ending in _SMART within this range is
    // covered without a change here.
    for (std::int32_t status = 40000; status < 41000; ++status) {
        // No drive is ever given VAL_DRIVE_SMART as its status.
        if (!PropertyValueToString(status).ends_with("_SMART") || status == VAL_DRIVE_SMART) continue;
        ++statuses;
        for (const unsigned look : {kPlain, kSsd}) {
            EXPECT_EQ(Icon(status, look).find("_ok"), std::string::npos) << PropertyValueToString(status);
        }
    }
    // Guards against a loop that finds no statuses and so passes without checking anything.
    EXPECT_GE(statuses, 15);
}

TEST(HelpAndIcons, EveryIconThatAStatusPromisesExists)
{
    // A family whose file is missing would fall back to a plain drive unnoticed.
    const struct {
        int looks_with_an_icon;
        std::vector<std::int32_t> statuses;
    } cases[] = {
        {12, {40180, 40093, 40176, 40259, 40095, 40181, 40097, 40178, 40098, 40179, 40261, 40034}},
        {8, {40023, 40038, 40182, 40307, 40308}},
        {4, {40096, 40154, 40177, 40295, 40294, 40105, 40155, 40296}},
    };
    for (const auto& c : cases) {
        for (const std::int32_t status : c.statuses) {
            int found = 0;
            // Counts the looks that avoid the fallback: drive_op_ok_aura.gif counts,
            // drive_ok_aura.gif does not. In the first group 12 of the 16 looks must have their
            // own icon.
            for (unsigned look = 0; look < kLookCount; ++look) found += !Icon(status, look).starts_with("drive_ok");
            EXPECT_EQ(found, c.looks_with_an_icon) << status;
        }
    }
}

}  // namespace
}  // namespace PI
