/*
 * Checks how the library groups logical drives into arrays and what it answers about an array's
 * members, size, health, type and drive counts. A test builds a simulated controller, alters that
 * state and hands it to Open, then asks its questions through cda. Changes after Open go through
 * the controller object instead, as overwritten answers or commands made to fail. The tests of
 * Arrays run for both kinds of controller and mostly share the layout of OneArray, whose round
 * drive sizes let the expected block counts be worked out by hand; those of ModernArrays run once.
 */
#include "storagecore/array.h"

#include <set>

#include "fixture.h"
#include "sim/incidents.h"
#include "storagecore/drive_metadata.h"
#include "storagecore/logical_drive.h"
#include "storagecore/logical_drive_status.h"
#include "storagecore/physical_drive.h"
#include "storagecore/sep.h"

namespace {

using sim::Bmic;
using sim::Controller;
using sim::Raid;
using Size = SA_ARRAY_SIZE_TYPE;
using ::testing::ElementsAre;

// Adds the reserve on top, so that the argument is what an array can use. The 1'000'000 asked for
// in OneArray thus gives exactly 3'000'000 blocks on three data drives.
sim::Device DriveWithUsable(std::uint64_t blocks) { return sim::Hdd(blocks + sim::kReservedBlocks); }

/// One array: two RAID 5 of 102,400 blocks a drive on the drives 1, 2 and 4, with the spare 3. Drive 0 is free.
class Arrays : public BothKindsTest {
protected:
    static Controller OneArray()
    {
        Controller built = WithDrives(5, DriveWithUsable(1'000'000));
        // RAID 5 on three drives holds two drives' worth of data, so 204'800 blocks take 102'400
        // on each drive, and the two logical drives together take 204'800 a drive.
        for (int i = 0; i < 2; ++i) sim::AddLogicalDrive(built, Raid::k5, {1, 2, 4}, 204'800).spares = {3};
        return built;
    }
};
INSTANTIATE_TEST_SUITE_P(, Arrays, kBothKinds, KindName);

using ModernArrays = StorageCoreTest;

// The size counts the data drives alone, each as large as the smallest. Free space is 3'000'000
// less 3 x 204'800 = 614'400, which leaves 2'385'600 blocks, or 1'221'427'200 bytes at 512 a
// block.
TEST_P(Arrays, ListTheirMembersAndMeasureByTheSmallestDrive)
{
    Controller built = OneArray();
    // Logical drive 1 now lies first on the disks, so the expected order 1, 0 shows that the
    // listing goes by position and not by number.
    std::swap(built.logical_drives[0].offset, built.logical_drives[1].offset);
    // Drive 1 becomes larger than 2 and 4, and the surplus must not show in the total.
    built.devices[1].blocks *= 2;
    Open(built);

    EXPECT_THAT(All(SA_EnumerateAllArrays), ElementsAre(0));
    EXPECT_THAT(All(SA_EnumerateArrayPhysicalDrives, 0), ElementsAre(1, 2, 3, 4));
    EXPECT_THAT(All(SA_EnumerateArrayDataDrives, 0), ElementsAre(1, 2, 4));
    EXPECT_THAT(All(SA_EnumerateArraySpareDrives, 0), ElementsAre(3));
    EXPECT_THAT(All(SA_EnumerateArrayLogicalDrives, 0), ElementsAre(1, 0));
    EXPECT_EQ(SA_EnumerateArrayLogicalDrives(cda, 0, 7), 0xFFFF);
    EXPECT_EQ(SA_GetArrayLogicalDriveCount(cda, 0), 2U);
    EXPECT_EQ(SA_GetArraySize(cda, 0, Size::kTotalBlocks), 3'000'000U);
    EXPECT_EQ(SA_GetArraySize(cda, 0, Size::kTotalBytes), 1'536'000'000U);
    EXPECT_EQ(SA_GetArraySize(cda, 0, Size::kFreeBlocks), 2'385'600U);
    EXPECT_EQ(SA_GetArraySize(cda, 0, Size::kFreeBytes), 1'221'427'200U);
    EXPECT_EQ(SA_GetArraySpareType(cda, 0), SA_SPARE_TYPE::kDedicated);

    // Array 0 is the only one, so 1 is the first number past the end. Absent arrays answer 0 for
    // type, status, counts and size, but 0xFFFF for the split mirror, where 0 would be a valid
    // array number.
    for (const std::uint16_t absent : sim::Numbers{1, 64, 0xFFFF}) {
        EXPECT_EQ(SA_GetArrayType(cda, absent), 0U);
        EXPECT_EQ(SA_GetArrayStatusInfo(cda, absent), 0U);
        EXPECT_EQ(SA_GetArrayPhysicalDriveCounts(cda, absent), 0U);
        EXPECT_EQ(SA_GetArraySize(cda, absent, Size::kFreeBlocks), 0U);
        EXPECT_EQ(SA_GetArraySplitMirrorNumber(cda, absent), 0xFFFF);
        EXPECT_THAT(All(SA_EnumerateArrayPhysicalDrives, absent), ElementsAre());
    }
}

TEST_P(Arrays, StatusHealthAndCountsFollowWhatHappens)
{
    // The spare must hold what both logical drives take from one drive, 2 x 102'400 = 204'800
    // blocks, so 204'799 is too small. The second logical drive may start one block late without
    // notice; two blocks late or one block early sets 0x40.
    const struct {
        const char* what;
        void (*happen)(Controller&);
        SA_ARRAY_STATUS status;
        int health;
        // The rollup also takes in the drives: a pulled spare leaves the array's own health at 0
        // but gives 2 here, and a SMART trip gives 1.
        int rollup;
        // The lowest byte counts data drives, the next one spares and the highest one failed
        // drives. 0x01000103 is three data drives, one spare and one failure, whether the failed
        // drive is a data drive or the spare.
        std::uint32_t counts;
    } kCases[] = {
        {"nothing", [](Controller&) {}, 0x1, 0, 0, 0x00000103},
        {"a data drive fails", [](Controller& c) { sim::FailDrive(c, 2); }, 0x80004, 2, 3, 0x01000103},
        {"a data drive is pulled", [](Controller& c) { sim::PullDrive(c, 2); }, 0x80004, 2, 3, 0x01000103},
        {"the spare rebuilds", [](Controller& c) { sim::FailDrive(c, 2), sim::StepRebuild(c, 0, 10); }, 0x80504, 2, 3,
         0x01000103},
        {"the spare is pulled", [](Controller& c) { sim::PullDrive(c, 3); }, 0x8, 0, 2, 0x01000103},
        {"SMART trips", [](Controller& c) { sim::TripSmart(c, 4); }, 0x1, 0, 1, 0x00000103},
        {"the spare is a block short", [](Controller& c) { sim::AddDevice(c, 3, DriveWithUsable(204'799)); }, 0x80, 1,
         1, 0x00000103},
        {"the spare just fits", [](Controller& c) { sim::AddDevice(c, 3, DriveWithUsable(204'800)); }, 0x1, 0, 0,
         0x00000103},
        {"a gap of the alignment", [](Controller& c) { c.logical_drives[1].offset += 1; }, 0x1, 0, 0, 0x00000103},
        {"a larger gap", [](Controller& c) { c.logical_drives[1].offset += 2; }, 0x40, 1, 1, 0x00000103},
        {"an overlap", [](Controller& c) { c.logical_drives[1].offset -= 1; }, 0x40, 1, 1, 0x00000103},
        {"odd blocks", [](Controller& c) { c.logical_drives[0].block_size = 520; }, 0x8000, 0, 0, 0x00000103},
        {"a data drive is erased", [](Controller& c) { c.devices[1].erase_percent = 5; }, 0x10, 1, 1, 0x00000103},
    };
    for (const auto& row : kCases) {
        SCOPED_TRACE(row.what);
        // A fresh controller for each row keeps one row's damage out of the next.
        Controller built = OneArray();
        row.happen(built);
        Open(built);
        EXPECT_EQ(SA_GetArrayStatusInfo(cda, 0), row.status);
        EXPECT_EQ(ToUnderlying(SA_GetArrayHealth(cda, 0)), row.health);
        EXPECT_EQ(SA_GetArrayHealthRollup(cda, 0), row.rollup);
        EXPECT_EQ(SA_GetArrayPhysicalDriveCounts(cda, 0), row.counts);
        EXPECT_EQ(SA_GetArraySize(cda, 0, Size::kTotalBlocks), 3'000'000U);
    }
}

// Four present and two missing drives make six data drives (0x06); the two missing ones and the
// failed drive 0 make three failures (0x03).
TEST_F(ModernArrays, MissingDrivesCountAsDataAndAsFailed)
{
    Controller built = support::ControllerWithDrives(sim::Kind::kModern, 4);
    sim::AddLogicalDrive(built, Raid::k6, {0, 1, 2, 3}).missing_drives = 2;
    sim::FailDrive(built, 0);
    Open(built);
    EXPECT_EQ(SA_GetArrayPhysicalDriveCounts(cda, 0), 0x03000006U);
}

TEST_F(ModernArrays, EachKindOfDriveGivesItsMediaAndBlockSize)
{
    const struct {
        sim::Device model;
        std::uint8_t media;
        std::uint64_t block_size;
        std::uint64_t free_blocks;  ///< Behind 1,001 blocks on each of two drives.
    } kKinds[] = {
        {sim::Ssd(1'065'536), 0x09, 512, 1'997'998},
        {sim::NvmeSsd(1'065'536), 0x11, 512, 1'997'998},
        {sim::Hdd4k(1'065'536), 0x06, 4096, 1'997'998},
        {sim::Hdd512e(5'000'065'536), 0x0A, 512, 9'999'997'984},
    };
    for (const auto& kind : kKinds) {
        Controller built = sim::ModernController();
        sim::AddDevice(built, 7, kind.model);
        sim::AddDevice(built, 300, kind.model);
        // The offset 489 and the 512 mirrored blocks make up the 1'001 used on each drive. Of
        // 1'000'000 usable blocks 998'999 stay free, and twice that is 1'997'998. The last model
        // has 5'000'000'000 usable blocks, more than 32 bits can count; its 4'999'998'999 free
        // ones come out as 4'999'998'992, a multiple of 8, before doubling.
        sim::AddLogicalDrive(built, Raid::k1, {7, 300}, 512).offset = 489;
        // A pulled drive stays a member, and media type and block size are still answered.
        sim::PullDrive(built, 7);
        Open(built);
        EXPECT_THAT(All(SA_EnumerateArrayDataDrives, 0), ElementsAre(7, 300));
        EXPECT_EQ(SA_GetArrayMediaInterfaceType(cda, 0), kind.media);
        EXPECT_EQ(SA_GetArrayPhysicalDriveBlockSize(cda, 0), kind.block_size);
        EXPECT_EQ(SA_GetArraySize(cda, 0, Size::kBlockSize), kind.block_size);
        EXPECT_EQ(SA_GetArraySize(cda, 0, Size::kFreeBlocks), kind.free_blocks);
    }
}

// Halves are matched by signature: volumes 1 and 2 carry each other's, so arrays 1 and 2 name one
// another. Volume 3 carries 0xBAD, which matches nothing, and is left as a backup without a
// partner and with a warning.
TEST_F(ModernArrays, HalvesOfASplitMirrorFindEachOther)
{
    Controller built = support::ControllerWithDrives(sim::Kind::kModern, 5);
    for (const std::uint16_t drive : sim::Numbers{0, 1, 2, 3}) sim::AddLogicalDrive(built, Raid::k0, {drive});
    auto& volumes = built.logical_drives;
    volumes[0].signature = 0;
    volumes[0].io_bypass = volumes[0].auto_replace_spares = true;
    volumes[0].spares = {4};
    volumes[1].sibling_signature = volumes[2].signature;
    volumes[2].sibling_signature = volumes[1].signature;
    volumes[2].is_backup = volumes[2].hidden = volumes[3].is_backup = true;
    volumes[3].sibling_signature = 0xBAD;
    Open(built);
    controller.Overwrite(Bmic::kSenseConfiguration, 89, {1}, {.drive = 2});

    // The argument is a mask of array types, so 0x30 picks both halves at once, while 0x01 picks
    // the plain array.
    EXPECT_THAT(All(SA_EnumerateArrays, 0x01), ElementsAre(0));
    EXPECT_THAT(All(SA_EnumerateArrays, 0x30), ElementsAre(1, 2));
    EXPECT_EQ(SA_GetArrayType(cda, 2), 0x20U);
    EXPECT_EQ(SA_GetArrayType(cda, 3), 0x40U);
    EXPECT_EQ(SA_GetArraySplitMirrorNumber(cda, 0), 0xFFFF);
    EXPECT_EQ(SA_GetArraySplitMirrorNumber(cda, 1), 2);
    EXPECT_EQ(SA_GetArraySplitMirrorNumber(cda, 2), 1);
    EXPECT_EQ(SA_GetArraySplitMirrorNumber(cda, 3), 0xFFFF);
    EXPECT_EQ(SA_GetArrayHealth(cda, 3), SA_HEALTH::kWarning);
    EXPECT_EQ(SA_GetLogicalDriveHealth(cda, 3), SA_HEALTH::kWarning);
    // The hidden volume 2 and the backup volume 3 are left out.
    EXPECT_THAT(All(SA_EnumerateControllerBootableLogicalDrives), ElementsAre(0, 1));
    EXPECT_EQ(SA_GetArraySpareType(cda, 0), SA_SPARE_TYPE::kAutoReplace);
    EXPECT_EQ(SA_GetArrayAccelerationMode(cda, 0), SA_ARRAY_ACCELERATION_MODE::kIoBypass);
    EXPECT_EQ(SA_GetArrayAccelerationMode(cda, 1), SA_ARRAY_ACCELERATION_MODE::kOther);
}

TEST_F(ModernArrays, LargestControllerEnumeratesWhole)
{
    Open(sim::LargestController());

    // Sets drop repeats and sort, so 64 identifiers are 64 different ones, and the volumes
    // gathered array by array can be compared with the controller's own ascending list.
    std::set<std::uint16_t> volumes;
    std::set<std::uint16_t> members;
    std::set<std::string> ids;
    for (const std::uint16_t array : All(SA_EnumerateAllArrays)) {
        EXPECT_EQ(SA_GetArrayStatusInfo(cda, array), 1U);
        for (const std::uint16_t drive : All(SA_EnumerateArrayDataDrives, array)) members.insert(drive);
        for (const std::uint16_t volume : All(SA_EnumerateArrayLogicalDrives, array)) {
            EXPECT_EQ(SA_GetLogicalDriveArray(cda, volume), array);
            volumes.insert(volume);
            ids.insert(Text(SA_GetLogicalDriveUniqueVolumeID, volume));
        }
    }
    EXPECT_EQ(All(SA_EnumerateAllArrays).size(), 32U);
    EXPECT_EQ(members.size(), 352U);
    EXPECT_EQ(ids.size(), 64U);
    EXPECT_THAT(All(SA_EnumerateControllerLogicalDrives), ::testing::ElementsAreArray(volumes));
    EXPECT_EQ(All(SA_EnumerateControllerPhysicalDrives).size(), 368U);
    EXPECT_THAT(All(SA_EnumerateControllerSEPs), ElementsAre(47, 95, 143, 191, 239, 287, 335, 383));
    EXPECT_EQ(Text(SA_GetSEPFirmwareVersion, 383), sim::EnclosureProcessor().firmware);
    // One command of each sort per logical drive has served all the queries above, so asking again
    // does not read again.
    EXPECT_EQ(controller.Count(Bmic::kSenseConfiguration), 64U);
    EXPECT_EQ(controller.Count(Bmic::kSenseLogicalDriveStatus), 64U);
}

TEST_F(ModernArrays, OnlyAMaskedDriveHasItsMetadataCleared)
{
    using enum SA_CAN_CLEAR_CCM;
    Controller built = support::ControllerWithDrives(sim::Kind::kModern, 3);
    built.devices[1].invalid_metadata = built.devices[2].invalid_metadata = true;
    built.devices[1].sed_flags = 0x401;
    Open(built);

    EXPECT_EQ(SA_CanClearPhysicalDriveCCM(cda, 0), kNotMasked);
    EXPECT_EQ(SA_CanClearPhysicalDriveCCM(cda, 1), kBlockedBySed);
    EXPECT_EQ(SA_CanClearPhysicalDriveCCM(cda, 384), kUnreadable);
    // Drive 0 is not masked, so the call is refused before anything is written.
    EXPECT_FALSE(SA_ClearPhysicalDriveCCM(cda, 0));
    EXPECT_TRUE(controller.Writes().empty());

    // The command ends in an error without data, and the call still reports success.
    controller.Fail(Bmic::kClearConfiguration, {}, sim::NoData());
    EXPECT_TRUE(SA_ClearPhysicalDriveCCM(cda, 2));
    const sim::Bytes sent = controller.Commands(Bmic::kClearConfiguration).at(0).payload;
    EXPECT_THAT(sim::Bytes(sent.begin(), sent.begin() + 8), ElementsAre(2, 0, 0, 0, 2, 0, 0, 0));

    // The new answer is overwritten first and then picked up by the rescan, as with the firmware
    // activation below.
    controller.Overwrite(Bmic::kEncryption, 0, {0x2}, {.index = 6});
    Rescan();
    EXPECT_EQ(SA_CanClearPhysicalDriveCCM(cda, 2), kControllerLocked);
    controller.Overwrite(Bmic::kOnlineFirmwareActivation, 0, {1});
    Rescan();
    // Drive 384 gave kUnreadable before, so a running activation is reported ahead of the state of
    // the drive.
    EXPECT_EQ(SA_CanClearPhysicalDriveCCM(cda, 384), kFirmwareActivationRunning);
}

}  // namespace
