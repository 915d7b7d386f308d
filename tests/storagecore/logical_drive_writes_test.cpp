// From the staged change to the controller and back.
#include "storc_config_controller/logical_drive_writes.h"

#include <future>
#include <numeric>

#include "round_trip.h"
#include "storagecore/controller_operations.h"
#include "storagecore/editable_settings.h"
#include "storagecore/features.h"
#include "storagecore/logical_drive.h"
#include "storagecore/logical_drive_status.h"
#include "storc_config_controller/editable.h"

namespace {

using sim::Bytes;
using sim::Numbers;
using sim::Raid;
using testing::ElementsAre;
using testing::IsEmpty;

// Each test opens a controller, stages changes in the editable configuration and commits them. It
// then compares both the commands that were sent and the state that the controller ended up in,
// since a right result can hide a wrong order.
class LogicalDriveWrites : public RoundTripTest {
protected:
    /// `count` logical drives of ten cylinders each.
    static void AddVolumes(sim::Controller& built, int count, Raid raid, const Numbers& drives)
    {
        while (count-- > 0) sim::AddLogicalDrive(built, raid, drives, 10 * kCylinder);
    }

    /// Logical drives 0 to 2 on drives 0 and 1, and 3 to 5 on drives 2 and 3: mirrors of 81,600 blocks, end to end.
    static sim::Controller TwoArrays()
    {
        // Drives 4 to 7 stay free, for expansions and as spares.
        sim::Controller built = WithDrives(8);
        AddVolumes(built, 3, Raid::k1, {0, 1});
        AddVolumes(built, 3, Raid::k1, {2, 3});
        return built;
    }

    /// Stages another list of spares for an array.
    void StageSpares(std::uint16_t number, const Numbers& spares)
    {
        // The array must exist and have room for the list. Spares are sent in the record of each
        // logical drive, so every drive of the array has to be marked, even if the list is the
        // same as before.
        EDITABLE_ARRAY& array = *FindEditableArray(cda, number);
        std::ranges::copy(spares, array.spare_drives.begin());
        array.spare_drive_count = static_cast<std::uint16_t>(spares.size());
        for (const std::uint16_t ld : array.LogicalDrives()) {
            FindEditableLogicalDrive(cda, ld)->flags.Set(LogicalDriveFlag::kSparesChanged);
        }
    }
};
INSTANTIATE_TEST_SUITE_P(, LogicalDriveWrites, kBothKinds, KindName);

class ExtendedMapWrites : public LogicalDriveWrites {};
INSTANTIATE_TEST_SUITE_P(, ExtendedMapWrites, testing::Values(sim::Kind::kModern), KindName);

Bytes Slice(const Bytes& bytes, std::size_t offset, std::size_t size)
{
    // at() checks only the first byte; the caller must keep offset + size within the bytes.
    return {&bytes.at(offset), &bytes.at(offset) + size};
}

Bytes BlockWith(std::initializer_list<std::pair<std::size_t, std::string_view>> parts)
{
    // The filler is not zero, so that a write which clears or moves other bytes of the block shows
    // up in a comparison.
    Bytes block(512, 0x11);
    for (const auto& [offset, text] : parts) std::ranges::copy(text, &block.at(offset));
    return block;
}

// Partition tables as a host leaves them, and as an invalidation leaves them: an MBR, and a GPT whose alternate header
// is at block 77.
using namespace std::string_view_literals;
// The sv suffix keeps the zero bytes, at which a plain C string would end. The eight bytes at
// offset 32, low byte first, are the block of the alternate header: 0x4D is 77.
const auto kAtBlock77 = std::pair<std::size_t, std::string_view>(32, "\x4D\0\0\0\0\0\0\0"sv);
// Live and dead blocks differ in the signature alone: two bytes at 510, or the first eight. The
// pointer to block 77 survives, so a spoilt header still tells where its alternate is.
const Bytes kMbr = BlockWith({{510, "\x55\xAA"}}), kDeadMbr = BlockWith({{510, "\xDE\xAD"}});
const Bytes kGpt = BlockWith({{0, "EFI PART"}, kAtBlock77}), kDeadGpt = BlockWith({{0, "DEADDEAD"}, kAtBlock77});
const sim::Sectors kTables{{0, kMbr}, {1, kGpt}, {77, kGpt}};
const sim::Sectors kDeadTables{{0, kDeadMbr}, {1, kDeadGpt}, {77, kDeadGpt}};

TEST_P(LogicalDriveWrites, EveryRaidLevelIsCreatedAndReadsBackAsAsked)
{
    // The blocks per drive are the size divided by the data drives, rounded up to strips of 128.
    // RAID 60 on 8 drives in 2 groups has 4 data drives: 2,040,000 blocks are 15,937.5 strips, so
    // 15,938 strips or 2,040,064 blocks. The other rows divide evenly. The stated redundancy
    // covers all groups, as in 2 * 2 = 4 for that RAID 60, and is left at 0 for the first four
    // levels.
    const struct {
        Level level;
        std::uint16_t drives;
        std::uint8_t groups;
        Raid raid;
        std::uint8_t stated_redundancy;
        std::uint64_t blocks_per_drive;
    } kCases[] = {
        {Level::kRaid0, 2, 0, Raid::k0, 0, 4'080'000},
        {Level::kRaid1, 2, 0, Raid::k1, 0, 8'160'000},
        {Level::kRaid10, 4, 0, Raid::k1, 0, 4'080'000},
        {Level::kRaid5, 4, 0, Raid::k5, 0, 2'720'000},
        {Level::kRaid50, 9, 3, Raid::k5, 3, 1'360'000},
        {Level::kRaid6, 7, 0, Raid::k6, 2, 1'632'000},
        {Level::kRaid60, 8, 2, Raid::k6, 4, 2'040'064},
        {Level::kTripleMirror, 3, 0, Raid::kTripleMirror, 2, 8'160'000},
        {Level::kStripedTripleMirror, 6, 0, Raid::kTripleMirror, 4, 4'080'000},
    };
    for (const auto& row : kCases) {
        SCOPED_TRACE(static_cast<int>(row.level));
        Begin(WithDrives(10));
        // The older kind must refuse triple mirrors, so there is nothing to create for those rows.
        if (!IsModern() && row.raid == Raid::kTripleMirror) {
            EXPECT_FALSE(SA_ControllerSupportsRAIDLevel(cda, row.level));
            continue;
        }
        Numbers drives(row.drives);
        // The drives start at 1, so that a drive number mistaken for a position in the list would
        // show.
        std::iota(drives.begin(), drives.end(), 1);
        StageLogicalDrive(StageArray(drives), row.level, row.groups, 8'160'000);
        ASSERT_EQ(Commit(), 0U);

        const sim::LogicalDrive volume = Volume(0);
        EXPECT_EQ(volume.raid, row.raid);
        EXPECT_EQ(volume.BlocksPerDrive(), row.blocks_per_drive);
        EXPECT_EQ(volume.record.at(14), row.stated_redundancy);
        EXPECT_EQ(SA_GetLogicalDriveRAIDInfo(cda, 0), raid_info::Pack(row.level, row.groups));
        EXPECT_EQ(SA_GetLogicalDriveSize(cda, 0, SA_LOGICAL_DRIVE_SIZE_TYPE::kBlocks), 8'160'000U);
        EXPECT_EQ(SA_GetLogicalDriveSize(cda, 0, SA_LOGICAL_DRIVE_SIZE_TYPE::kStripBlocks), 128U);
        EXPECT_EQ(ld_info::Accelerator(SA_GetLogicalDriveBasicInfo(cda, 0)), SA_ACCELERATOR::kControllerCache);
        EXPECT_EQ(All(SA_EnumerateArrayDataDrives, 0), drives);
        // The default label counts from one, the logical drive number from zero.
        EXPECT_EQ(Text(SA_GetLogicalDriveVolumeLabel, 0), "Logical Drive 1");
    }
}

TEST_P(ExtendedMapWrites, RecordOfANewDriveByteForByte)
{
    // Drive 300 lies far beyond the others, so the map has to reach past its first bytes.
    sim::Controller built = WithDrives(18);
    sim::AddDevice(built, 300, sim::Hdd());
    sim::LogicalDrive& first = sim::AddLogicalDrive(built, Raid::k5, {2, 3, 4, 9, 10, 300}, 81'600, 2);
    first.spares = {17};
    first.auto_replace_spares = true;
    Begin(built);
    StageLogicalDrive(0, Level::kRaid50, 2, 8'160'000, initialization_method::kRapid);
    ASSERT_EQ(Commit(), 0U);

    // In the map at 512, 0x1C is drives 2 to 4 and 0x06 in the next byte drives 9 and 10. Drive
    // 300 is byte 37, bit 4, hence 0x10 at 549. The spare map starts at 560, and spare 17 is byte
    // 2, bit 1. The words at 250, 252, 256 and 260 state this layout: 512, 560, a length of 652
    // and maps of 384 bits. The first volume takes 81,600 / 4 = 20,400 blocks of each drive,
    // rounded up to 20,480, which is the 0x5000 at 66 and at 234.
    const std::pair<std::size_t, Bytes> kFields[] = {
        {4, {2, 0, 7, 0, 6, 0, 6, 0, 3, 0, 2, 0}},
        {16, {0x00, 0x83, 0x7C, 0, 0, 0, 0, 0, 0x00, 0x02, 0x01, 0, 0x01, 2}},
        {30, {0xE8, 0x03, 0xFF, 0, 0, 0xFF, 0xFF, 0, 8, 0, 0, 0, 0xE8, 0x03, 32, 0x05}},
        {50, {128}},
        {62, {0x00, 0xFD, 0, 0, 0x00, 0x50, 0, 0, 0, 0, 4}},
        {82, {20, 0, 0, 0, 9, 0x01}},
        {234, {0x00, 0x50}},
        {250, {0x00, 0x02, 0x30, 0x02, 0, 0, 0x8C, 0x02, 0, 0, 0x80, 0x01}},
        {512, {0x1C, 0x06}},
        {549, {0x10}},
        {562, {0x02}},
    };
    // Bytes that are not listed must be zero, so a stray value in any other field fails the
    // comparison too.
    Bytes expected(652);
    for (const auto& [offset, bytes] : kFields) std::ranges::copy(bytes, &expected.at(offset));

    ASSERT_THAT(SentFor(Bmic::kSetConfiguration), ElementsAre(1));
    Bytes sent = controller.Commands(Bmic::kSetConfiguration)[0].payload;
    EXPECT_NE(Slice(sent, 0, 4), Bytes(4)) << "the signature, which follows the clock";
    // The first four bytes change with time; they are checked for being set and then blanked.
    std::fill_n(sent.begin(), 4, 0);
    EXPECT_EQ(sent, expected);
    EXPECT_EQ(Slice(controller.Commands(Bmic::kLabelLogicalDrive).at(0).payload, 0, 6),
              (Bytes{0xFF, 0xFF, 0xFF, 0xFF, 'L', 'o'}));
}

TEST_P(LogicalDriveWrites, LargeNumbersSaturateTheirShortFields)
{
    // The first volume ends at block 0x1'0000'0008, so the new one starts beyond 32 bits.
    sim::Controller built = WithDrives(2, sim::Hdd512e());
    sim::AddLogicalDrive(built, Raid::k1, {0, 1}, 0x1'0000'0008);
    Begin(built);
    // 65,535 cylinders of 8,160 blocks are 534,765,600 blocks. One block more exceeds what the
    // 16-bit count at 30 can tell.
    StageLogicalDrive(0, Level::kRaid1, 0, 534'765'601);
    ASSERT_EQ(Commit(), 0U);

    const Bytes record = Volume(1).record;
    EXPECT_EQ(Slice(record, 30, 2), (Bytes{0xFF, 0xFF}));
    // The short offset holds all ones, and the true one is in the eight bytes at 234.
    EXPECT_EQ(Slice(record, 66, 4), (Bytes{0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(Slice(record, 234, 8), (Bytes{8, 0, 0, 0, 1, 0, 0, 0}));
    EXPECT_EQ(record.at(82), IsModern() ? 20 : 16);
    EXPECT_EQ(record.at(IsModern() ? 512 : 98), 0b11);
}

TEST_P(LogicalDriveWrites, ExpansionPushesTheLaterDrivesUpLastOneFirst)
{
    Begin(TwoArrays());
    ASSERT_TRUE(Resize(0, 163'200));
    ASSERT_EQ(Commit(), 0U);
    // Drive 2 must leave its place before drive 1 can move there, and drive 1 before drive 0 can
    // grow. Sent the other way round, each would run into the data of its neighbour.
    EXPECT_THAT(SentFor(Bmic::kChangeConfiguration), ElementsAre(2, 1, 0));
    EXPECT_EQ(Volume(1).offset, 163'200U);
    EXPECT_EQ(Volume(2).offset, 244'800U);
    EXPECT_EQ(SA_GetLogicalDriveSize(cda, 0, SA_LOGICAL_DRIVE_SIZE_TYPE::kBlocks), 163'200U);
    // The controller works on the first command it got, so drive 2 is expanding while drive 0
    // waits.
    EXPECT_EQ(ld_status::Code(SA_GetLogicalDriveStatusInfo(cda, 2)), SA_LOGICAL_DRIVE_STATUS::kExpanding);
    EXPECT_EQ(ld_status::Code(SA_GetLogicalDriveStatusInfo(cda, 0)), SA_LOGICAL_DRIVE_STATUS::kQueuedForExpansion);

    // The status read above is cached, so the end of the work shows only after a rescan.
    FinishTransformations();
    Rescan();
    EXPECT_EQ(SA_GetLogicalDriveStatusInfo(cda, 0), 0U);
}

TEST_P(LogicalDriveWrites, ArraysThatGainDrivesAreTransformedAfterTheOthers)
{
    Begin(TwoArrays());
    // A two-drive mirror cannot span three drives, so the volumes of array 0 turn into RAID 5,
    // which the 4 below confirms.
    ASSERT_TRUE(AddDrives(0, {4}));
    ASSERT_TRUE(SA_SetEditableLogicalDriveStripSize(cda, 1, 128));
    ASSERT_TRUE(SA_SetEditableLogicalDriveRAIDLevel(cda, 5, Level::kRaid0, 0, false));
    ASSERT_EQ(Commit(), 0U);

    // Array 1 only changes a level and goes first. In the growing array each volume ends up lower
    // than before, so the first one goes first and makes room for the next.
    EXPECT_THAT(SentFor(Bmic::kChangeConfiguration), ElementsAre(5, 0, 1, 2));
    EXPECT_THAT(All(SA_EnumerateArrayDataDrives, 0), ElementsAre(0, 1, 4));
    EXPECT_EQ(SA_GetLogicalDriveRAIDInfo(cda, 1), 4U);
    EXPECT_EQ(SA_GetLogicalDriveRAIDInfo(cda, 5), 1U);
    EXPECT_EQ(Volume(1).strip_blocks, 128);
    // With two data drives a volume needs 40,800 blocks of each drive. Rounded up to whole strips
    // that is 40,960 for drive 0 and, with strips of 128, 40,832 for drive 1. Drive 2 thus starts
    // at 40,960 + 40,832 = 81,792.
    EXPECT_EQ(Volume(1).offset, 40'960U);
    EXPECT_EQ(Volume(2).offset, 81'792U);
}

TEST_P(LogicalDriveWrites, MovedDriveIsSentOnceAndTheGapClosesBehindIt)
{
    Begin(TwoArrays());
    const sim::UniqueId id = Volume(1).id;
    ASSERT_TRUE(Resize(1, 163'200));
    ASSERT_TRUE(SA_SetEditableLogicalDriveArray(cda, 1, 1));
    ASSERT_EQ(Commit(), 0U);

    // The new size and the new array travel in one command. Drive 2 follows, because it can slide
    // down only once drive 1 has gone.
    EXPECT_THAT(SentFor(Bmic::kChangeConfiguration), ElementsAre(1, 2));
    EXPECT_EQ(Volume(1).id, id);
    EXPECT_THAT(Volume(1).drives, ElementsAre(2, 3));
    // Behind the three volumes that were there already: 3 * 81,600.
    EXPECT_EQ(Volume(1).offset, 244'800U);
    EXPECT_EQ(Volume(1).blocks, 163'200U);
    EXPECT_EQ(Volume(2).offset, 81'600U);
}

TEST_P(LogicalDriveWrites, FailedTransformationEndsThoseOfItsArrayOnly)
{
    Begin(TwoArrays());
    ASSERT_TRUE(Resize(0, 163'200) && Resize(4, 163'200));
    controller.Fail(Bmic::kChangeConfiguration, {.drive = 2});
    EXPECT_EQ(Commit(), commit_error::kTransformation);
    // After drive 2 fails, drives 1 and 0 would have no room to move into and are not sent. Array
    // 1 does not depend on it and runs to its end.
    EXPECT_THAT(SentFor(Bmic::kChangeConfiguration), ElementsAre(2, 5, 4));
}

TEST_P(LogicalDriveWrites, FailedMoveEndsTheTransformationsOfBothArrays)
{
    Begin(TwoArrays());
    ASSERT_TRUE(SA_SetEditableLogicalDriveArray(cda, 0, 1));
    ASSERT_TRUE(SA_SetEditableLogicalDriveArray(cda, 2, 1));
    controller.Fail(Bmic::kChangeConfiguration, {.drive = 0});
    EXPECT_EQ(Commit(), commit_error::kTransformation);
    // The failed move leaves unknown room both where drive 0 was and where it should go. Neither
    // the second move nor the shift of drive 1 is tried.
    EXPECT_THAT(SentFor(Bmic::kChangeConfiguration), ElementsAre(0));
}

TEST_P(LogicalDriveWrites, DeletionClosesTheGapAndClearsOnlyItsOwnBootVolume)
{
    sim::Controller built = TwoArrays();
    // Offset 156 holds the first boot volume and 172 the second, here drives 0 and 1.
    built.settings.parameters.view().sub(156).assign(built.logical_drives[0].id);
    built.settings.parameters.view().sub(172).assign(built.logical_drives[1].id);
    Begin(built);
    ASSERT_TRUE(SA_DeleteEditableLogicalDrive(cda, 1));
    ASSERT_EQ(Commit(), 0U);

    EXPECT_THAT(All(SA_EnumerateControllerLogicalDrives), ElementsAre(0, 2, 3, 4, 5));
    // Drive 2 slides from 163,200 down to the place of the deleted drive but keeps its number.
    EXPECT_EQ(Volume(2).offset, 81'600U);
    EXPECT_EQ(SA_GetLogicalDriveBootPriority(cda, 0), 1);
    // The cleared identifier reads as 32 zero digits, while drive 0 keeps its boot priority.
    EXPECT_EQ(Text(SA_GetControllerBootVolumeID, SA_BOOT_PRECEDENCE::kSecondary), std::string(32, '0'));
}

TEST_P(LogicalDriveWrites, DeletingAllGoesOnAfterAFailureAndReportsIt)
{
    sim::Controller built = TwoArrays();
    // Both boot places name drive 4, so one write of the parameters must clear all 32 bytes.
    built.settings.parameters.view().sub(156).assign(built.logical_drives[4].id);
    built.settings.parameters.view().sub(172).assign(built.logical_drives[4].id);
    Open(built);
    controller.Fail(Bmic::kSetConfiguration, {.drive = 1});
    EXPECT_FALSE(__SA_DeleteAllLogicalDrives(cda));
    // The drives after number 1 are deleted although its own deletion failed.
    EXPECT_THAT(controller.LogicalDrives(), ElementsAre(testing::Key(1)));
    EXPECT_EQ(Slice(controller.Commands(Bmic::kSetControllerParameters).at(0).payload, 156, 32), Bytes(32));

    // Once the fault is gone and the list is read again, a second call finishes the work.
    controller.Heal();
    Rescan();
    EXPECT_TRUE(__SA_DeleteAllLogicalDrives(cda));
    EXPECT_THAT(controller.LogicalDrives(), IsEmpty());
}

TEST_P(LogicalDriveWrites, OnlyTheSignaturesOfPartitionTablesAreSpoilt)
{
    // It points to block 77 like a GPT header but lacks the signature. In the row without a GPT,
    // the live header at 77 must therefore stay as it is.
    const Bytes other = BlockWith({kAtBlock77});
    // Without the drive's identifier, a refused deletion could not tell it from a drive made in its place later.
    enum class Identity { kKnown, kUnreadable, kBlank };
    const struct {
        const char* name;
        sim::Sectors before, after;
        std::uint8_t encryption_flags = 0;
        sim::Status status = sim::Status::kOk;
        Identity identity = Identity::kKnown;
    } kCases[] = {
        {"all", kTables, kDeadTables},
        {"no GPT", {{0, kMbr}, {1, other}, {77, kGpt}}, {{0, kDeadMbr}, {1, other}, {77, kGpt}}},
        {"no MBR, no alternate", {{0, other}, {1, kGpt}, {77, other}}, {{0, other}, {1, kDeadGpt}, {77, other}}},
        {"encrypted", kTables, kTables, 1},
        {"erasing", kTables, kTables, 0, static_cast<sim::Status>(15)},
        {"identifier unreadable", kTables, kTables, 0, sim::Status::kOk, Identity::kUnreadable},
        {"identifier blank", kTables, kTables, 0, sim::Status::kOk, Identity::kBlank},
    };
    for (const auto& row : kCases) {
        // The older kind is not tried with encryption flags.
        if (row.encryption_flags != 0 && !IsModern()) continue;
        sim::Controller built = TwoArrays();
        // The neighbour has the same tables, so a write sent to the wrong drive would be seen.
        built.logical_drives[0].sectors = kTables;
        built.logical_drives[1].sectors = row.before;
        built.logical_drives[1].encryption_flags = row.encryption_flags;
        built.logical_drives[1].status = row.status;
        if (row.identity == Identity::kBlank) built.logical_drives[1].id = {};
        Open(built);
        // The fault is set after Open(), so that only the invalidation meets it.
        if (row.identity == Identity::kUnreadable) controller.Fail(Bmic::kIdentifyLogicalDrive, {.drive = 1});
        KeptPartitionTables kept;
        _SA_InvalidateLogicalDrivePartitionTables(cda, 1, kept);
        EXPECT_EQ(Volume(1).sectors, row.after) << row.name;
        EXPECT_EQ(Volume(0).sectors, kTables) << row.name;
    }
}

/// Every logical drive with partition tables, deleted by a commit or by clearing the configuration.
class PartitionTablesOfDeletedDrives : public LogicalDriveWrites {
protected:
    // The number of logical drives that TwoArrays() makes; the loops below go through all of them,
    // deleted or not.
    static constexpr std::uint16_t kDrives = 6;

    void OpenPartitioned()
    {
        sim::Controller built = TwoArrays();
        for (auto& [number, volume] : built.logical_drives) volume.sectors = kTables;
        Open(built);
    }

    SA_COMMIT_ERRORS CommitDeletion(const Numbers& deleted)
    {
        // These are EXPECT checks because the ASSERT macros return without a value and cannot
        // stand in a function that returns one.
        EXPECT_TRUE(SA_CreateEditableConfiguration(cda));
        for (const std::uint16_t ld : deleted) EXPECT_TRUE(SA_DeleteEditableLogicalDrive(cda, ld));
        return Commit();
    }

    /// What the writes left on each block of a logical drive, also of one that is gone.
    sim::Sectors WrittenTo(std::uint16_t ld) const
    {
        // The data come from the log of commands, not from the drive, so this also works after the
        // deletion. A later write to the same block replaces an earlier one.
        sim::Sectors blocks;
        for (const sim::Command& write : controller.Commands(sim::Scsi::kWrite16, {.drive = ld})) {
            // A WRITE(16) carries its block address in bytes 2 to 9, high byte first: seven zeros
            // and 0x4D give 77.
            const auto address = std::accumulate(&write.cdb.at(2), &write.cdb.at(2) + 8, std::uint64_t{0},
                                                 [](std::uint64_t high, std::uint8_t low) { return high << 8 | low; });
            blocks[address] = write.payload;
        }
        return blocks;
    }

    /// Whose deletion the controller refuses.
    enum class Refused { kNone, kLastDeleted, kAll };

    void Refuse(Refused refused, const Numbers& deleted) const
    {
        // `deleted` must not be empty here, since its last entry is taken.
        if (refused == Refused::kLastDeleted) controller.Fail(Bmic::kSetConfiguration, {.drive = deleted.back()});
        // Where one command deletes every drive, it is refused; elsewhere the deletion of drive 2 is.
        if (refused == Refused::kAll && IsModern()) controller.Fail(Bmic::kClearConfiguration);
        if (refused == Refused::kAll && !IsModern()) controller.Fail(Bmic::kSetConfiguration, {.drive = 2});
    }

    /// Refuses the deletion of drive 5, or the one command that deletes every drive where `deleted` is all. Once drive
    /// 2 is deleted, or that command refused, another program makes a drive in its number and on its blocks, which
    /// still hold the spoilt tables.
    void RefuseAndReplace(const Numbers& deleted)
    {
        // The layout is captured now, while drive 2 still exists; when the callback runs, it may
        // be gone.
        const auto replace = [place = sim::Layout(Volume(2))](sim::Controller& built) {
            sim::LogicalDrive fresh{place};
            fresh.label = "Made by another program";
            fresh.sectors = kDeadTables;
            sim::Christen(built, fresh);
            built.logical_drives[2] = std::move(fresh);
        };
        // The callers pass two drives, all six or none. With all or none a modern controller gets
        // the single clearing command; two drives are deleted one by one on either kind.
        if (IsModern() && deleted.size() != 2) {
            controller.Fail(Bmic::kClearConfiguration);
            // The callback runs even though the command is refused, so the new drive takes over
            // from one that was never deleted. It runs once, lest a repeated command make yet
            // another drive.
            controller.After(Bmic::kClearConfiguration, replace, {.times = 1});
        } else {
            controller.Fail(Bmic::kSetConfiguration, {.drive = 5});
            controller.After(Bmic::kSetConfiguration, replace, {.drive = 2, .times = 1});
        }
    }
};
INSTANTIATE_TEST_SUITE_P(, PartitionTablesOfDeletedDrives, kBothKinds, KindName);

TEST_P(PartitionTablesOfDeletedDrives, SurvivorGetsThemBackAndADeletedDriveKeepsThemSpoilt)
{
    using enum Refused;
    const struct {
        const char* name;
        Numbers deleted;  ///< None: the configuration is cleared.
        Refused refused;
        std::uint64_t result;
    } kCases[] = {
        {"deletion refused", {2}, kLastDeleted, commit_error::kDeletion},
        {"one deletion of two refused", {2, 5}, kLastDeleted, commit_error::kDeletion},
        {"deletion accepted", {2}, kNone, commit_error::kNone},
        {"deletion of all refused", {0, 1, 2, 3, 4, 5}, kAll, commit_error::kDeletion},
        {"clear refused", {}, kAll, 0},
        {"clear accepted", {}, kNone, kClearConfigurationRemoveLogicalDrives},
    };
    for (const auto& row : kCases) {
        OpenPartitioned();
        Refuse(row.refused, row.deleted);
        support::DebugLog log;
        // Both ways of deleting report through one 64-bit number: commit errors, or the parts of
        // the configuration that were cleared, which is 0 after a refusal.
        const std::uint64_t result = row.deleted.empty()
                                         ? SA_DoClearConfiguration(cda, kClearConfigurationRemoveLogicalDrives)
                                         : CommitDeletion(row.deleted);
        EXPECT_EQ(result, row.result) << row.name;
        // A restore tried on a drive that is gone would fail, and say so.
        EXPECT_THAT(log.Take(), testing::Not(testing::Contains(testing::HasSubstr("restore")))) << row.name;
        // Healing removes the faults but keeps the log of commands, which WrittenTo() still needs.
        controller.Heal();

        // What the controller still has decides the expectation. A survivor has live tables again.
        // For a deleted drive the last write to each block must be the spoilt one, as its blocks
        // may soon belong to a new drive.
        const auto left = controller.LogicalDrives();
        for (std::uint16_t ld = 0; ld < kDrives; ++ld) {
            if (left.contains(ld)) {
                EXPECT_EQ(left.at(ld).sectors, kTables) << row.name << ", ld " << ld;
            } else {
                EXPECT_EQ(WrittenTo(ld), kDeadTables) << row.name << ", ld " << ld;
            }
        }
    }
}

TEST_P(PartitionTablesOfDeletedDrives, DriveMadeInAFreedPlaceKeepsThemSpoiltAndARefusedOneGetsItsOwn)
{
    const struct {
        const char* name;
        Numbers deleted;  ///< None: the configuration is cleared.
    } kCases[] = {
        {"one deletion of two refused", {2, 5}},
        {"deletion of all refused", {0, 1, 2, 3, 4, 5}},
        {"clear refused", {}},
    };
    for (const auto& row : kCases) {
        OpenPartitioned();
        RefuseAndReplace(row.deleted);
        support::DebugLog log;
        if (row.deleted.empty()) {
            EXPECT_EQ(SA_DoClearConfiguration(cda, kClearConfigurationRemoveLogicalDrives), 0U) << row.name;
        } else {
            EXPECT_EQ(CommitDeletion(row.deleted), commit_error::kDeletion) << row.name;
        }
        std::vector<std::string> restores;
        std::ranges::copy_if(log.Take(), std::back_inserter(restores),
                             [](const std::string& line) { return line.find("restore") != std::string::npos; });
        // Exactly one line: the restores of the true survivors succeed without a word, and drives
        // that are gone are not tried at all.
        EXPECT_THAT(restores, ElementsAre("Failed to restore the partition tables of ld 2: it may be another drive\n"))
            << row.name;
        controller.Heal();

        const auto left = controller.LogicalDrives();
        ASSERT_TRUE(left.contains(2) && left.contains(5)) << row.name;
        // This makes sure that the replacement took place, for otherwise the check of its tables
        // would prove nothing.
        EXPECT_EQ(left.at(2).label, "Made by another program") << row.name;
        for (std::uint16_t ld = 0; ld < kDrives; ++ld) {
            if (!left.contains(ld)) {
                EXPECT_EQ(WrittenTo(ld), kDeadTables) << row.name << ", ld " << ld;
            } else {
                // Drive 2 has the number and the blocks of the old one, but restoring the old
                // tables there would bring a dead partitioning back to life on someone else's
                // drive.
                EXPECT_EQ(left.at(ld).sectors, ld == 2 ? kDeadTables : kTables) << row.name << ", ld " << ld;
            }
        }
    }
}

TEST_P(PartitionTablesOfDeletedDrives, DriveThatCannotBeIdentifiedAgainKeepsThemSpoilt)
{
    OpenPartitioned();
    // The deletion must be refused, or no restore would be tried.
    controller.Fail(Bmic::kSetConfiguration, {.drive = 2});
    ASSERT_TRUE(SA_CreateEditableConfiguration(cda));
    ASSERT_TRUE(SA_DeleteEditableLogicalDrive(cda, 2));
    support::DebugLog log;

    // Once the tables are spoilt and the deletion is on its way, the identifier can no longer be read.
    sim::Hold deletion = controller.HoldNext(Bmic::kSetConfiguration, {.drive = 2});
    // The commit runs in a second thread because the held command blocks it. This thread waits
    // until the command arrives, sets the fault and releases it. get() has to come after
    // Release(), or both threads would wait for ever.
    auto commit = std::async(std::launch::async, [this] { return Commit(); });
    ASSERT_TRUE(deletion.WaitUntilReached());
    controller.Fail(Bmic::kIdentifyLogicalDrive, {.drive = 2});
    deletion.Release();

    EXPECT_EQ(commit.get(), commit_error::kDeletion);
    EXPECT_EQ(Volume(2).sectors, kDeadTables);
    EXPECT_THAT(log.Take(),
                testing::Contains("Failed to restore the partition tables of ld 2: it may be another drive\n"));
    // The three writes are the spoiling ones for blocks 0, 1 and 77; no restoring write may
    // follow.
    EXPECT_THAT(controller.Commands(sim::Scsi::kWrite16, {.drive = 2}), testing::SizeIs(3));
}

TEST_P(PartitionTablesOfDeletedDrives, DriveReplacedBetweenTheTwoPassesGetsOnlyItsOwnTablesBack)
{
    OpenPartitioned();
    // Once the first pass has spoilt the three blocks, another program makes a drive on them with an MBR of its own:
    // the GPT headers that it finds there are still the spoilt ones.
    const Bytes its_own = BlockWith({{0, "\xEB"}, {510, "\x55\xAA"}});
    const sim::Sectors made{{0, its_own}, {1, kDeadGpt}, {77, kDeadGpt}};
    // The two skipped writes are blocks 0 and 1, so the callback runs right after block 77 has
    // been spoilt.
    controller.After(sim::Scsi::kWrite16,
                     [place = sim::Layout(Volume(2)), made](sim::Controller& built) {
                         sim::LogicalDrive fresh{place};
                         fresh.sectors = made;
                         sim::Christen(built, fresh);
                         built.logical_drives[2] = std::move(fresh);
                     },
                     {.drive = 2, .skip = 2, .times = 1});
    controller.Fail(Bmic::kSetConfiguration, {.drive = 2});

    EXPECT_EQ(CommitDeletion({2}), commit_error::kDeletion);
    // The second pass finds only the new MBR valid, so that alone is kept and put back. Had the
    // headers kept by the first pass been used, blocks 1 and 77 would hold live headers that the
    // new drive never had.
    EXPECT_EQ(Volume(2).sectors, made);
}

TEST_P(PartitionTablesOfDeletedDrives, BlockWrittenMeanwhileStaysAndAFailedRestoreIsLogged)
{
    OpenPartitioned();
    // Someone else writes block 0 once it is spoilt: it reads back neither as it was nor as it was left.
    controller.Rewrite(sim::Scsi::kRead16,
                       [](Bytes& data) {
                           // Only the reply is altered, not the block, so the volume still shows
                           // kDeadMbr at block 0 at the end if the restore leaves it alone.
                           if (data == kDeadMbr) data.at(0) = 0xEB;
                       },
                       {.drive = 2});
    controller.Fail(Bmic::kSetConfiguration, {.drive = 2});
    // The three spoiling writes pass, and the restore of block 1 fails.
    controller.Fail(sim::Scsi::kWrite16, {.drive = 2, .skip = 3, .times = 1});
    support::DebugLog log;

    EXPECT_EQ(CommitDeletion({2}), commit_error::kDeletion);
    // Block 0 is left because its contents are no longer those of the spoiling. Block 1 stays
    // spoilt after its failed write, and that failure must not stop the restore of block 77.
    EXPECT_EQ(Volume(2).sectors, (sim::Sectors{{0, kDeadMbr}, {1, kDeadGpt}, {77, kGpt}}));
    EXPECT_THAT(log.Take(), testing::Contains("Failed to restore block 1 of ld 2\n"));
}

TEST_P(PartitionTablesOfDeletedDrives, TablesWrittenBetweenTheTwoPassesAreTheOnesPutBack)
{
    OpenPartitioned();
    // Someone writes a new MBR after the first pass has spoilt block 0, so that the second pass finds it valid.
    const Bytes written_meanwhile = BlockWith({{0, "\xEB"}, {510, "\x55\xAA"}});
    controller.Rewrite(sim::Scsi::kRead16,
                       [written_meanwhile, once = true](Bytes& data) mutable {
                           // The first read of the spoilt MBR gives the new one instead. The flag
                           // then falls, so that later reads show what is really on the block,
                           // including the new MBR once it is spoilt in turn.
                           if (once && data == kDeadMbr) data = written_meanwhile;
                           if (data == written_meanwhile) once = false;
                       },
                       {.drive = 2});
    controller.Fail(Bmic::kSetConfiguration, {.drive = 2});

    EXPECT_EQ(CommitDeletion({2}), commit_error::kDeletion);
    // The drive is still the same one, so the headers kept by the first pass remain valid, and
    // only the MBR comes from the second.
    EXPECT_EQ(Volume(2).sectors, (sim::Sectors{{0, written_meanwhile}, {1, kGpt}, {77, kGpt}}));
}

TEST_P(LogicalDriveWrites, LastSpareIsRemovedAndUnchangedSparesAreNotSent)
{
    sim::Controller built = TwoArrays();
    for (auto& [number, volume] : built.logical_drives) volume.spares = {7};
    Begin(built);
    StageSpares(0, {});
    // The drives of array 1 are marked as changed, but their list equals what the controller has,
    // so no command may go out for 3 to 5.
    StageSpares(1, {7});
    ASSERT_EQ(Commit(), 0U);
    // The three records without spares go to the volumes of array 0.
    EXPECT_THAT(SentFor(Bmic::kSetConfiguration), ElementsAre(0, 1, 2));
    EXPECT_THAT(Volume(0).spares, IsEmpty());
    EXPECT_THAT(Volume(3).spares, ElementsAre(7));
}

TEST_P(LogicalDriveWrites, SpareThatCouldNotBeTakenAwayGetsNoData)
{
    sim::Controller built = WithDrives(5);
    sim::AddLogicalDrive(built, Raid::k1, {0, 1}, 81'600).spares = {4};
    Begin(built);
    // Moving the volume to new drives and deleting its old array means that drive 4 has to stop
    // being a spare before a RAID 0 can be made on it.
    ASSERT_TRUE(SA_SetEditableLogicalDriveArray(cda, 0, StageArray({2, 3})));
    ASSERT_TRUE(SA_DeleteEditableArray(cda, 0));
    StageLogicalDrive(StageArray({4}), Level::kRaid0);
    controller.Fail(Bmic::kSetConfiguration, {.drive = 0});
    // As the spare cannot be taken away, no volume may be made on drive 4, which might be pulled
    // in for a rebuild. With no volume there is nothing to label either, so both later steps
    // report an error too.
    EXPECT_EQ(Commit(), commit_error::kSpares | commit_error::kCreatePlaintext | commit_error::kLabel);
    EXPECT_THAT(controller.LogicalDrives(), ElementsAre(testing::Key(0)));
}

TEST_P(LogicalDriveWrites, Raid0HasSparesOnlyWithPredictiveActivation)
{
    sim::Controller built = WithDrives(3);
    sim::AddLogicalDrive(built, Raid::k1, {0, 1}, 81'600).spares = {2};
    Begin(built);
    StageLogicalDrive(0, Level::kRaid0);
    ASSERT_EQ(Commit(), 0U);
    // The array has a spare, but a RAID 0 has no redundancy to rebuild from, so the new volume
    // goes out without it.
    EXPECT_THAT(Volume(1).spares, IsEmpty());

    ASSERT_TRUE(SA_CreateEditableConfiguration(cda));
    // In this mode a spare can take over before its drive fails, so the RAID 0 may have one.
    // Changing the mode is enough to send it.
    ASSERT_TRUE(SA_ChangeEditableControllerSAM(cda, SA_SPARE_ACTIVATION_MODE::kPredictive));
    ASSERT_EQ(Commit(), 0U);
    EXPECT_THAT(Volume(1).spares, ElementsAre(2));
}

TEST_P(LogicalDriveWrites, FirstRaid0ThatIsRefusedWithItsSparesGetsThemLater)
{
    Begin(WithDrives(3));
    const std::uint16_t ld = StageLogicalDrive(StageArray({0, 1}), Level::kRaid0);
    ASSERT_TRUE(SA_ChangeEditableControllerSAM(cda, SA_SPARE_ACTIVATION_MODE::kPredictive));
    StageSpares(0, {2});
    // With the mark cleared, the later write of the spares can only come from the retry of the
    // creation, not from the staged change.
    FindEditableLogicalDrive(cda, ld)->flags.Clear(LogicalDriveFlag::kSparesChanged);
    controller.Fail(Bmic::kSetConfiguration, {.times = 1});
    ASSERT_EQ(Commit(), 0U);

    Bytes spare_maps;
    for (const sim::Command& sent : controller.Commands(Bmic::kSetConfiguration)) {
        // The spare map starts at 560 in the extended record and at 114 in the older one. Drive 2
        // is bit 2, or 0b100.
        spare_maps.push_back(sent.payload.at(IsModern() ? 560 : 114));
    }
    // The volume is first asked for with its spare, then without it after the refusal, and gets
    // the spare in a third write. The commit as a whole still counts as a success.
    EXPECT_THAT(spare_maps, ElementsAre(0b100, 0, 0b100));
}

TEST_P(ExtendedMapWrites, RefusedSpareIsBlamedOnItsQualificationWhenThatFailed)
{
    for (const bool qualified : {true, false}) {
        Begin(TwoArrays());
        StageSpares(0, {6, 7});
        controller.Fail(Bmic::kSetConfiguration);
        // The refused write is the same in both rounds. Only the flags of drive 7 differ, and they
        // decide which error is reported.
        controller.Edit([&](sim::Controller& state) { state.devices[7].sed_flags = qualified ? 0x01 : 0x41; });
        EXPECT_EQ(__SA_CommitEditableSpareDriveChanges(cda, 0), qualified ? 0x4U : 0x100000U);
    }
}

TEST_P(ExtendedMapWrites, RecordWhoseMapsCannotHoldTheDrivesIsNotSent)
{
    // The offsets and the layout are those of RecordOfANewDriveByteForByte: maps of 48 bytes in a
    // record of 652. A data map at 0x025D, or 605, ends at 653, one byte outside. A stated length
    // of 512 ends where the data map begins. A missing spare map does no harm while there is no
    // spare.
    const struct {
        const char* name;
        std::size_t offset;
        Bytes bytes;
        bool sent;
    } kCases[] = {
        {"no data map", 250, {0, 0}, false},
        {"no spare map, and no spare", 252, {0, 0}, true},
        {"data map ends outside", 250, {0x5D, 0x02}, false},
        {"spare map lies outside", 252, {0xFF, 0xFF}, false},
        {"maps lie behind the stated length", 256, {0x00, 0x02}, false},
        {"maps of eight bits", 260, {8, 0}, false},
    };
    for (const auto& row : kCases) {
        Begin(WithDrives(9));
        // Drives 7 and 8 lie on either side of the eight-bit limit: a map of eight bits holds
        // drive 7 but not drive 8.
        StageLogicalDrive(StageArray({7, 8}), Level::kRaid1);
        controller.Overwrite(Bmic::kSenseConfiguration, row.offset, row.bytes);
        EXPECT_EQ(Commit() & commit_error::kCreatePlaintext, row.sent ? 0U : 0x40U) << row.name;
        EXPECT_EQ(controller.Count(Bmic::kSetConfiguration), row.sent ? 1U : 0U) << row.name;
    }
}

TEST_P(LogicalDriveWrites, SpareThatDoesNotFitItsMapIsReportedAndNothingSent)
{
    Begin(TwoArrays());
    StageSpares(0, {6, 200});
    // 200 bits hold drives 0 to 199, so drive 200 is the first that does not fit.
    if (IsModern()) controller.Overwrite(Bmic::kSenseConfiguration, 260, {200, 0});
    EXPECT_EQ(__SA_CommitEditableSpareDriveChanges(cda, 0), commit_error::kSpares);
    // Drive 6 would fit, but the list goes out whole or not at all.
    EXPECT_THAT(controller.Writes(), IsEmpty());
}

TEST_P(ExtendedMapWrites, IoBypassIsSwitchedWithBothOfItsBits)
{
    Begin(WithDrives(2, sim::Ssd()));
    StageLogicalDrive(StageArray({0, 1}), Level::kRaid1);
    ASSERT_EQ(Commit(), 0U);
    // 0x28 is the two bits 0x20 and 0x08, and switching off must clear both of them.
    EXPECT_EQ(Volume(0).record.at(26), 0x28);

    ASSERT_TRUE(SA_CreateEditableConfiguration(cda));
    ASSERT_TRUE(SA_SetEditableArrayIOBypass(cda, 0, false));
    ASSERT_EQ(Commit(), 0U);
    EXPECT_EQ(Volume(0).record.at(26), 0);
    EXPECT_EQ(ld_info::Accelerator(SA_GetLogicalDriveBasicInfo(cda, 0)), SA_ACCELERATOR::kNone);
}

TEST_P(ExtendedMapWrites, LuCacheIsCreatedHiddenPairedAndDestroyedBeforeItsDeletion)
{
    sim::Controller built = WithDrives(2);
    sim::AddLogicalDrive(built, Raid::k1, {0, 1});
    const Numbers ssds = sim::AddDrives(built, 1, sim::Ssd());
    Begin(built);
    // The order matters: the array needs its drive before a volume can lie on it, and the volume
    // needs its array and level before it is paired with drive 0.
    const std::uint16_t array = SA_CreateEditableLUCacheArray(cda);
    ASSERT_TRUE(AddDrives(array, ssds));
    const std::uint16_t cache = SA_CreateEditableLogicalDrive(cda);
    ASSERT_TRUE(SA_SetEditableLogicalDriveArray(cda, cache, array));
    ASSERT_TRUE(SA_SetEditableLogicalDriveRAIDLevel(cda, cache, Level::kRaid0, 0, true));
    ASSERT_EQ(SA_SetEditableLogicalDriveLUCache(cda, 0, cache, SA_LU_CACHE_WRITE_POLICY::kWriteThrough),
              SA_LU_CACHE_CHANGE_RESULT::kDone);
    ASSERT_TRUE(SA_LockEditableLogicalDrive(cda, cache));
    ASSERT_EQ(Commit(), 0U);
    // 0x02 in byte 73 is the bit that hiding a logical drive sets.
    EXPECT_EQ(Volume(1).record.at(73), 0x02);
    EXPECT_EQ(Volume(1).record.at(87), 0x05);
    EXPECT_EQ(ld_info::Accelerator(SA_GetLogicalDriveBasicInfo(cda, 0)), SA_ACCELERATOR::kLuCache);

    // The log is cleared so that the first write seen below belongs to the deletion.
    controller.ClearLog();
    EXPECT_TRUE(__SA_DeleteAllLogicalDrives(cda));
    // The pair is taken apart before either of its volumes is deleted.
    EXPECT_EQ(controller.Writes().at(0).index, 0x20001U);
    EXPECT_THAT(SentFor(Bmic::kSetConfiguration), ElementsAre(0, 1));
}

}  // namespace
