/*
 * Takes mirrored arrays of a simulated controller through their split life: a split turns one copy
 * into a hidden backup array, which is later either activated as an array of its own or joined to
 * the primary again. Each step works through the logical drives one by one, so many tests make a
 * single drive fail and check what the others and the library's model look like. The split must
 * come first, as activation takes the number of the backup array and a join that of the primary.
 */
#include "storagecore/split_mirror.h"

#include "live_array_fixture.h"
#include "storagecore/logical_drive.h"

namespace {

using sim::Bmic;
using sim::Bytes;
using sim::Numbers;
using sim::Raid;
using testing::IsEmpty;

class SplitMirror : public LiveArrayTest {
protected:
    /// Array 0 is the primary of two RAID 1+0 drives, array 1 its backup with the logical drives 2 and 3.
    void OpenSplit()
    {
        Open(WithArray({Raid::k1, Raid::k1}, {0, 1, 2, 3}));
        ASSERT_EQ(SA_CreateArraySplitMirrorBackup(cda, 0), 1);
        // Forgets the commands of the split, so that tests can expect an empty log or read the
        // first command of the step they examine.
        controller.ClearLog();
    }
};

TEST_F(SplitMirror, EachLogicalDriveGetsAHiddenBackupOfItsOwnNumber)
{
    Open(WithArray({Raid::k1, Raid::k1}, {0, 1, 2, 3}));
    ASSERT_EQ(SA_CreateArraySplitMirrorBackup(cda, 0), 1);

    // Index 1 is the command for logical drive 1. Its byte 56 selects the action: 1 splits, while
    // the joins further down send 2 or 14.
    const Bytes split = Sent(Bmic::kJoinSplitMirror, 1);
    EXPECT_EQ(Slice(split, 10, 4), (Bytes{2, 0, 0, 0}));
    EXPECT_EQ((Bytes{split[56], split[73], split[232], split[512]}), (Bytes{1, 2, 3, 0b11}));
    EXPECT_EQ(Slice(Sent(Bmic::kSetConfiguration), 82, 6), (Bytes{20, 0, 0, 0, 9, 2}));

    EXPECT_EQ(SA_GetArrayType(cda, 0), array_type::kSplitMirrorPrimary);
    EXPECT_EQ(SA_GetArrayType(cda, 1), array_type::kSplitMirrorBackup);
    EXPECT_EQ(All(SA_EnumerateArrayLogicalDrives, 1), (Numbers{2, 3}));
    EXPECT_EQ(Volume(3).drives, (Numbers{2, 3}));
    // Labels count from one, so logical drive 3 is called 4. With two drives in the array, the
    // backup of drive n is n + 2.
    EXPECT_EQ(Volume(3).label, "Logical Drive 4");
    EXPECT_TRUE(Volume(3).hidden);
    EXPECT_FALSE(Volume(1).hidden);
    EXPECT_EQ(SA_CanCreateArraySplitMirrorBackup(cda, 0), SA_CAN_SPLIT_MIRROR::kWrongArrayType);
}

TEST_F(SplitMirror, AThreeWayMirrorStaysAMirrorAndGetsItsThirdCopyBack)
{
    Open(WithArray({Raid::kTripleMirror}, {0, 1, 2, 3, 4, 5}));
    // The layout before the split, to which the join has to lead back exactly, RAID level and disk
    // order included.
    const sim::Layout whole = Volume(0);
    ASSERT_EQ(SA_CreateArraySplitMirrorBackup(cda, 0), 1);
    EXPECT_EQ(Volume(0).raid, Raid::k1);
    // Only the third copy leaves. Four of the six disks stay behind as an ordinary two-way mirror,
    // so the primary keeps its redundancy.
    EXPECT_EQ(Volume(1).drives, (Numbers{4, 5}));

    ASSERT_TRUE(SA_JoinArraySplitMirror(cda, 0, SA_JOIN_MODE::kKeepPrimary));
    EXPECT_EQ(Slice(Sent(Bmic::kJoinSplitMirror, 1), 10, 6), (Bytes{6, 0, 6, 0, 4, 0}));
    EXPECT_EQ(sim::Layout(Volume(0)), whole);
}

TEST_F(SplitMirror, OnlyAnArrayOfLikeMirrorsIsSplit)
{
    using enum SA_CAN_SPLIT_MIRROR;
    Open(WithArray({Raid::k1, Raid::k5}, {0, 1, 2, 3}));
    EXPECT_EQ(SA_CanCreateArraySplitMirrorBackup(cda, 0), kNotMirrored);
    EXPECT_EQ(SA_CanCreateArraySplitMirrorBackup(cda, 64), kArrayNotOk);
    Open(WithArray({Raid::k1, Raid::kTripleMirror}, {0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(SA_CanCreateArraySplitMirrorBackup(cda, 0), kNotMirrored);

    sim::Controller crowded = WithArray({}, {});
    // Every logical drive needs a number for its backup, so 33 of them would become 66.
    for (int i = 0; i < 33; ++i) sim::AddLogicalDrive(crowded, Raid::k1, {0, 1}, kBlocks);
    Open(crowded);
    EXPECT_EQ(SA_CanCreateArraySplitMirrorBackup(cda, 0), kTooManyLogicalDrives);

    Open(WithArray({Raid::k1}, {0, 1}));
    Lose(1);
    EXPECT_EQ(SA_CreateArraySplitMirrorBackup(cda, 0), kInvalidArrayNumber);
    EXPECT_THAT(controller.Writes(), IsEmpty());
}

// The table says which disks hold the same data. Splitting by a wrong one could put both copies of
// a block into the same half and leave the other incomplete, so each flaw must stop the call
// before its first write. In the last row, six disks in three copies form two groups of three;
// moving one disk over gives two and four.
TEST_F(SplitMirror, ATableOfPairsThatMakesNoSenseSplitsNothing)
{
    const struct {
        Raid raid;
        std::size_t offset;
        Bytes bytes;
    } flaws[] = {
        {Raid::k1, 524, {0xFF, 0x7F}},         // A partner beyond all devices,
        {Raid::k1, 524, {0, 0}},               // the drive itself,
        {Raid::k1, 524, {1, 0}},               // and another drive's.
        {Raid::k1, 512, {0xF0, 0xFF}},         // The table lies outside the reply.
        {Raid::kTripleMirror, 524, {200, 0}},  // No such group.
        {Raid::kTripleMirror, 524, {1, 0}},    // Groups of two and four.
    };
    for (const auto& flaw : flaws) {
        Open(WithArray({flaw.raid}, {0, 1, 2, 3, 4, 5}));
        controller.Overwrite(Bmic::kSenseMirrorPairs, flaw.offset, flaw.bytes);
        EXPECT_EQ(SA_CreateArraySplitMirrorBackup(cda, 0), kInvalidArrayNumber);
        EXPECT_THAT(controller.Writes(), IsEmpty());
    }
}

// Drive 0 is split before its configuration is written, so drive 2 already exists when that write
// fails. Drive 1 is not touched, and there is no drive 3. The call reports failure, but the model
// must list drive 2.
TEST_F(SplitMirror, AFailedStepEndsTheSplitAndTheModelShowsWhatWasDone)
{
    Open(WithArray({Raid::k1, Raid::k1}, {0, 1}));
    controller.Fail(Bmic::kSetConfiguration);
    EXPECT_EQ(SA_CreateArraySplitMirrorBackup(cda, 0), kInvalidArrayNumber);
    EXPECT_EQ(Volume(1).raid, Raid::k1);
    EXPECT_EQ(All(SA_EnumerateControllerLogicalDrives), (Numbers{0, 1, 2}));
}

TEST_F(SplitMirror, AnActivatedBackupIsAnOrdinaryArray)
{
    OpenSplit();
    EXPECT_EQ(SA_CanActivateArraySplitMirrorBackup(cda, 0), SA_CAN_ACTIVATE_BACKUP::kNotABackup);
    ASSERT_TRUE(SA_ActivateArraySplitMirrorBackup(cda, 1));
    EXPECT_EQ(SA_GetArrayType(cda, 0), array_type::kData);
    EXPECT_EQ(SA_GetArrayType(cda, 1), array_type::kData);
    EXPECT_FALSE(Volume(2).hidden || Volume(3).hidden);
    EXPECT_EQ(controller.Count(sim::kRegisterNewDisks), 1U);
    // Activation ends the tie between the two arrays for both sides, so the former primary has
    // nothing left to join.
    EXPECT_EQ(SA_CanJoinArraySplitMirror(cda, 0), SA_CAN_JOIN_MIRROR::kNotAPrimary);
}

TEST_F(SplitMirror, AnActivationThatMissesADriveFailsAndCanBeRepeated)
{
    for (const Bmic failing : {Bmic::kSetConfiguration, Bmic::kSenseConfiguration}) {
        OpenSplit();
        // Drive 2 fails once, on the write in one round and on the read in the other. Drive 3 is
        // activated all the same, and the repeated call succeeds with what was left over.
        controller.Fail(failing, {.drive = 2, .times = 1});
        EXPECT_FALSE(SA_ActivateArraySplitMirrorBackup(cda, 1));
        EXPECT_FALSE(Volume(3).hidden);
        EXPECT_EQ(ld_info::Kind(SA_GetLogicalDriveBasicInfo(cda, 3)), SA_VOLUME_KIND::kData);
        EXPECT_TRUE(SA_ActivateArraySplitMirrorBackup(cda, 1));
    }
}

// Drive 3 is activated and drive 2 is not. The host may have written to drive 3 by now, so a join
// that counted it as a backup would destroy that data; the whole join is refused.
TEST_F(SplitMirror, AJoinDoesNotOverwriteADriveThatHasBeenActivated)
{
    OpenSplit();
    controller.Fail(Bmic::kSetConfiguration, {.drive = 2, .times = 1});
    ASSERT_FALSE(SA_ActivateArraySplitMirrorBackup(cda, 1));
    controller.ClearLog();

    EXPECT_EQ(SA_CanJoinArraySplitMirror(cda, 0), SA_CAN_JOIN_MIRROR::kNoBackup);
    EXPECT_FALSE(SA_JoinArraySplitMirror(cda, 0, SA_JOIN_MODE::kKeepPrimary));
    EXPECT_THAT(controller.Writes(), IsEmpty());
}

TEST_F(SplitMirror, TheModeOfAJoinSaysWhoseDataIsOverwritten)
{
    OpenSplit();
    // An unknown mode is refused, and so is a valid one given with the backup array instead of the
    // primary.
    EXPECT_FALSE(SA_JoinArraySplitMirror(cda, 0, SA_JOIN_MODE{242}));
    EXPECT_FALSE(SA_JoinArraySplitMirror(cda, 1, SA_JOIN_MODE{241}));
    EXPECT_THAT(controller.Writes(), IsEmpty());

    // Mode 241 keeps the primary: drives 0 and 1 remain, and the backup's disks 2 and 3 are
    // rebuilt from them.
    ASSERT_TRUE(SA_JoinArraySplitMirror(cda, 0, SA_JOIN_MODE{241}));
    EXPECT_EQ(Sent(Bmic::kJoinSplitMirror)[56], 2);
    EXPECT_EQ(All(SA_EnumerateControllerLogicalDrives), (Numbers{0, 1}));
    EXPECT_EQ(Volume(1).rebuilding, (Numbers{2, 3}));

    OpenSplit();
    // Mode 240 is the reverse. Drives 2 and 3 remain, lose their hidden state, and overwrite disks
    // 0 and 1.
    ASSERT_TRUE(SA_JoinArraySplitMirror(cda, 0, SA_JOIN_MODE{240}));
    EXPECT_EQ(Sent(Bmic::kJoinSplitMirror)[56], 14);
    EXPECT_EQ(All(SA_EnumerateControllerLogicalDrives), (Numbers{2, 3}));
    EXPECT_EQ(Volume(3).rebuilding, (Numbers{0, 1}));
    EXPECT_FALSE(Volume(3).hidden);
    EXPECT_EQ(SA_GetArrayType(cda, 0), array_type::kData);
}

TEST_F(SplitMirror, AJoinThatFailsHalfwayLeavesNoStaleModel)
{
    OpenSplit();
    controller.Fail(Bmic::kJoinSplitMirror, {.drive = 1});
    EXPECT_FALSE(SA_JoinArraySplitMirror(cda, 0, SA_JOIN_MODE::kKeepPrimary));
    // Drive 2 has gone back into drive 0, but drive 1 failed to join, so its backup 3 is still
    // there and must be listed.
    EXPECT_EQ(All(SA_EnumerateControllerLogicalDrives), (Numbers{0, 1, 3}));
}

}  // namespace
