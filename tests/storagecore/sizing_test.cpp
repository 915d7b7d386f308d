/*
 * Checks the arithmetic behind logical drives, with no controller involved. The first tests cover
 * single functions: which drive counts a RAID level accepts, how many blocks a drive gives up, and
 * how sizes and offsets are rounded. The planning tests start from the layout built by
 * ThreeDrives, have a Plan function resize, remove, add or restripe drives, and look at the plan
 * it returns, namely which drives are affected, where they lie and whether they fit.
 */
#include "storagecore/sizing.h"

#include <gmock/gmock.h>

#include "storc_config_array/layout.h"

namespace {

using enum SA_RAID_LEVEL;
using Mode = SA_PARITY_GROUP_MODE;
using ::testing::ElementsAre;
using ::testing::Pair;

TEST(Sizing, EachLevelTakesOnlyItsDriveCounts)
{
    // With two parity groups RAID 50 takes 6 drives as two groups of three; each gives up one
    // drive to parity, which leaves 4. Seven drives cannot be split evenly and are missing from
    // the list. The rows with an empty list have a group count that does not suit the level, or no
    // known level.
    const struct {
        SA_RAID_LEVEL level;
        std::uint8_t groups;
        std::vector<std::pair<int, int>> usable_by_valid_count;
    } kCases[] = {
        {kRaid0, 0, {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}, {7, 7}, {8, 8}, {9, 9}}},
        {kRaid1, 0, {{2, 1}}},
        {kRaid10, 0, {{4, 2}, {6, 3}, {8, 4}}},
        {kRaid5, 0, {{3, 2}, {4, 3}, {5, 4}, {6, 5}, {7, 6}, {8, 7}, {9, 8}}},
        {kRaid50, 2, {{6, 4}, {8, 6}}},
        {kRaid50, 3, {{9, 6}}},
        {kRaid6, 0, {{4, 2}, {5, 3}, {6, 4}, {7, 5}, {8, 6}, {9, 7}}},
        {kRaid60, 2, {{8, 4}}},
        {kTripleMirror, 0, {{3, 1}}},
        {kStripedTripleMirror, 0, {{6, 2}, {9, 3}}},
        {kRaid50, 0, {}},
        {kRaid60, 1, {}},
        {kRaid5, 2, {}},
        {kUnknown, 0, {}},
    };
    for (const auto& [level, groups, expected] : kCases) {
        // Collects the accepted counts from 0 to 9, so the comparison also fails when a count that
        // should be refused is accepted.
        std::vector<std::pair<int, int>> found;
        for (std::uint16_t drives = 0; drives <= 9; ++drives) {
            if (!__SA_IsValidRAIDForArray(drives, level, groups)) continue;
            found.emplace_back(drives, __SA_GetUsableDriveCount(drives, level, groups));
        }
        EXPECT_EQ(found, expected) << "level " << int{ToUnderlying(level)} << ", groups " << int{groups};
    }
}

TEST(Sizing, APartialStripeTakesAtMostOneStrip)
{
    // 3,000 blocks in strips of 100 on three drives are ten full stripes, 1,000 blocks per drive.
    // A rest of 40 adds 40, but a rest of 240 adds no more than the strip of 100.
    EXPECT_EQ(__SA_GetLogicalDriveUsageBlocks(3000, 100, 3), 1000U);
    EXPECT_EQ(__SA_GetLogicalDriveUsageBlocks(3040, 100, 3), 1040U);
    EXPECT_EQ(__SA_GetLogicalDriveUsageBlocks(3240, 100, 3), 1100U);
    EXPECT_EQ(__SA_GetLogicalDriveUsageBlocks(3000, 100, 0), 0U);

    // The way back: 1,040 blocks per drive hold ten full stripes, 3,000 blocks, and 40 over. The
    // rest counts once by default, on all three drives for 3,120, or not at all.
    EXPECT_EQ(__SA_GetLogicalDriveMaxUsableSize(1040, 100, 3), 3040U);
    EXPECT_EQ(__SA_GetLogicalDriveMaxUsableSize(1040, 100, 3, SA_PARTIAL_STRIP::kOnEveryDrive), 3120U);
    EXPECT_EQ(__SA_GetLogicalDriveMaxUsableSize(1040, 100, 3, SA_PARTIAL_STRIP::kUnused), 3000U);
    EXPECT_EQ(__SA_GetLogicalDriveMaxUsableSize(1040, 0, 3), 0U);
}

TEST(Sizing, RoundsToCylindersBlocksAndAlignment)
{
    // A cylinder is 8,160 blocks here, and 65,535 of them are 534,765,600. One block below that is
    // rounded down to 65,534 cylinders; one block above is left as it is.
    EXPECT_EQ(__SA_GetLogicalDriveAdjustedSize(534'765'599), 534'757'440U);
    EXPECT_EQ(__SA_GetLogicalDriveAdjustedSize(534'765'601), 534'765'601U);
    // 63 makes the cylinder 255 x 63 = 16,065 blocks, and two of them fit. With 0 the cylinder is
    // 8,160 blocks again, and four fit.
    EXPECT_EQ(__SA_GetLogicalDriveAdjustedSize(40'000, 63), 32'130U);
    EXPECT_EQ(__SA_GetLogicalDriveAdjustedSize(40'000, 0), 32'640U);

    // Rounds up: 17 x 512 = 8,704 bytes need three blocks of 4,096. A block size of 0 gives 0 and
    // not a division by zero.
    EXPECT_EQ(__SA_ConvertDriveSizeInBlocks(17, 512, 4096), 3U);
    EXPECT_EQ(__SA_ConvertDriveSizeInBlocks(3, 4096, 512), 24U);
    EXPECT_EQ(__SA_ConvertDriveSizeInBlocks(3, 4096, 0), 0U);

    EXPECT_EQ(_SA_GetNextLogicalDriveAlignedOffset(16, 8), 16U);
    EXPECT_EQ(_SA_GetNextLogicalDriveAlignedOffset(17, 8), 24U);
    // An alignment of 0 means none, so the offset comes back unchanged.
    EXPECT_EQ(_SA_GetNextLogicalDriveAlignedOffset(17, 0), 17U);
}

/// Drives 0 to 2 of 1,001 blocks each, at 0, 1,008 and 2,016 of disks with 4,003 blocks that are aligned to 8.
ArrayLayout ThreeDrives(std::uint16_t data_drives = 2, SA_RAID_LEVEL level = kRaid1, std::uint8_t groups = 0)
{
    ArrayLayout layout{.array = {.alignment_size_blocks = 8,
                                 .common_drive_size_blocks = 4003,
                                 .data_drive_count = data_drives,
                                 .logical_drive_count = 3,
                                 .logical_drives = {0, 1, 2}}};
    for (std::uint16_t number = 0; number < 3; ++number) {
        layout.slots[number] = {.ld_number = number,
                                .RAID_level = level,
                                .num_parity_groups = groups,
                                .strip_size_blocks = 100,
                                .physical_drive_offset_block = 1008U * number,
                                .physical_drive_blocks_per_drive = 1001,
                                .drive_size_blocks = 1001};
    }
    return layout;
}

std::vector<std::pair<std::uint64_t, std::uint64_t>> AffectedExtents(const ArrayLayout& plan)
{
    std::vector<std::pair<std::uint64_t, std::uint64_t>> extents;
    // The end is the first block behind the drive, as in 1,008 + 1,001 = 2,009. Drives that the
    // plan leaves alone are not listed.
    for (const auto& drive : plan.Affected()) extents.emplace_back(drive.physical_drive_offset_block, drive.EndBlock());
    return extents;
}

ArrayLayout Resized(std::uint64_t blocks)
{
    // Changes a copy of the middle drive, so that one drive stands before it and one has to follow
    // it.
    EDITABLE_LOGICAL_DRIVE middle = ThreeDrives().slots[1];
    middle.drive_size_blocks = blocks;
    return PlanReshaping(ThreeDrives(), middle);
}

ArrayLayout Restriped(const ArrayLayout& layout, std::uint16_t data_drives, Mode mode, bool supports_raid6 = true)
{
    EDITABLE_ARRAY array = layout.array;
    array.data_drive_count = data_drives;
    return PlanRestriping(layout, array, mode, supports_raid6);
}

TEST(Planning, FollowersAreAlignedBeforeTheRoomIsJudged)
{
    const ArrayLayout full = Resized(1992);
    // The middle drive ends at 1,008 + 1,992 = 3,000, a multiple of 8, so the last one starts
    // right there and ends at 4,001 of 4,003.
    EXPECT_THAT(AffectedExtents(full), ElementsAre(Pair(1008, 3000), Pair(3000, 4001)));
    EXPECT_TRUE(full.Fits());
    // The next aligned offset lies beyond the end of the disk. The free room has to be 0 then, not
    // the wrapped result of 4,003 - 4,008.
    EXPECT_EQ(full.NextOffset(), 4008U);
    EXPECT_EQ(full.FreeBlocksPerDrive(), 0U);

    // Two blocks were left, but one more pushes the last drive on by eight.
    EXPECT_FALSE(Resized(1993).Fits());
}

TEST(Planning, DrivesCloseUpBehindADepartureAndArriveLast)
{
    // Drives 1 and 2 move down to 0 and 1,008. When the last drive leaves, nothing stands behind
    // it and nothing moves.
    const ArrayLayout without = PlanDeparture(ThreeDrives(), 0);
    EXPECT_THAT(AffectedExtents(without), ElementsAre(Pair(0, 1001), Pair(1008, 2009)));
    EXPECT_THAT(AffectedExtents(PlanDeparture(ThreeDrives(), 2)), ElementsAre());

    // Drive 0 does not get its old place back: it goes behind the others, at 2,016, and to the end
    // of the list.
    const ArrayLayout with = PlanArrival(without, ThreeDrives().slots[0]);
    EXPECT_THAT(AffectedExtents(with), ElementsAre(Pair(2016, 3017)));
    EXPECT_THAT(std::vector(with.array.LogicalDrives().begin(), with.array.LogicalDrives().end()),
                ElementsAre(1, 2, 0));
}

TEST(Planning, RestripingLaysAllDrivesOutAnew)
{
    // Three drives turn RAID 1 into RAID 5 with two usable drives. 1,001 blocks are five full
    // stripes of 200 and one block over, so each disk gives 501, and the starts are aligned to 8.
    EXPECT_THAT(AffectedExtents(Restriped(ThreeDrives(), 3, Mode::kEither)),
                ElementsAre(Pair(0, 501), Pair(504, 1005), Pair(1008, 1509)));
}

TEST(Planning, LevelsAndGroupsFollowTheDriveCount)
{
    // From six drives in two groups of three, nine drives cannot keep the count but can keep the
    // width, so kEither makes three groups. For twelve both would work: kEither prefers the count
    // and stays at two, and kKeepWidth makes four. Eight drives in groups of three do not come out
    // even and are refused.
    const struct {
        SA_RAID_LEVEL level;
        std::uint8_t groups;
        std::uint16_t before, after;
        Mode mode;
        SA_RAID_LEVEL new_level;  ///< kUnknown: refused.
        std::uint8_t new_groups;
    } kCases[] = {
        {kRaid1, 0, 2, 3, Mode::kEither, kRaid5, 0},
        {kRaid1, 0, 2, 4, Mode::kEither, kRaid10, 0},
        {kRaid1, 0, 2, 5, Mode::kEither, kRaid6, 0},
        {kRaid10, 0, 4, 5, Mode::kEither, kRaid6, 0},
        {kRaid10, 0, 4, 3, Mode::kEither, kUnknown, 0},
        {kRaid10, 0, 4, 2, Mode::kEither, kRaid1, 0},
        {kTripleMirror, 0, 3, 6, Mode::kEither, kStripedTripleMirror, 0},
        {kTripleMirror, 0, 3, 4, Mode::kEither, kRaid6, 0},
        {kStripedTripleMirror, 0, 6, 3, Mode::kEither, kTripleMirror, 0},
        {kRaid50, 2, 6, 8, Mode::kKeepCount, kRaid50, 2},
        {kRaid50, 2, 6, 8, Mode::kKeepWidth, kUnknown, 0},
        {kRaid50, 2, 6, 9, Mode::kKeepCount, kUnknown, 0},
        {kRaid50, 2, 6, 9, Mode::kEither, kRaid50, 3},
        {kRaid50, 2, 6, 12, Mode::kEither, kRaid50, 2},
        {kRaid50, 2, 6, 12, Mode::kKeepWidth, kRaid50, 4},
        {kRaid60, 3, 12, 8, Mode::kEither, kRaid60, 2},
        {kRaid60, 2, 8, 4, Mode::kEither, kUnknown, 0},
        {kRaid50, 0, 6, 8, Mode::kEither, kUnknown, 0},
    };
    for (const auto& row : kCases) {
        // Gives the index of the row. It needs row to be a reference into kCases; the address of a
        // copy would be unrelated to the table.
        SCOPED_TRACE(&row - kCases);
        const ArrayLayout plan = Restriped(ThreeDrives(row.before, row.level, row.groups), row.after, row.mode);
        ASSERT_EQ(plan.problem == ArrayLayout::Problem::kInvalidRaidLevel, row.new_level == kUnknown);
        if (row.new_level == kUnknown) continue;
        // Looks at the last of the three drives, so the new level has to have reached more than
        // the first.
        EXPECT_EQ(plan.slots[2].RAID_level, row.new_level);
        EXPECT_EQ(plan.slots[2].num_parity_groups, row.new_groups);
    }
    // Five drives would become RAID 6, as in the table; without support for it they become RAID 5.
    EXPECT_EQ(Restriped(ThreeDrives(), 5, Mode::kEither, false).slots[0].RAID_level, kRaid5);
    // A zero mode is refused with a problem of its own, although eight drives would suit two
    // groups.
    EXPECT_EQ(Restriped(ThreeDrives(6, kRaid50, 2), 8, Mode{}).problem, ArrayLayout::Problem::kBadParityGroupMode);
}

}  // namespace
