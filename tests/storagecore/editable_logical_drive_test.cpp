/*
 * Stages changes to logical drives on a simulated controller and checks the code of each refusal
 * or the record that results. Begin opens an editable configuration, often after an edit to the
 * controller, and the tests then go through the SA_ functions. A new drive gets its array first,
 * then its level, strip size, size and lock. An answer of 1 means allowed; other codes belong to
 * the function asked, so one obstacle can have several numbers. Requested sizes are rounded down
 * to cylinders of 8,160 blocks.
 */
#include "staging.h"

namespace {

using ::testing::Each;
using ::testing::ElementsAre;

// Plain ints let one matcher or table row hold codes from functions whose answer types differ.
class EditableLogicalDrive : public StagingTest {
protected:
    int CanPlace(std::uint16_t ld, std::uint16_t array)
    {
        return Code(SA_CanSetEditableLogicalDriveArray(cda, ld, array));
    }
    int CanSetLevel(std::uint16_t ld, Level level, std::uint8_t groups = 0)
    {
        return Code(SA_CanSetEditableLogicalDriveRAIDLevel(cda, ld, level, groups));
    }
    int CanSetStrip(std::uint16_t ld, std::uint32_t blocks)
    {
        return Code(SA_CanSetEditableLogicalDriveStripSize(cda, ld, blocks));
    }
    int CanDelete(std::uint16_t ld) { return Code(SA_CanDeleteEditableLogicalDrive(cda, ld)); }
    int CanLock(std::uint16_t ld) { return Code(SA_CanLockEditableLogicalDrive(cda, ld)); }

    /// The answers to a level, a strip size, a size and the lock.
    std::array<int, 4> NextSteps(std::uint16_t ld)
    {
        // The ElementsAre lists go by position, so this order must stay.
        return {CanSetLevel(ld, Level::kRaid5), CanSetStrip(ld, 128), CanResize(ld, 81'600), CanLock(ld)};
    }
};

TEST_F(EditableLogicalDrive, ANewOneIsChosenStepByStep)
{
    Begin();
    EXPECT_THAT(NextSteps(3), Each(4));
    const std::uint16_t ld = SA_CreateEditableLogicalDrive(cda);
    EXPECT_EQ(SA_GetEditableLogicalDriveFlags(cda, ld), 0x3C1U);
    EXPECT_EQ(SA_GetEditableLogicalDriveRAIDInfo(cda, ld), 255U);
    EXPECT_EQ(Text(SA_GetEditableLogicalDriveLabel, ld), "Logical Drive 4");
    EXPECT_THAT(NextSteps(ld), Each(4));

    ASSERT_TRUE(SA_SetEditableLogicalDriveArray(cda, ld, 0));
    // An array opens only the level; strip size, size and lock answer 5 until a level is chosen.
    EXPECT_THAT(NextSteps(ld), ElementsAre(1, 5, 5, 5));
    ASSERT_TRUE(SA_SetEditableLogicalDriveRAIDLevel(cda, ld, Level::kRaid0, 0, true));
    ASSERT_TRUE(SA_SetEditableLogicalDriveRAIDLevel(cda, ld, Level::kRaid5, 0, false));
    EXPECT_THAT(NextSteps(ld), ElementsAre(8, 1, 6, 6));
    ASSERT_TRUE(SA_SetEditableLogicalDriveStripSize(cda, ld, 128));
    EXPECT_THAT(NextSteps(ld), ElementsAre(8, 6, 1, 7));
    // 51,200,000 bytes are 100,000 blocks, or 12.25 cylinders, so 12 are kept: 97,920 blocks.
    ASSERT_TRUE(SA_SetEditableLogicalDriveSize(cda, ld, SA_SIZE_UNIT::kBytes, 51'200'000));
    ASSERT_TRUE(SA_LockEditableLogicalDrive(cda, ld));
    EXPECT_THAT(NextSteps(ld), ElementsAre(3, 3, 3, 2));

    EXPECT_EQ(SizeOf(ld, Size::kBlocks), 97'920U);
    // Drives 0 and 1 take 408,064 blocks each on a disk, so the new one starts at 816,128. RAID 5
    // on three disks leaves two for data: 48,960 blocks each, rounded up to 383 strips of 128,
    // which is 49,024.
    EXPECT_EQ(Staged(ld).physical_drive_offset_block, 816'128U);
    EXPECT_EQ(Staged(ld).physical_drive_blocks_per_drive, 49'024U);
    EXPECT_EQ(SA_GetEditableLogicalDriveFlags(cda, ld), 0x3U);
    EXPECT_EQ(SA_GetEditableLogicalDriveAccelerator(cda, ld), SA_ACCELERATOR::kControllerCache);

    SA_DestroyEditableConfiguration(cda);
    EXPECT_THAT(NextSteps(ld), ElementsAre(2, 2, 2, 3));
}

TEST_F(EditableLogicalDrive, SizeLimits)
{
    Begin();
    // 183,872 blocks are left on each drive: 89 strips of 2,048 on two drives and 1,600 more make 44.9 cylinders.
    EXPECT_EQ(SizeOf(0, Size::kMaxExtendedBlocks), 816'000U + 359'040U);
    EXPECT_EQ(SizeOf(0, Size::kCurrentBytes), 417'792'000U);

    const std::uint16_t ld = NewDrive(0, Level::kRaid5);
    EXPECT_EQ(SizeOf(ld, Size::kBlocks), 359'040U);
    EXPECT_EQ(SizeOf(ld, Size::kMaxBlocksPerDrive), 179'712U);
    EXPECT_EQ(SizeOf(ld, Size::kStripBytes), 262'144U);
    EXPECT_EQ(SizeOf(ld, Size::kMinBlocks), 32'640U);
    EXPECT_EQ(CanResize(ld, 32'639), 8);
    EXPECT_EQ(CanResize(ld, 359'041), 9);
    EXPECT_EQ(Code(SA_CanSetEditableLogicalDriveSize(cda, ld, SA_SIZE_UNIT{2}, 81'600)), 7);
}

TEST_F(EditableLogicalDrive, StripsShrinkWithTheFullStripeLimit)
{
    Begin([](auto& built) { built.settings.identify.set(wire::IDENTIFY_CONTROLLER::max_full_stripe_mb, 1); });
    const std::uint16_t ld = NewDrive(NewArray({5, 6, 7, 8, 9, 10}), Level::kRaid5);
    std::uint8_t minimum = 0, maximum = 0, preferred = 0;
    // The range is given as powers of two in bytes: 14 is 32 blocks, 17 is 256. A full stripe may
    // have 2,048 blocks, and five data disks with strips of 512 would need 2,560.
    EXPECT_EQ(Code(SA_GetEditableLogicalDriveStripSizeRange(cda, ld, &minimum, &maximum, &preferred)), 1);
    EXPECT_THAT((std::array{minimum, maximum, preferred}), ElementsAre(14, 17, 17));
    EXPECT_EQ(CanSetStrip(ld, 16), 7);
    EXPECT_EQ(CanSetStrip(ld, 512), 7);
    // 96 blocks lie within the range but are no power of two, hence a different code.
    EXPECT_EQ(CanSetStrip(ld, 96), 8);
    EXPECT_EQ(CanSetLevel(ld, Level::kRaid50, 0), 7);
    EXPECT_EQ(CanSetLevel(ld, Level::kRaid50, 2), 1);
}

TEST_F(EditableLogicalDrive, ParityGroupChoices)
{
    Begin([](auto& built) { sim::AddDrives(built, 5, Disk()); });
    const std::uint16_t array = NewArray({5, 6, 7, 8, 9, 10, 11, 17, 18, 19, 20, 21});
    const auto choices = [&](Level level, std::size_t count) {
        std::vector<std::uint8_t> values(count);
        std::uint8_t first = 99;
        // count goes in as the room in values and comes back as the number written, so the resize
        // drops the unused tail.
        SA_GetEditableArrayParityGroupCountValues(cda, array, level, &count, values.data(), &first);
        values.resize(count);
        EXPECT_EQ(first, values.at(0));
        return values;
    };
    // Twelve disks must split evenly, with at least three to a RAID 50 group and four to a RAID 60
    // group. Six groups would have only two disks each.
    EXPECT_THAT(choices(Level::kRaid50, 9), ElementsAre(2, 3, 4));
    EXPECT_THAT(choices(Level::kRaid50, 2), ElementsAre(2, 3));
    EXPECT_THAT(choices(Level::kRaid60, 9), ElementsAre(2, 3));
    EXPECT_THAT(choices(Level::kRaid5, 9), ElementsAre(0));
}

TEST_F(EditableLogicalDrive, AnExtensionNeverShrinks)
{
    Begin([](auto& built) { built.logical_drives[2].blocks = 100'000; });
    EXPECT_EQ(CanResize(2, 100'000), 12);
    // One block more rounds down to 97,920, less than the drive has now. The next whole size is 13
    // cylinders, 106,080.
    EXPECT_EQ(CanResize(2, 100'001), 11);
    EXPECT_EQ(CanResize(2, 106'080), 1);
    EXPECT_EQ(CanResize(2, 1'000'001), 9);
}

TEST_F(EditableLogicalDrive, NoChangePushesTheLastDriveOverTheEnd)
{
    Begin([](auto& built) {
        // The second drive ends at the last block. The first is followed by seven blocks of padding.
        const sim::Numbers disks = sim::AddDrives(built, 2, sim::Hdd512e(1'200'000'009 + sim::kReservedBlocks));
        sim::AddLogicalDrive(built, sim::Raid::k1, disks, 600'000'001);
        sim::AddLogicalDrive(built, sim::Raid::k1, disks, 81'600).blocks = 600'000'001;
        built.logical_drives[4].offset = 600'000'008;
    });
    EXPECT_EQ(CanResize(3, 600'000'009), 9);
    // A triple mirror puts all 816,000 blocks on each of the three disks. With the 408,064 of
    // drive 1 that is more than the 1,000,000 a disk offers.
    EXPECT_EQ(CanSetLevel(0, Level::kTripleMirror), 10);

    // A larger strip leaves more of the last stripe on the first disk.
    Begin([](auto& built) { sim::AddLogicalDrive(built, sim::Raid::k0, {5, 6}, 81'600).blocks = 1'999'936; });
    // With strips of 2,048 there are 488 full stripes and a rest of 1,088 blocks, so the first
    // disk needs 999,424 + 1,088 = 1,000,512. Strips of 32 divide evenly into 999,968 per disk.
    EXPECT_EQ(CanSetStrip(3, 2048), 15);
    EXPECT_EQ(CanSetStrip(3, 32), 1);
}

TEST_F(EditableLogicalDrive, AnUnknownLevelIsNotSizedAsRaid0)
{
    Begin();
    for (const Level level : {Level::kUnknown, Level::kRaid50}) {
        Staged(1).RAID_level = level;
        std::uint64_t size = 1;
        EXPECT_EQ(Code(SA_GetEditableLogicalDriveSize(cda, 1, Size::kMaxExtendedBlocks, &size)), 4);
        EXPECT_EQ(CanResize(1, 897'600), 15);
        EXPECT_NE(CanSetStrip(1, 128), 1);
        EXPECT_EQ(CanAdd(0, {5}), 23);
    }
}

TEST_F(EditableLogicalDrive, FollowersMoveWithAnExtensionAndADeletion)
{
    Begin();
    ASSERT_TRUE(Resize(0, 897'600));
    // 897,600 blocks are 448,800 on each data disk, rounded up to 1,754 strips of 256: the new
    // start of drive 1.
    EXPECT_EQ(Staged(1).physical_drive_offset_block, 449'024U);
    EXPECT_EQ(SA_GetEditableLogicalDriveFlags(cda, 1), 0x12U);

    ASSERT_TRUE(SA_DeleteEditableLogicalDrive(cda, 0));
    EXPECT_EQ(Staged(1).physical_drive_offset_block, 0U);
    // Drive 1 is staged to move to block 0 but still lies in its old place, so the array takes no
    // new drive yet.
    EXPECT_EQ(CanPlace(SA_CreateEditableLogicalDrive(cda), 0), 7);
}

TEST_F(EditableLogicalDrive, TheSpaceOfADeletedLastDriveIsFreeAtOnce)
{
    Begin(WithoutTransformations);
    // No drive follows drive 1, so its deletion needs no move. Deleting drive 0 on such a
    // controller is refused with 7.
    ASSERT_TRUE(SA_DeleteEditableLogicalDrive(cda, 1));
    EXPECT_EQ(Staged(NewPlacedDrive(0)).physical_drive_offset_block, 408'064U);
}

TEST_F(EditableLogicalDrive, EachCheckHasItsOwnCodesForAnUnfitController)
{
    // The first row has no flaw and shows that each check passes on this layout, so a refusal in
    // another row comes from its flaw.
    const struct {
        Edit flaw;
        std::array<int, 7> add_swap_delete_move_level_strip_size;
    } kCases[] = {
        {{}, {1, 1, 1, 1, 1, 1, 1}},
        {WithoutTransformations, {16, 17, 7, 14, 12, 10, 17}},
        {WithLittleMemory, {21, 15, 11, 19, 9, 16, 18}},
        {WithChargingBattery, {28, 13, 9, 18, 14, 12, 14}},
        {WithoutBattery, {28, 21, 18, 26, 20, 20, 21}},
        {WithRebuildingArray, {20, 14, 10, 12, 16, 14, 15}},
        {[](auto& built) { sim::AddLogicalDrive(built, sim::Raid::k0, {kSsd}).is_lu_cache = true; },
         {25, 19, 13, 22, 18, 18, 20}},
    };
    for (const auto& row : kCases) {
        SCOPED_TRACE(&row - kCases);
        Begin(row.flaw);
        // Disk 8 stays out of the target because the add and swap checks need it free.
        const std::uint16_t target = NewArray({5, 6, 7});
        EXPECT_EQ((std::array{CanAdd(0, {8}), Code(SA_CanSwapEditableArrayDataDrive(cda, 0, 0, 8)), CanDelete(0),
                              CanPlace(0, target), CanSetLevel(0, Level::kRaid0), CanSetStrip(0, 128),
                              CanResize(0, 897'600)}),
                  row.add_swap_delete_move_level_strip_size);
    }
}

TEST_F(EditableLogicalDrive, TheQueueTakes64Transformations)
{
    Begin();
    // 63 places are taken, which leaves one. Extending drive 0 needs two, since drive 1 has to
    // move as well.
    controller.Overwrite(sim::Bmic::kSenseExpansionAbility, 53, {63});
    Rescan();
    EXPECT_EQ(CanResize(0, 897'600), 19);
    EXPECT_EQ(CanAdd(0, {5}), 22);
    ASSERT_TRUE(Resize(1, 897'600));
    // Drive 1 already holds the last place, so another change to it needs no more, while drive 2
    // would need its own.
    EXPECT_EQ(CanSetStrip(1, 128), 1);
    EXPECT_EQ(CanResize(2, 816'000), 19);
}

TEST_F(EditableLogicalDrive, AMoveNeedsALikeArrayWithRoomOnEachDrive)
{
    Begin([](auto& built) {
        sim::AddDevice(built, 17, sim::Hdd4k());
        sim::AddLogicalDrive(built, sim::Raid::k0, {5, 6}, 1'224'000);
    });
    EXPECT_EQ(CanPlace(2, 1), 20);
    EXPECT_EQ(CanPlace(2, 0), 16);
    EXPECT_EQ(CanPlace(2, 2), 6);
    EXPECT_EQ(CanPlace(2, NewArray({kDriveWith4kBlocks, 17})), 25);
    EXPECT_EQ(CanPlace(2, SA_CreateEditableArray(cda)), 5);

    const std::uint16_t target = NewArray({7, 8, 9});
    ASSERT_TRUE(SA_SetEditableLogicalDriveArray(cda, 0, target));
    EXPECT_EQ(Staged(1).physical_drive_offset_block, 0U);
    EXPECT_TRUE(Staged(0).flags.Has(LogicalDriveFlag::kMoved));
    // A drive staged to move cannot be extended as well, though the size alone would fit.
    EXPECT_EQ(CanResize(0, 897'600), 15);
}

TEST_F(EditableLogicalDrive, NothingArrivesWhereADriveStillLies)
{
    Begin([](auto& built) { sim::AddLogicalDrive(built, sim::Raid::k0, {5, 6, 7}, 81'600); });
    ASSERT_TRUE(SA_SetEditableLogicalDriveArray(cda, 1, NewArray({8, 9, 10})));
    const std::uint16_t fresh = SA_CreateEditableLogicalDrive(cda);
    // Drive 1 is staged to leave, but its blocks from 408,064 to 816,128 stay occupied until the
    // move is done.
    EXPECT_EQ(CanPlace(3, 0), 7);
    EXPECT_EQ(CanPlace(fresh, 0), 7);

    // Behind the extended drive there is room, but it must not draw the new one back with it.
    ASSERT_TRUE(Resize(0, 1'640'160));
    ASSERT_TRUE(SA_DeleteEditableLogicalDrive(cda, fresh));
    const std::uint16_t behind = NewLockedDrive(0, Level::kRaid0, 81'600);
    // At this size drive 0 would end at 449,024 and draw the new drive down into the blocks where
    // drive 1 still lies.
    EXPECT_EQ(CanResize(0, 897'600), 15);

    // Deleting the extended drive gives back more blocks than it ever had.
    ASSERT_TRUE(SA_DeleteEditableLogicalDrive(cda, behind));
    ASSERT_TRUE(SA_DeleteEditableLogicalDrive(cda, 0));
    EXPECT_EQ(CanPlace(SA_CreateEditableLogicalDrive(cda), 0), 7);
}

TEST_F(EditableLogicalDrive, ArraysWithDisksInCommonKeepOffEachOthersBlocks)
{
    Begin(WithHalfAnExpansion);
    // Drive 1 starts at block 408,064.
    EXPECT_EQ(CanResize(0, 1'215'840), 1);
    // Three data disks would hold 410,720 blocks each, beyond that start; 1,215,840 makes 405,280
    // and fits.
    EXPECT_EQ(CanResize(0, 1'232'160), 15);
    EXPECT_EQ(Code(SA_CanSetEditableLogicalDriveRAIDLevel(cda, 0, Level::kRaid0, 0)), 1);
    ASSERT_TRUE(Resize(0, 897'600));
    // RAID 10 on four disks has two for data, and 448,800 blocks on each would run into drive 1.
    EXPECT_EQ(Code(SA_CanSetEditableLogicalDriveRAIDLevel(cda, 0, Level::kRaid10, 0)), 16);

    ASSERT_TRUE(SA_DeleteEditableLogicalDrive(cda, 0) && SA_DeleteEditableLogicalDrive(cda, 1));
    NewPlacedDrive(0);
    EXPECT_EQ(CanPlace(SA_CreateEditableLogicalDrive(cda), 1), 7);
    ASSERT_TRUE(SA_DeleteEditableArray(cda, 1));
    EXPECT_EQ(Usage(0), 2);
}

TEST_F(EditableLogicalDrive, Raid0DoesNotGoWithAutoReplaceSpares)
{
    Begin([](auto& built) {
        built.logical_drives[2].spares = {5};
        built.logical_drives[2].auto_replace_spares = true;
        sim::AddLogicalDrive(built, sim::Raid::k0, {6, 7}, 81'600);
    });
    // The rule holds on three ways in: a new level for an existing drive, a RAID 0 drive moved to
    // the array, and a new drive's first level.
    EXPECT_EQ(CanSetLevel(2, Level::kRaid0), 21);
    EXPECT_EQ(CanPlace(3, 1), 28);
    EXPECT_EQ(CanSetLevel(NewPlacedDrive(1), Level::kRaid0), 21);
}

}  // namespace
