/*
 * Stages changes to whole arrays and checks the code with which each one is allowed or refused.
 * Most tests call Begin, which may first alter the simulated machine, then ask a CanX query, make
 * the change and read the staged lists, sizes and drive usage back. Where the queries for adding,
 * removing and swapping allow a change, they answer 1. The CloseGaps tests differ: they act on the
 * live controller and read the resulting offsets from the simulator.
 */
#include "staging.h"
#include "storagecore/logical_drive.h"

namespace {

using ::testing::ElementsAre;

class EditableArray : public StagingTest {
protected:
    int CanSwap(std::uint16_t array, std::uint16_t from, std::uint16_t to)
    {
        return Code(SA_CanSwapEditableArrayDataDrive(cda, array, from, to));
    }
};

TEST_F(EditableArray, ListsAndMeasuresWhatIsStaged)
{
    Begin();
    EXPECT_THAT(All(SA_EnumerateEditableArrays), ElementsAre(0, 1));
    EXPECT_THAT(All(SA_EnumerateEditableArrayDataDrives, 1), ElementsAre(3, 4));
    EXPECT_THAT(All(SA_rEnumerateEditableArrayLogicalDrivesByOffset, 0), ElementsAre(1, 0));
    EXPECT_THAT(All(SA_rEnumerateArrayLogicalDrivesByOffset, 0), ElementsAre(1, 0));
    EXPECT_THAT(All(SA_EnumerateEditableArrayAddablePhysicalDrives, 0), ElementsAre(5, 6, 7, 8, 9, 10, 11));
    // The next offset counts blocks on one drive. Each drive has 1,536,000,000 / 512 / 3 =
    // 1,000,000 blocks, so 183,872 remain on each, and three times that is the 551,616 free blocks
    // expected below.
    EXPECT_EQ(SA_GetEditableArrayNextLogicalDriveOffset(cda, 0), 816'128U);
    EXPECT_EQ(SA_GetEditableArraySize(cda, 0, SA_ARRAY_SIZE_TYPE::kTotalBytes), 1'536'000'000U);
    EXPECT_EQ(SA_GetEditableArraySize(cda, 0, SA_ARRAY_SIZE_TYPE::kFreeBlocks), 551'616U);
    EXPECT_EQ(SA_GetEditableArraySize(cda, 2, SA_ARRAY_SIZE_TYPE::kTotalBlocks), 0U);
    EXPECT_EQ(SA_GetEditableArrayFlags(cda, NewArray({5})), 1U);
}

TEST_F(EditableArray, AFullArrayHasNoRoomAlthoughItsNextOffsetLiesPastTheEnd)
{
    Begin([](auto& built) { sim::AddDevice(built, 17, sim::Hdd512e(600'000'003 + sim::kReservedBlocks)); });
    const std::uint16_t array = NewArray({17});
    NewLockedDrive(array, Level::kRaid0);

    // The drive ends at 600,000,003, and rounding up to a multiple of 8 gives 600,000,008. The
    // free space must therefore come out as 0 and not as an unsigned difference that wraps round.
    EXPECT_EQ(SA_GetEditableArrayNextLogicalDriveOffset(cda, array), 600'000'008U);
    EXPECT_EQ(SA_GetEditableArraySize(cda, array, SA_ARRAY_SIZE_TYPE::kFreeBlocks), 0U);
    EXPECT_EQ(Code(SA_CanSetEditableLogicalDriveArray(cda, SA_CreateEditableLogicalDrive(cda), array)), 6);
}

TEST_F(EditableArray, AddingRefusesUnfitDrives)
{
    Begin([](auto& built) { built.devices[11].failure = sim::Failure::kTimeout; });
    EXPECT_EQ(CanAdd(2, {5}), 3);
    EXPECT_EQ(CanAdd(0, {}), 5);
    EXPECT_EQ(CanAdd(0, {5, 6, 5}), 6);
    // Drive 3 is taken and 384 does not exist; the missing drive decides the code, although it
    // comes second.
    EXPECT_EQ(CanAdd(0, {3, 384}), 7);
    EXPECT_EQ(CanAdd(0, {5, 3}), 8);
    EXPECT_EQ(CanAdd(0, {kSmallDrive}), 9);
    EXPECT_EQ(CanAdd(0, {kSsd}), 10);
    EXPECT_EQ(CanAdd(0, {kDriveWith4kBlocks}), 11);
    EXPECT_EQ(CanAdd(0, {11}), 13);
    // An empty array has no member to compare with, so the new drives are compared with each
    // other.
    EXPECT_EQ(CanAdd(SA_CreateEditableArray(cda), {5, kSsd}), 10);

    const std::uint16_t ld = NewDrive(1, Level::kRaid1);
    EXPECT_EQ(CanAdd(1, {5}), 14);
    ASSERT_TRUE(SA_LockEditableLogicalDrive(cda, ld));
    EXPECT_EQ(CanAdd(1, {5}), 26);
    EXPECT_FALSE(Add(1, {5}));
    // The refused call must leave the drive as unassigned as it was.
    EXPECT_EQ(Usage(5), 1);
}

TEST_F(EditableArray, TheFixedListsDoNotOverflow)
{
    Begin([](auto& built) { sim::AddDrives(built, 129, Disk()); });
    sim::Numbers drives;
    for (std::uint16_t number = 17; number < 17 + 129; ++number) drives.push_back(number);
    EXPECT_EQ(CanAdd(SA_CreateEditableArray(cda), drives), 12);

    // Arrays 0 and 1 come from the machine and the check above has created array 2, so this loop
    // fills the numbers up to 63. The logical drives likewise start at 3.
    for (int array = 3; array < 64; ++array) ASSERT_EQ(SA_CreateEditableArray(cda), array);
    EXPECT_EQ(Code(SA_CanCreateEditableArray(cda)), 3);
    for (int ld = 3; ld < 64; ++ld) ASSERT_EQ(SA_CreateEditableLogicalDrive(cda), ld);
    EXPECT_EQ(Code(SA_CanCreateEditableLogicalDrive(cda)), 5);
}

TEST_F(EditableArray, AddingRestripesEveryLogicalDrive)
{
    Begin();
    ASSERT_TRUE(Add(0, {5}));
    EXPECT_EQ(Staged(0).physical_drive_blocks_per_drive, 272'256U);
    // The second logical drive now starts exactly where the restriped first one ends on each
    // drive.
    EXPECT_EQ(Staged(1).physical_drive_offset_block, 272'256U);
    EXPECT_TRUE(Staged(1).flags.Has(LogicalDriveFlag::kDrivesAdded));
    EXPECT_EQ(Usage(5), 2);
}

TEST_F(EditableArray, OnlyARemovalThatIsMadeChangesTheLevel)
{
    Begin([](auto& built) { sim::AddLogicalDrive(built, sim::Raid::k1, {5, 6, 7, 8}, 816'000); });
    EXPECT_EQ(CanRemove(2, {5, 9}), 7);
    // The four drives form mirrored pairs, so neither three remaining drives nor none can carry
    // the level, while two can.
    EXPECT_EQ(CanRemove(2, {5}), 18);
    EXPECT_EQ(CanRemove(2, {5, 6, 7, 8}), 18);
    EXPECT_EQ(CanRemove(2, {5, 6}), 1);
    // Asking must not change anything: the level is still RAID 10 after the allowed query and
    // turns into RAID 1 only with the removal below.
    EXPECT_EQ(Staged(3).RAID_level, Level::kRaid10);

    const std::uint16_t leaving[] = {5, 6};
    ASSERT_TRUE(SA_RemoveEditableArrayDataDrives(cda, 2, leaving, 2, Mode::kKeepCount));
    EXPECT_EQ(Staged(3).RAID_level, Level::kRaid1);
    EXPECT_EQ(Staged(3).physical_drive_blocks_per_drive, 816'000U);
    // The order is what results when the last member fills each vacated slot: 5, 6, 7, 8 becomes
    // 8, 6, 7 and then 8, 7.
    EXPECT_THAT(All(SA_EnumerateEditableArrayDataDrives, 2), ElementsAre(8, 7));
    EXPECT_EQ(Usage(5), 6);
}

TEST_F(EditableArray, RemovalNeedsRoomAndSparesThatStillFit)
{
    Begin([](auto& built) {
        sim::AddLogicalDrive(built, sim::Raid::k0, {5, 6}, 1'632'000);
        sim::AddDevice(built, 17, Disk(500'000));
        sim::AddLogicalDrive(built, sim::Raid::k5, {7, 8, 9, kSmallDrive}, 81'600).spares = {17};
    });
    // One drive would have to hold all 1,632,000 blocks, of which each of the two now holds
    // 816,000.
    EXPECT_EQ(CanRemove(2, {5}), 12);
    // Without the small drive the remaining members are all larger than the spare of 500,000
    // blocks, which then no longer fits. Removing drive 7 keeps the small member, and with it the
    // spare.
    EXPECT_EQ(CanRemove(3, {kSmallDrive}), 20);
    EXPECT_EQ(CanRemove(3, {7}), 1);
    EXPECT_EQ(CanSwap(3, kSmallDrive, 10), 20);
}

TEST_F(EditableArray, ASwappedInDriveMustHoldWhatIsLiveAndWhatIsStaged)
{
    Begin();
    EXPECT_EQ(CanSwap(1, 0, 5), 5);
    EXPECT_EQ(CanSwap(1, 3, 384), 6);
    EXPECT_EQ(CanSwap(1, 3, kSsd), 7);
    EXPECT_EQ(CanSwap(1, 3, kDriveWith4kBlocks), 8);
    EXPECT_EQ(CanSwap(1, 3, 0), 11);
    EXPECT_EQ(CanSwap(1, 3, kSmallDrive), 1);
    // Growing the staged logical drive is enough to shut out the small drive that was accepted a
    // line earlier.
    ASSERT_TRUE(Resize(2, 816'000));
    EXPECT_EQ(CanSwap(1, 3, kSmallDrive), 9);

    ASSERT_TRUE(Add(0, {5, 6}));
    // Five drives need less room on each than three did, but the live layout still reaches up to
    // block 816,128 on drive 0, so the small drive stays refused.
    EXPECT_EQ(CanSwap(0, 0, kSmallDrive), 9);
    ASSERT_TRUE(SA_SwapEditableArrayDataDrive(cda, 0, 5, 7));
    // Drive 7 takes the slot of drive 5, which keeps the order of the other members.
    EXPECT_THAT(All(SA_EnumerateEditableArrayDataDrives, 0), ElementsAre(0, 1, 2, 7, 6));
    EXPECT_EQ(Usage(5), 1);
}

TEST_F(EditableArray, DeletingRenumbersTheLaterArraysWithoutTransformingThem)
{
    Begin([](auto& built) {
        for (auto& [number, volume] : built.logical_drives) volume.spares = {5};
        built.logical_drives[0].spares = built.logical_drives[1].spares = {5, 6};
    });
    ASSERT_TRUE(SA_DeleteEditableArray(cda, 0));
    _SA_RefreshEditableLogicalDriveTransformationFlags(cda);

    EXPECT_THAT(All(SA_EnumerateEditableArrayDataDrives, 0), ElementsAre(3, 4));
    // The former array 1 has become array 0. The new number alone must not mark its logical drive
    // as transforming.
    EXPECT_EQ(SA_GetEditableLogicalDriveArray(cda, 2), 0);
    EXPECT_FALSE(Staged(2).IsTransforming());
    const auto deleted = FindEditableConfiguration(cda)->DeletedLogicalDrives();
    // The logical drive at the higher offset is deleted first.
    EXPECT_THAT(sim::Numbers(deleted.begin(), deleted.end()), ElementsAre(1, 0));
    // Drive 5 is still the spare of the remaining array, whereas drives 0 and 6 have lost their
    // last user.
    EXPECT_THAT((std::array{Usage(0), Usage(5), Usage(6)}), ElementsAre(1, 4, 1));

    NewPlacedDrive(0);
    EXPECT_EQ(Code(SA_CanDeleteEditableArray(cda, 0)), 4);
    EXPECT_EQ(Code(SA_CanDeleteEditableArray(cda, 1)), 3);
}

TEST_F(EditableArray, DrivesThatALogicalDriveHasYetToLeaveStayTaken)
{
    Begin();
    ASSERT_TRUE(SA_SetEditableLogicalDriveArray(cda, 2, NewArray({5, 6})));
    ASSERT_TRUE(SA_DeleteEditableArray(cda, 1));
    // The live data of logical drive 2 lies on drive 3 until the move is carried out, so the drive
    // stays taken even though its staged array is gone.
    EXPECT_EQ(CanAdd(SA_CreateEditableArray(cda), {3}), 8);
}

TEST_F(EditableArray, IoBypassIsForSsdArrays)
{
    Begin([](auto& built) { sim::AddLogicalDrive(built, sim::Raid::k1, {kSsd, kSsd + 1}); });
    EXPECT_EQ(Code(SA_CanSetEditableArrayIOBypass(cda, 0, false)), 4);
    EXPECT_EQ(Code(SA_CanSetEditableArrayIOBypass(cda, 0, true)), 6);
    EXPECT_EQ(Code(SA_CanSetEditableArrayIOBypass(cda, SA_CreateEditableArray(cda), true)), 7);

    ASSERT_TRUE(SA_SetEditableArrayIOBypass(cda, 2, true));
    EXPECT_EQ(SA_GetEditableArrayFlags(cda, 2), 2U);
    // The setting reaches the logical drives already on the array and marks their accelerator as
    // changed.
    EXPECT_EQ(SA_GetEditableLogicalDriveAccelerator(cda, 3), SA_ACCELERATOR::kIoBypass);
    EXPECT_TRUE(Staged(3).flags.Has(LogicalDriveFlag::kAcceleratorChanged));
}

TEST_F(EditableArray, ManagedSelfEncryptingDrivesDoNotMixWithOthers)
{
    Begin();
    FindEditableConfiguration(cda)->controller_sed_encryption_status = 0x20;
    EXPECT_EQ(CanAdd(0, {5}), 1);
    FindEditableArray(cda, 0)->common_sed_type = 2;
    EXPECT_EQ(CanAdd(0, {5}), 32);
    // The list leaves out the drives that the adding check refuses, so nothing is left here.
    EXPECT_THAT(All(SA_EnumerateEditableArrayAddablePhysicalDrives, 0), ElementsAre());
}

class CloseGaps : public StagingTest {
protected:
    /// Array 2 has the drives 3 to 5, of 81,600 blocks, at 100,000, 200,000 and 300,000.
    static void WithGaps(sim::Controller& built)
    {
        for (int count = 0; count < 3; ++count) sim::AddLogicalDrive(built, sim::Raid::k1, {5, 6}, 81'600);
        for (std::uint16_t ld = 3; ld <= 5; ++ld) built.logical_drives[ld].offset = (ld - 2) * 100'000;
    }

    std::vector<std::uint64_t> Offsets() const
    {
        // Reads the simulator's own state, so the result does not depend on what the library has
        // cached.
        const auto volumes = controller.LogicalDrives();
        return {volumes.at(3).offset, volumes.at(4).offset, volumes.at(5).offset};
    }
};

TEST_F(CloseGaps, MovesEveryDriveDown)
{
    Begin(WithGaps);
    EXPECT_EQ(Code(SA_CanCloseArrayGaps(cda, 0)), 3);
    EXPECT_EQ(Code(SA_CanCloseArrayGaps(cda, 3)), 2);
    EXPECT_EQ(Code(SA_CloseArrayGaps(cda, 2)), 2);
    EXPECT_THAT(Offsets(), ElementsAre(0, 81'600, 163'200));
    EXPECT_EQ(Code(SA_CanCloseArrayGaps(cda, 2)), 5);
}

TEST_F(CloseGaps, StopsAtTheFirstDriveThatCannotBeMoved)
{
    Begin(WithGaps);
    // The failure strikes once, so the second attempt gets past drive 3 and fails at drive 4
    // instead.
    controller.Fail(sim::Bmic::kChangeConfiguration, {.drive = 3, .times = 1});
    EXPECT_EQ(Code(SA_CloseArrayGaps(cda, 2)), 0);
    EXPECT_THAT(Offsets(), ElementsAre(100'000, 200'000, 300'000));

    controller.Fail(sim::Bmic::kChangeConfiguration, {.drive = 4});
    EXPECT_EQ(Code(SA_CloseArrayGaps(cda, 2)), 1);
    // Drive 5 stays where it is because the work ends at the failure. The result is 0 when nothing
    // moved, 1 when some drives did and 2 when all did.
    EXPECT_THAT(Offsets(), ElementsAre(0, 200'000, 300'000));
}

TEST_F(CloseGaps, ADriveOfAnArrayOnTheSameDisksIsNoGap)
{
    Begin(WithHalfAnExpansion);
    EXPECT_EQ(Code(SA_CanCloseArrayGaps(cda, SA_GetLogicalDriveArray(cda, 1))), 6);
}

TEST_F(CloseGaps, AnUnreadableDriveIsNoGap)
{
    Begin();
    controller.Fail(sim::Bmic::kSenseConfiguration, {.drive = 0});
    Rescan();
    EXPECT_EQ(Code(SA_CanCloseArrayGaps(cda, SA_GetLogicalDriveArray(cda, 1))), 2);
}

TEST_F(CloseGaps, AligningADriveMustNotPushItIntoTheNext)
{
    Begin([](auto& built) {
        const sim::Numbers disk = sim::AddDrives(built, 1, sim::Hdd512e());
        for (int count = 0; count < 4; ++count) sim::AddLogicalDrive(built, sim::Raid::k0, disk, 81'600);
        built.logical_drives[3].blocks = 81'599;
        built.logical_drives[4].offset = 81'599;
        // Drive 4 starts at 81,599 and ends at 163,199, where drive 5 begins. Aligned to 8 blocks
        // it would start at 81,600 and end at 163,200, one block inside drive 5. The gap before
        // 300,000 does not help with that.
        built.logical_drives[5].offset = 163'199;
        built.logical_drives[6].offset = 300'000;
    });
    EXPECT_EQ(Code(SA_CanCloseArrayGaps(cda, 2)), 6);
}

}  // namespace
