/*
 * Puts chosen bytes into the replies of a simulated controller and checks what the status,
 * progress, surface and enabling calls make of them. Tests that need a given reply go through
 * Report(), which heals the controller, overwrites fields and rescans, so that the next getter
 * reads the new bytes. Cached getters keep what they read first, while the live ones ask the
 * controller again, and several tests turn on that difference. The last tests look at the commands
 * that enabling and hiding a logical drive send.
 */
#include "storagecore/logical_drive_status.h"

#include "fixture.h"
#include "sim/incidents.h"
#include "storagecore/array.h"
#include "storagecore/logical_drive.h"

namespace {

using sim::Bmic;
using sim::Bytes;
using sim::Raid;
using CanEnable = SA_CAN_ENABLE_FAILED_LOGICAL_DRIVE;
using ::testing::Contains;
using ::testing::HasSubstr;

/// Logical drive 0 is a RAID 5 of 204,800 blocks, 102,400 on each of the drives 0 to 2. Logical drive 1 is a RAID 1+0
/// with as many on each of the drives 3 to 8.
class VolumeStatus : public BothKindsTest {
protected:
    VolumeStatus()
    {
        sim::Controller built = WithDrives(9);
        sim::AddLogicalDrive(built, Raid::k5, {0, 1, 2}, 204'800);
        sim::AddLogicalDrive(built, Raid::k1, {3, 4, 5, 6, 7, 8}, 307'200);
        Open(built);
    }

    // Heal() has to come first: the fields of an earlier call would otherwise still stand, such as
    // the 4 at offset 537 that must leave no trace in the second report of
    // FlagsAndBlocksLeftAreReadAtTheirOffsets. Rescan() comes last, so that no cached getter
    // answers from before the overwrite. No drive is named, so the fields apply to the replies for
    // both logical drives.
    void Report(Bmic command, std::initializer_list<std::pair<std::size_t, Bytes>> fields)
    {
        controller.Heal();
        for (const auto& [offset, bytes] : fields) controller.Overwrite(command, offset, bytes);
        Rescan();
    }

    void ReportStatus(std::initializer_list<std::pair<std::size_t, Bytes>> fields)
    {
        Report(Bmic::kSenseLogicalDriveStatus, fields);
    }
};
INSTANTIATE_TEST_SUITE_P(, VolumeStatus, kBothKinds, KindName);

TEST_P(VolumeStatus, EveryCodeHasItsHealthItsBootabilityAndItsArrayStatus)
{
    // Indexed by the status code.
    constexpr std::string_view kHealth = "02011111110000020011120010021121";
    // Bootability does not follow from health: codes 1 and 30 both have health 2 and array status
    // 0x2, yet only 30 is bootable.
    constexpr std::string_view kBootable = "10011100111010001111111111111111";
    // A code that is left out gives array status 1, even code 21, whose health is 2.
    const std::map<int, SA_ARRAY_STATUS> kArrayStatus{
        {1, 0x2},     {3, 0x80000}, {4, 0x400},     {5, 0x400},     {10, 0x800},  {11, 0x10000}, {12, 0x800},
        {15, 0x20},   {18, 0x200},  {19, 0x200},    {20, 0x10000},  {22, 0x1000}, {23, 0x1000},  {24, 0x10000},
        {25, 0x1000}, {26, 0x1000}, {28, 0x100000}, {29, 0x100000}, {30, 0x2},    {31, 0x10000},
    };
    // The bound must stay equal to the length of the two strings, which are indexed by the code.
    for (std::uint8_t code = 0; code < 32; ++code) {
        SCOPED_TRACE(int{code});
        ReportStatus({{0, {code}}});
        EXPECT_EQ(SA_GetLogicalDriveStatusInfo(cda, 0), code);
        EXPECT_EQ(ToUnderlying(SA_GetLogicalDriveHealth(cda, 0)), kHealth[code] - '0');
        EXPECT_EQ(__SA_CheckBootLogicalDrive(cda, 0), kBootable[code] == '1');
        EXPECT_EQ(SA_GetArrayStatusInfo(cda, 0), kArrayStatus.contains(code) ? kArrayStatus.at(code) : 1);
    }
}

TEST_P(VolumeStatus, FlagsAndBlocksLeftAreReadAtTheirOffsets)
{
    // Nothing is placed at 988 here, so the 32-bit count at 421 is given as it stands, although
    // all its bits are set.
    ReportStatus({{537, {4, 0x80}}, {421, {0xFF, 0xFF, 0xFF, 0xFF}}});
    EXPECT_EQ(SA_GetLogicalDriveStatusInfo(cda, 0), 0x10FU);
    EXPECT_EQ(SA_GetLogicalDriveBlocksLeftToRecover(cda, 0), 0xFFFFFFFFU);

    // The count at 421 is saturated, so the wider one at 988 takes its place: 9, 0, 0, 0, 1 with
    // the low byte first is 0x1'0000'0009. The 2 at 535 adds 0x200 to code 3. The 0x80 at 538 adds
    // nothing without the 4 beside it.
    ReportStatus({{0, {3}}, {535, {2}}, {538, {0x80}}, {421, {0xFF, 0xFF, 0xFF, 0xFF}}, {988, {9, 0, 0, 0, 1}}});
    EXPECT_EQ(SA_GetLogicalDriveStatusInfo(cda, 0), 0x203U);
    EXPECT_EQ(SA_GetLogicalDriveBlocksLeftToRecover(cda, 0), 0x1'0000'0009U);
}

TEST_P(VolumeStatus, EachKindOfWorkCountsAgainstItsOwnTotal)
{
    using Getter = std::uint8_t (*)(PCDA, std::uint16_t);
    // Rebuild and parity initialization count against the 102,400 blocks on one drive: with 25,600
    // left, 76,800 are done, which is 75 percent. Transformation and rekeying count against the
    // 204,800 of the whole logical drive: 179,200 done is 87.5, cut to 87. A code that stands for
    // queued work gives 0, and a code of another kind gives 101.
    const struct {
        std::vector<Getter> getters;
        std::map<int, int> percent_by_code;
    } kWork[] = {
        {{SA_GetLogicalDriveRebuildProgress, SA_GetLogicalDriveRebuildProgressLive}, {{4, 0}, {5, 75}}},
        {{SA_GetLogicalDriveTransformationProgress, SA_GetLogicalDriveTransformationProgressLive}, {{12, 0}, {10, 87}}},
        {{SA_GetLogicalDriveRekeyProgress, SA_GetLogicalDriveRekeyProgressLive},
         {{25, 0}, {26, 0}, {22, 87}, {23, 87}}},
        {{SA_GetLogicalDriveParityInitializationProgress, SA_GetLogicalDriveParityInitializationProgressLive,
          SA_GetLogicalDriveRPIProgressLive},
         {{19, 0}, {18, 75}}},
    };
    // Code 3 belongs to none of the four kinds, so each getter must answer 101 for it.
    for (const std::uint8_t code : Bytes{3, 4, 5, 10, 12, 18, 19, 22, 23, 25, 26}) {
        SCOPED_TRACE(int{code});
        ReportStatus({{0, {code}}, {421, {0x00, 0x64, 0, 0}}});  // 25,600 blocks left
        for (const auto& [getters, percents] : kWork) {
            for (const Getter getter : getters) {
                EXPECT_EQ(getter(cda, 0), percents.contains(code) ? percents.at(code) : 101);
                EXPECT_EQ(getter(cda, 64), 101);
            }
        }
        EXPECT_EQ(ToUnderlying(SA_GetLogicalDriveParityInitializationType(cda, 0)), code != 18 && code != 19);
    }

    support::DebugLog log;
    // The count is 0x01000000, far more than the 102,400 blocks on a drive. The progress stops at
    // 0 instead of wrapping below it.
    ReportStatus({{0, {5}}, {421, {0, 0, 0, 1}}});
    EXPECT_EQ(SA_GetLogicalDriveRebuildProgress(cda, 0), 0);
    EXPECT_THAT(log.Take(), Contains(HasSubstr("Recovering more blocks than on disk")));
    // No rescan is needed, as the live getter reads the configuration again. With these four bytes
    // zero it answers 101 and no percentage.
    controller.Overwrite(Bmic::kSenseConfiguration, 78, {0, 0, 0, 0});
    EXPECT_EQ(SA_GetLogicalDriveRebuildProgressLive(cda, 0), 101);
}

TEST_P(VolumeStatus, LiveProgressMovesWhileTheCachedOneStands)
{
    controller.Do(sim::FailDrive, 1);
    controller.Do(sim::InsertDrive, 1, sim::Hdd());
    controller.Do(sim::StepRebuild, 0, 25);
    // The first cached read comes after the step, so it finds 25 without a rescan. From here on
    // that value stands.
    EXPECT_EQ(SA_GetLogicalDriveRebuildProgress(cda, 0), 25);

    controller.Do(sim::StepRebuild, 0, 25);
    EXPECT_EQ(SA_GetLogicalDriveRebuildProgressLive(cda, 0), 50);
    EXPECT_EQ(SA_GetLogicalDriveRebuildProgress(cda, 0), 25);

    // A live getter that cannot read does not fall back on the cached 25.
    controller.Fail(Bmic::kSenseLogicalDriveStatus);
    EXPECT_EQ(SA_GetLogicalDriveRebuildProgressLive(cda, 0), 101);
}

TEST_P(VolumeStatus, LiveRebuildSpansAllDrivesThatWait)
{
    // Two of three redundant drives, with a tenth of the first still to do.
    ReportStatus({{0, {5}}, {421, {0x00, 0x28, 0, 0}}, {1006, {0x00, 0x0C}}, {3072, {0x18}}});
    // The word at 1006 is 0x0C00, so the map lies at 3072, and 0x18 there names drives 3 and 4.
    // One has 10,240 blocks left and the other all 102,400, together 112,640 of the 307,200 on
    // three redundant drives: 63 percent is done. The cached getter looks at the one drive alone:
    // 92,160 of 102,400 is 90.
    EXPECT_EQ(SA_GetLogicalDriveRebuildProgressLive(cda, 1), 63);
    EXPECT_EQ(SA_GetLogicalDriveRebuildProgress(cda, 1), 90);

    // A map that reaches past the reply does not count.
    ReportStatus({{0, {5}}, {421, {0x00, 0x28, 0, 0}}, {1006, {0xC0, 0x0C}}, {3264, {0x18}}});
    EXPECT_EQ(SA_GetLogicalDriveRebuildProgressLive(cda, 1), 90);
}

TEST_P(VolumeStatus, BackgroundInitializationFollowsTheSurfaceWord)
{
    // The 40 percent set below shows only under 0x8. The live getter also wants the 2 in the high
    // byte before it passes the number on, and gives 0 without it.
    const struct {
        std::uint8_t low, high;
        int cached, live;
    } kWords[] = {{0x3, 0, 102, 102}, {0x5, 0, 100, 100}, {0x1, 0, 101, 100},
                  {0x4, 0, 0, 0},     {0x8, 0, 40, 0},    {0x8, 2, 40, 40}};
    controller.Edit([](sim::Controller& state) { state.logical_drives[0].parity_percent = 40; });
    for (const auto& word : kWords) {
        // The four bytes at 1394 give the place of the table, 0x0BB8 or 3000, which holds one word
        // of two bytes for each logical drive. Both drives get the same word, yet the mirror,
        // drive 1, must still answer 101.
        Report(Bmic::kSenseSurfaceStatus,
               {{1394, {0xB8, 0x0B, 0, 0}}, {3000, {word.low, word.high, word.low, word.high}}});
        EXPECT_EQ(SA_GetLogicalDriveSurfaceStatus(cda, 0), word.high * 256 + word.low);
        EXPECT_EQ(SA_GetLogicalDriveParityInitializationProgress(cda, 0), word.cached);
        EXPECT_EQ(SA_GetLogicalDriveParityInitializationProgressLive(cda, 0), word.live);
        EXPECT_EQ(SA_GetLogicalDriveParityInitializationProgress(cda, 1), 101);
        EXPECT_EQ(SA_GetLogicalDriveParityInitializationProgressLive(cda, 1), 101);
    }

    // The table now lies outside the reply. The last word, 0x208, stays cached until the reset,
    // after which the new read finds no table and gives 0.
    controller.Overwrite(Bmic::kSenseSurfaceStatus, 1394, {0xFF, 0xFF, 0xFF, 0xFF});
    EXPECT_EQ(SA_GetLogicalDriveSurfaceStatus(cda, 0), 0x208);
    SA_ResetSurfaceStatusInformation(cda);
    EXPECT_EQ(SA_GetLogicalDriveSurfaceStatus(cda, 0), 0);
    EXPECT_EQ(SA_GetLogicalDriveParityInitializationProgress(cda, 0), 101);
}

TEST_P(VolumeStatus, LastSurfacePassComesFromThreeTables)
{
    using enum SA_GET_SURFACE_ANALYSIS;
    // The tables start at 3000, 3008 and 3016, with four bytes for each logical drive. Drive 1
    // therefore has 90 at 3004, the date 14, 6, 0x07E9 at 3012, and 77 at 3020.
    Report(Bmic::kSenseSurfaceStatus,
           {{1398, {0xB8, 0x0B, 0, 0}},
            {1458, {0xC0, 0x0B, 0, 0, 0xC8, 0x0B, 0, 0}},
            {3000, {1, 0, 0, 0, 90, 0, 0, 0, 0, 0, 0, 0, 14, 6, 0xE9, 0x07, 0, 0, 0, 0, 77}}});
    SA_SURFACE_ANALYSIS_INFO info{};
    ASSERT_EQ(SA_GetLogicalDriveSurfaceAnalysisInfo(cda, 1, &info), IsModern() ? kSuccess : kNotSupported);
    if (!IsModern()) return;

    EXPECT_THAT(info, ::testing::FieldsAre(90U, 2025, 6, 14, 77U));
    // Drive 0 has a 1 in the first table but no date, which counts as no data. The values left
    // from drive 1 must be cleared as well.
    EXPECT_EQ(SA_GetLogicalDriveSurfaceAnalysisInfo(cda, 0, &info), kNoData);
    EXPECT_THAT(info, ::testing::FieldsAre(0U, 0, 0, 0, 0U));
    EXPECT_EQ(SA_GetLogicalDriveSurfaceAnalysisInfo(cda, 2, &info), kNoSuchDrive);
    // There is no rescan before this call, so the failure shows that it reads the reply anew.
    controller.Fail(Bmic::kSenseSurfaceStatus);
    EXPECT_EQ(SA_GetLogicalDriveSurfaceAnalysisInfo(cda, 1, &info), kReadFailed);
}

TEST_P(VolumeStatus, FailedDriveResumesOnceItsDrivesAreBack)
{
    EXPECT_EQ(SA_CanEnableFailedLogicalDrive(cda, 0), CanEnable::kNotFailed);
    // A RAID 5 survives the loss of one drive, so it takes two to fail the volume.
    for (const std::uint16_t drive : sim::Numbers{0, 1}) controller.Do(sim::TakeDriveOffline, drive);
    Rescan();
    EXPECT_EQ(SA_CanEnableFailedLogicalDrive(cda, 0), CanEnable::kNotRecoverable);

    controller.Do(sim::BringDriveOnline, 0);
    Rescan();
    EXPECT_EQ(SA_CanEnableFailedLogicalDrive(cda, 0), CanEnable::kArrayNotReady);
    // While drive 1 is still away the call must refuse by itself, without sending a write.
    EXPECT_FALSE(SA_DoEnableFailedLogicalDrive(cda, 0));
    EXPECT_TRUE(controller.Writes().empty());

    controller.Do(sim::BringDriveOnline, 1);
    Rescan();
    controller.Fail(Bmic::kResumeLogicalDrive, {.times = 1});
    EXPECT_FALSE(SA_DoEnableFailedLogicalDrive(cda, 0));
    EXPECT_TRUE(SA_DoEnableFailedLogicalDrive(cda, 0));
    EXPECT_EQ(controller.Writes().back().cdb[6], 0x52);
    EXPECT_EQ(SA_GetLogicalDriveStatusInfo(cda, 0), 0U);
}

TEST_P(VolumeStatus, FailedDriveAcceptsNewMedia)
{
    // Drives 3 and 6 mirror each other in a RAID 1+0 of drives 3 to 8, so losing both fails the
    // volume. Only drive 3 is replaced.
    for (const std::uint16_t drive : sim::Numbers{3, 6}) controller.Do(sim::FailDrive, drive);
    controller.Do(sim::InsertDrive, 3, sim::Hdd());
    EXPECT_TRUE(SA_DoEnableFailedLogicalDrive(cda, 1));
    ASSERT_EQ(controller.Writes().size(), 1U);
    // New media are accepted with another command than the 0x52 that resumes a volume whose own
    // drives came back.
    EXPECT_EQ(controller.Writes()[0].cdb[6], 0xE0);
    EXPECT_EQ(controller.Writes()[0].drive, 1);
}

TEST_P(VolumeStatus, HidingTellsTheDriverEvenWhenTheWriteIsRefused)
{
    // The first write is answered with "no data", which counts as success; the second is refused
    // outright.
    controller.Fail(Bmic::kSetConfiguration, {.times = 1}, sim::NoData());
    controller.Fail(Bmic::kSetConfiguration);
    controller.Overwrite(Bmic::kSenseConfiguration, 73, {0x01}, {.times = 1});
    EXPECT_TRUE(_SA_HideLogicalDrive(cda, 1));
    controller.Overwrite(Bmic::kSenseConfiguration, 73, {0x03}, {.times = 1});
    EXPECT_FALSE(_SA_UnhideLogicalDrive(cda, 1));
    // Without the configuration there is no record to change, so nothing is written and the driver
    // is not told: both counts below stay at 2.
    controller.Fail(Bmic::kSenseConfiguration);
    EXPECT_FALSE(_SA_HideLogicalDrive(cda, 1));

    const auto writes = controller.Commands(Bmic::kSetConfiguration, {.drive = 1});
    ASSERT_EQ(writes.size(), 2U);
    EXPECT_EQ(writes[0].payload[73], 0x03);
    EXPECT_EQ(writes[1].payload[73], 0x01);
    EXPECT_EQ(controller.Count(sim::kRegisterNewDisks), 2U);
}

}  // namespace
