// How logical drives are grouped into arrays, and what each device is then used for.
#include "fixture.h"
#include "sim/incidents.h"
#include "storc_cda_main/cached.h"

namespace {

using sim::Bmic;
using sim::Raid;
using ::testing::ElementsAre;
using Usage = SA_PHYSICAL_DRIVE_USAGE;
using enum SA_VOLUME_KIND;

// Small against the simulated devices, so that several logical drives fit on one of them.
constexpr std::uint64_t kBlocks = 1'044'480;

// Entries are indexed by device number. The count may go one past the last device to show that its
// entry reads kNone. The model is fetched once, so all entries come from the same state.
std::vector<Usage> UsageOfFirst(PCDA cda, std::uint16_t count)
{
    std::vector<Usage> usage;
    const auto model = CachedArrayModel(cda);
    for (std::uint16_t number = 0; number < count; ++number) usage.push_back(model->pd_record_list[number].usage);
    return usage;
}

class ArrayModel : public BothKindsTest {};
// The empty first argument leaves the test names without a prefix.
INSTANTIATE_TEST_SUITE_P(, ArrayModel, kBothKinds, KindName);

TEST_P(ArrayModel, DrivesOnTheSameDisksFormOneArrayInTheOrderOfTheirOffsets)
{
    sim::Controller built = WithDrives(5, sim::Hdd512e());
    sim::AddLogicalDrive(built, Raid::k1, {0, 1}, kBlocks);
    sim::AddLogicalDrive(built, Raid::k0, {2, 3}, kBlocks).cached = false;
    sim::AddLogicalDrive(built, Raid::k1, {0, 1}, kBlocks);
    // Puts logical drive 0 behind drive 2 on the disks they share, so the array must list 2 before
    // 0. The offset also exceeds 4,294,967,295, so cutting it to 32 bits would show.
    built.logical_drives[0].offset = 5'000'000'000;
    Open(built);

    const auto array = FindArray(cda, 0);
    ASSERT_TRUE(array);
    EXPECT_THAT(array->logical_drives(), ElementsAre(2, 0));
    EXPECT_EQ(array->data_drives.map(), 0b11);
    // With 512-byte logical and 4096-byte physical sectors, 4096 / 512 gives an alignment of 8
    // blocks.
    EXPECT_EQ(array->alignment_blocks, 8U);
    EXPECT_EQ(array->kind, kData);
    EXPECT_EQ(FindLogicalDrive(cda, 0)->offset, 5'000'000'000U);
    EXPECT_EQ(FindLogicalDrive(cda, 0)->accelerator, SA_ACCELERATOR::kControllerCache);
    EXPECT_EQ(FindLogicalDrive(cda, 1)->accelerator, SA_ACCELERATOR::kNone);
    EXPECT_EQ(FindLogicalDrive(cda, 1)->array_number, 1);
    EXPECT_FALSE(FindArray(cda, 2));
    EXPECT_FALSE(FindLogicalDrive(cda, 3));
    // One request for each of the three logical drives: the lookups above caused no further ones.
    EXPECT_EQ(controller.Count(Bmic::kSenseConfiguration), 3U);
}

TEST_P(ArrayModel, EveryDriveGetsItsUsage)
{
    sim::Controller built = WithDrives(10);
    sim::AddLogicalDrive(built, Raid::k1, {0, 1}).spares = {4, 5};
    sim::AddLogicalDrive(built, Raid::k1, {2, 3}).spares = {4, 5};
    sim::LogicalDrive& moving = sim::AddLogicalDrive(built, Raid::k0, {6}, kBlocks);
    moving.spares = {7};
    moving.auto_replace_spares = true;
    // The logical drive is on its way from device 8 to device 6. The old layout still occupies 8,
    // which therefore counts as transient data and not as unassigned.
    moving.original = sim::Layout{.drives = {8}, .blocks = kBlocks};
    // Device 1 keeps its data usage after failing and shows up as bit 1 of failed_drives, which is
    // 0b10. The rebuild step then brings in the first spare, so 4 is activated while 5 stays
    // dedicated.
    sim::FailDrive(built, 1);
    sim::StepRebuild(built, 0, 10);
    Open(built);

    using enum Usage;
    EXPECT_THAT(UsageOfFirst(cda, 11),
                ElementsAre(Usage::kData, Usage::kData, Usage::kData, Usage::kData, kActivatedSpare, kDedicatedSpare,
                            Usage::kData, kAutoReplaceSpare, kTransientData, kUnassigned, Usage::kNone));
    EXPECT_EQ(FindArray(cda, 0)->failed_drives.map(), 0b10);
}

TEST_P(ArrayModel, UnreadableLogicalDriveIsLeftOutAndMarksTheModelIncomplete)
{
    sim::Controller built = WithDrives(2);
    sim::AddLogicalDrive(built, Raid::k0, {0});
    sim::AddLogicalDrive(built, Raid::k0, {1});
    // Renumbers logical drive 1 as 2, which leaves a gap at number 1.
    built.logical_drives[2] = built.logical_drives.extract(1).mapped();
    Open(built);

    struct Case {
        Bmic command;
        std::uint16_t drive;
        int arrays;
    };
    // The first two cases hide an existing logical drive and leave one array. The third fails a
    // request for number 1, which does not exist, so both arrays remain and the model counts as
    // complete.
    for (const Case c : {Case{Bmic::kSenseConfiguration, 0, 1}, Case{Bmic::kSenseLogicalDriveStatus, 2, 1},
                         Case{Bmic::kSenseConfiguration, 1, 2}}) {
        // Removes the failure set by the previous case, so that only this case's own is in effect.
        controller.Heal();
        controller.Fail(c.command, {.drive = c.drive});
        Rescan();
        EXPECT_EQ(CachedArrayModel(cda)->array_count, c.arrays);
        EXPECT_EQ(cda->array_model_incomplete, c.arrays < 2);
    }
}

TEST_P(ArrayModel, WildCountsAndOffsetsStayInsideTheTables)
{
    sim::Controller built = WithDrives(2);
    sim::AddLogicalDrive(built, Raid::k1, {0, 1});
    Open(built);
    controller.Overwrite(Bmic::kIdentifyController, 152,
                         {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0xFF, 0, 0xFF, 0x03});
    controller.Overwrite(Bmic::kSenseConfiguration, 250, {0x8B, 0x02, 0xFF, 0xFF});
    controller.Overwrite(Bmic::kSenseConfiguration, 24, {0, 0});
    controller.Overwrite(Bmic::kSenseCache, 9, {0xFF, 0xFF});
    controller.Overwrite(Bmic::kSenseBusParameters, 405, {0x00, 0x06});
    Rescan();

    const auto array = FindArray(cda, 0);
    ASSERT_TRUE(array);
    EXPECT_EQ(array->block_size, 0);
    // The alignment stays at 1 even though the block size reads 0, so it can still serve as a
    // divisor.
    EXPECT_EQ(array->alignment_blocks, 1U);
    EXPECT_TRUE(cda->array_model_incomplete);
}

class ModernArrayModel : public StorageCoreTest {
protected:
    sim::Controller built = support::ControllerWithDrives(sim::Kind::kModern, 4, sim::Ssd());

    /// Logical drive 0 on drive 0, and its backup 1 on drive 1.
    void AddSplitMirror()
    {
        sim::LogicalDrive& primary = sim::AddLogicalDrive(built, Raid::k0, {0}, kBlocks);
        sim::LogicalDrive& backup = sim::AddLogicalDrive(built, Raid::k0, {1}, kBlocks);
        // The halves name each other by signature, so the links can only be set once both exist.
        // The reference to the primary survives the second addition because a map does not move
        // its elements.
        primary.sibling_signature = backup.signature;
        backup.sibling_signature = primary.signature;
        backup.is_backup = backup.hidden = true;
    }
};

TEST_F(ModernArrayModel, BlockCountsAreNotCutWhileTheFeaturePagesCannotBeRead)
{
    // Cut to 32 bits, this would read as 0x4000'0000. The second logical drive follows directly
    // behind the first, so its offset takes the same value.
    constexpr std::uint64_t kBeyond32Bits = 0x1'4000'0000;
    built.devices.at(0).blocks = 2 * kBeyond32Bits;
    sim::AddLogicalDrive(built, Raid::k0, {0}, kBeyond32Bits);
    sim::AddLogicalDrive(built, Raid::k0, {0}, kBlocks);
    Open(built);
    controller.Fail(Bmic::kSenseFeaturePages);
    Rescan();

    EXPECT_EQ(FindLogicalDrive(cda, 0)->blocks_per_drive, kBeyond32Bits);
    EXPECT_EQ(FindLogicalDrive(cda, 1)->offset, kBeyond32Bits);
    EXPECT_EQ(CachedDrive(cda, 0)->total_blocks, 2 * kBeyond32Bits);
}

TEST_F(ModernArrayModel, LuCacheFormsAnArrayOfItsOwnKindAndSharesItsSense)
{
    sim::AddLogicalDrive(built, Raid::k1, {0, 1}).lu_cache = sim::LuCache{.partner = 1};
    // Logical drives 0 and 1 name each other as partners: 0 is the cached data, 1 the cache. Only
    // 1 is counted under the cache totals below.
    sim::LogicalDrive& cache = sim::AddLogicalDrive(built, Raid::k0, {2});
    cache.is_lu_cache = true;
    cache.lu_cache = sim::LuCache{.partner = 0};
    sim::AddLogicalDrive(built, Raid::k0, {3}).io_bypass = true;
    Open(built);

    EXPECT_THAT(UsageOfFirst(cda, 3), ElementsAre(Usage::kData, Usage::kData, Usage::kLuCacheData));
    EXPECT_EQ(FindLogicalDrive(cda, 0)->accelerator, SA_ACCELERATOR::kLuCache);
    EXPECT_EQ(FindArray(cda, 1)->kind, kLuCache);
    EXPECT_FALSE(FindArray(cda, 1)->io_bypass);
    EXPECT_TRUE(FindArray(cda, 2)->io_bypass);
    EXPECT_THAT((std::array{cda->data_ld_count, cda->cache_ld_count, cda->data_array_count, cda->cache_array_count}),
                ElementsAre(2, 1, 2, 1));

    controller.ClearLog();
    EXPECT_TRUE(SA_RequestLUCacheSenseBuffer(cda, 0) && SA_RequestLUCacheSenseBuffer(cda, 1));
    EXPECT_FALSE(SA_RequestLUCacheSenseBuffer(cda, 2));
    ASSERT_EQ(controller.Count(), 1U);
    // Drive 0 asked first, yet the single command carries the cache's own number, 1. The request
    // for 1 was met from the same answer, and drive 2, which has no cache, caused no command.
    EXPECT_EQ(controller.Commands()[0].index, 1U);
}

// Has the signature of the change member of the case table, so the table can name it directly.
void EncryptBoth(sim::Controller& controller)
{
    controller.settings.identify.bytes[282] = 1;
    for (auto& [number, drive] : controller.logical_drives) drive.encryption_flags = 1;
}

TEST_F(ModernArrayModel, BackupIsAnOrphanOnceItCouldNotRejoinItsPrimary)
{
    struct Case {
        const char* name;
        void (*change)(sim::Controller&);
        SA_VOLUME_KIND primary, backup;
    };
    using C = sim::Controller;
    // The pair survives changes that keep both halves alike, such as encrypting both. A mismatch
    // in size, strip, caching or keys turns the primary into plain data and the backup into an
    // orphan. Two cases differ: a failed primary keeps its kind while the backup is orphaned, and
    // a backup that is shown keeps its kind while the primary reads as data.
    const Case cases[] = {
        {"as split", [](C&) {}, kSplitMirrorPrimary, kSplitMirrorBackup},
        {"primary is a mirror",
         [](C& c) {
             c.logical_drives[0].raid = Raid::k1, c.logical_drives[0].drives = {0, 2};
         },
         kSplitMirrorPrimary, kSplitMirrorBackup},
        {"backup shown", [](C& c) { c.logical_drives[1].hidden = false; }, kData, kSplitMirrorBackup},
        {"primary failed", [](C& c) { sim::FailDrive(c, 0); }, kSplitMirrorPrimary, kSplitMirrorOrphan},
        {"primary grown", [](C& c) { c.logical_drives[0].blocks *= 2; }, kData, kSplitMirrorOrphan},
        {"other strip", [](C& c) { c.logical_drives[0].strip_blocks = 256; }, kData, kSplitMirrorOrphan},
        {"other caching", [](C& c) { c.logical_drives[0].cached = false; }, kData, kSplitMirrorOrphan},
        {"sibling gone", [](C& c) { c.logical_drives[0].sibling_signature = 0; }, kData, kSplitMirrorOrphan},
        {"drive added", [](C& c) { sim::AddLogicalDrive(c, Raid::k0, {0}, kBlocks); }, kData, kSplitMirrorOrphan},
        {"primary encrypted",
         [](C& c) { c.settings.identify.bytes[282] = 1, c.logical_drives[0].encryption_flags = 1; }, kData,
         kSplitMirrorOrphan},
        {"both encrypted", EncryptBoth, kSplitMirrorPrimary, kSplitMirrorBackup},
        {"one with volatile keys", [](C& c) { EncryptBoth(c), c.logical_drives[0].volatile_key_flags = 1; }, kData,
         kSplitMirrorOrphan},
    };
    AddSplitMirror();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh copy for each case keeps the changes from adding up.
        sim::Controller changed = built;
        c.change(changed);
        Open(changed);
        // No rescan follows, so this must be in place before the first lookup below.
        controller.Overwrite(Bmic::kSenseConfiguration, 89, {1}, {.drive = 1});  // the time of the split
        for (const std::uint16_t number : sim::Numbers{0, 1}) {
            EXPECT_EQ(FindLogicalDrive(cda, number)->kind, number == 0 ? c.primary : c.backup);
            // Arrays and logical drives share the numbers 0 and 1 in all cases; the added drive
            // joins array 0 because it lies on the same disk.
            EXPECT_EQ(FindArray(cda, number)->kind, number == 0 ? c.primary : c.backup);
        }
        EXPECT_EQ(cda->offline_array_count, 1);
    }
}

TEST_F(ModernArrayModel, MissingDrivesCountEvenWithOneLogicalDrive)
{
    sim::AddLogicalDrive(built, Raid::k5, {0, 1, 2}, kBlocks).missing_drives = 1;
    Open(built);
    EXPECT_EQ(FindArray(cda, 0)->missing_drive_count, 1);
}

TEST_F(ModernArrayModel, FreeDrivesFollowTheModeOfTheirConnector)
{
    using sim::Mode;
    built.devices[1].paths = {{.connector = 1, .box = 0}};
    built.devices[2].paths = {{.connector = 2, .box = 0}};
    built.connectors[1].mode = Mode::kHba;
    // Only the pending mode changes here, so device 2 is between two modes and reads as transient,
    // while device 1 is already an HBA drive.
    built.connectors[2].pending_mode = Mode::kHba;
    Open(built);
    controller.Overwrite(Bmic::kIdentifyPhysicalDrive, 1221, {1}, {.drive = 3});
    EXPECT_THAT(UsageOfFirst(cda, 4),
                ElementsAre(Usage::kUnassigned, Usage::kHba, Usage::kTransientUnassigned, Usage::kNotConfigurable));
    // The free device 0 offers 65,536 blocks less than device 1, which is in HBA mode.
    EXPECT_EQ(CachedDrive(cda, 0)->configurable_blocks, 937'637'552U);
    EXPECT_EQ(CachedDrive(cda, 1)->configurable_blocks, 937'703'088U);
    EXPECT_TRUE(CachedDrive(cda, 1)->attached);

    sim::AddLogicalDrive(built, Raid::k0, {0});
    // With all connectors in HBA mode, the logical drive just added must not form an array, and
    // its device 0 reads as an HBA drive and not as data.
    for (sim::Connector& connector : built.connectors) connector.mode = Mode::kHba;
    Open(built);
    EXPECT_THAT(UsageOfFirst(cda, 4), ::testing::Each(Usage::kHba));
    EXPECT_FALSE(FindArray(cda, 0));
}

}  // namespace
