/*
 * Exercises adding, removing and retyping the spare drives of arrays on a simulated controller.
 * The live calls write one configuration record for each logical drive concerned, and the tests
 * look at the record sent, the simulated volume and the library's own model afterwards. The
 * editable calls change a staged copy, which reaches the controller at the commit. Refused
 * requests are also checked to have sent no write.
 */
#include "storagecore/spares.h"

#include "live_array_fixture.h"
#include "storagecore/controller_operations.h"
#include "storagecore/editable_array.h"
#include "storagecore/editable_configuration.h"

namespace {

using sim::Bmic;
using sim::Bytes;
using sim::Numbers;
using sim::Raid;
using testing::IsEmpty;
using enum SA_SPARE_CHANGE_RESULT;
using enum SA_SPARE_TYPE;
using Usage = SA_PHYSICAL_DRIVE_USAGE;

using SparesOnBothKinds = LiveArrayFixture<BothKindsTest>;
INSTANTIATE_TEST_SUITE_P(, SparesOnBothKinds, kBothKinds, KindName);

// The two RAID 5 drives share disks 0 to 2, so they form one array, and a spare of that array must
// be entered in the record of both.
TEST_P(SparesOnBothKinds, ASpareJoinsAndLeavesEveryLogicalDriveAndChangesNothingElse)
{
    Open(WithArray({Raid::k5, Raid::k5}, {0, 1, 2}, GetParam()));
    const sim::Layout before = Volume(1);

    ASSERT_EQ(SA_AddArraySpareDrive(cda, 0, kDedicated, 5), kDone);
    // With no type named, the drive takes the type the array's spares already have, hence the
    // dedicated usage expected for drive 6.
    ASSERT_EQ(SA_AddArraySpareDrive(cda, 0, kNone, 6), kDone);
    EXPECT_EQ(Volume(0).spares, (Numbers{5, 6}));
    EXPECT_EQ(SA_GetPhysicalDriveUsageInfo(cda, 6), Usage::kDedicatedSpare);
    // Two additions to two logical drives make four records, so index 3 is the last and holds both
    // spares. Drives 5 and 6 are bits 5 and 6, 0x20 + 0x40 = 0x60; data drives 0 to 2 give 0x07.
    // The two kinds of controller keep these bits at different offsets.
    const Bytes record = Sent(Bmic::kSetConfiguration, 3);
    EXPECT_EQ(record[98], IsModern() ? 0x00 : 0x07);
    EXPECT_EQ(record[114], IsModern() ? 0x00 : 0x60);
    EXPECT_EQ(record[IsModern() ? 560 : 252], IsModern() ? 0x60 : 0x00);

    ASSERT_EQ(SA_RemoveArraySpareDrive(cda, 0, 5), kDone);
    EXPECT_EQ(Volume(1).spares, Numbers{6});
    EXPECT_EQ(SA_GetPhysicalDriveUsageInfo(cda, 5), Usage::kUnassigned);
    // Volume 1 still has spare 6 here, yet equals the state before: the Layout part leaves spares
    // out and compares the rest.
    EXPECT_EQ(sim::Layout(Volume(1)), before);
}

class Spares : public LiveArrayTest {
protected:
    /// Array 0 on 0 and 1 with the dedicated spare 4, array 1 on 2 and 3.
    static sim::Controller TwoArrays()
    {
        sim::Controller built = WithArray({Raid::k1}, {0, 1});
        built.logical_drives.at(0).spares = {4};
        sim::AddLogicalDrive(built, Raid::k1, {2, 3}, kBlocks);
        // Devices 8 to 10 are each refused as a spare for array 1 with a code of their own in the
        // table of cases.
        sim::AddDevice(built, 8, sim::Hdd(1'000'000'000));
        sim::AddDevice(built, 9, sim::Ssd(2'000'000'000));
        sim::AddDevice(built, 10, sim::Hdd4k());
        sim::AddDevice(built, 11, sim::Expander());
        return built;
    }
};

TEST_F(Spares, TheLiveAndTheEditableCheckEachGiveTheirOwnReason)
{
    Open(TwoArrays());
    ASSERT_TRUE(SA_CreateEditableConfiguration(cda));
    const struct {
        std::uint16_t array;
        std::uint8_t type;
        std::uint16_t drive;
        // Answer 1 allows the drive; the other numbers are reasons, and the two checks number them
        // differently. Data disk 0 and the absent drive 384 are both 15 to the live check, but 17
        // and 4 to the editable one.
        int live, editable;
    } cases[] = {
        {0, 0, 5, 1, 1},  {1, 2, 4, 1, 1},   {2, 2, 5, 2, 5},  {0xFFFF, 2, 5, 2, 5}, {1, 3, 5, 10, 11},
        {1, 0, 5, 9, 10}, {0, 1, 5, 13, 14}, {1, 1, 4, 3, 3},  {1, 2, 0, 15, 17},    {0, 2, 4, 16, 18},
        {1, 2, 8, 6, 8},  {1, 2, 9, 4, 6},   {1, 2, 10, 5, 7}, {1, 2, 384, 15, 4},
    };
    for (const auto& [array, code, drive, live, editable] : cases) {
        SCOPED_TRACE(testing::Message() << array << " " << int{code} << " " << drive);
        const SA_SPARE_TYPE type{code};
        EXPECT_EQ(ToUnderlying(SA_CanAddArraySpareDrive(cda, array, type, drive)), live);
        EXPECT_EQ(ToUnderlying(SA_CanAddEditableArraySpareDrive(cda, array, type, drive)), editable);
        // Allowed rows stop here. Adding their drive would change the arrays and with them the
        // answers expected for later rows.
        if (live == 1) continue;
        EXPECT_EQ(SA_AddArraySpareDrive(cda, array, type, drive), kNothingDone);
        EXPECT_FALSE(SA_AddEditableArraySpareDrive(cda, array, type, drive));
    }
    // Drive 4 is a spare, but of array 0, so array 1 cannot give it up.
    EXPECT_EQ(SA_CanRemoveArraySpareDrive(cda, 1, 4), SA_CAN_REMOVE_SPARE::kNotASpare);
    EXPECT_EQ(SA_CanRemoveArraySpareDrive(cda, 64, 4), SA_CAN_REMOVE_SPARE::kArrayNotOk);
    EXPECT_EQ(SA_CanRemoveEditableArraySpareDrive(cda, 64, 4), SA_CAN_REMOVE_EDITABLE_SPARE::kArrayNotOk);
    EXPECT_THAT(controller.Writes(), IsEmpty());
}

TEST_F(Spares, Raid0GetsASpareOnlyWithPredictiveActivation)
{
    sim::Controller built = WithArray({Raid::k0, Raid::k1}, {0, 1});
    sim::AddLogicalDrive(built, Raid::k0, {2}, kBlocks);
    Open(built);
    EXPECT_EQ(SA_CanAddArraySpareDrive(cda, 0, kAutoReplace, 5), SA_CAN_ADD_SPARE::kAutoReplaceWithRaid0);
    EXPECT_EQ(SA_CanAddArraySpareDrive(cda, 1, kDedicated, 5), SA_CAN_ADD_SPARE::kOnlyRaid0);
    ASSERT_EQ(SA_AddArraySpareDrive(cda, 0, kDedicated, 5), kDone);
    // A dedicated spare goes only to the RAID 1 drive, as RAID 0 has no redundancy to rebuild
    // from.
    EXPECT_THAT(Volume(0).spares, IsEmpty());
    EXPECT_EQ(Volume(1).spares, Numbers{5});
    EXPECT_EQ(SA_CanChangeArraySpareType(cda, 0, kAutoReplace), SA_CAN_CHANGE_SPARE_TYPE::kAutoReplaceWithRaid0);

    // Once a spare can step in before a disk fails, RAID 0 can use one too, and the same request
    // that was refused above succeeds. Drive 6, itself predicted to fail, is no candidate.
    built.settings.parameters.set(wire::CONTROLLER_PARAMETERS::predictive_spare_activation, true);
    built.devices.at(6).smart_tripped = true;
    Open(built);
    EXPECT_EQ(SA_CanAddArraySpareDrive(cda, 0, kAutoReplace, 6), SA_CAN_ADD_SPARE::kPredictiveFailure);
    ASSERT_EQ(SA_AddArraySpareDrive(cda, 0, kAutoReplace, 5), kDone);
    EXPECT_EQ(Volume(0).spares, Numbers{5});
    EXPECT_TRUE(Volume(0).auto_replace_spares && Volume(1).auto_replace_spares);
}

// Pulling spare 4 must not loosen the size rule, so drive 8 stays too small. The pulled drive then
// leaves the record when 5 is added: the result is {5}, not {4, 5}.
TEST_F(Spares, AFailedSpareMakesWayAndSetsNoStandardOfSize)
{
    Open(TwoArrays());
    controller.Do(sim::PullDrive, 4);
    Rescan();
    EXPECT_EQ(SA_CanAddArraySpareDrive(cda, 0, kDedicated, 8), SA_CAN_ADD_SPARE::kDriveTooSmall);
    ASSERT_EQ(SA_AddArraySpareDrive(cda, 0, kDedicated, 5), kDone);
    EXPECT_EQ(Volume(0).spares, Numbers{5});
}

TEST_F(Spares, AFailureEndsTheChangeOnlyWhileNothingIsWritten)
{
    Open(WithArray({Raid::k5, Raid::k5, Raid::k5}, {0, 1, 2}));
    // The very first record fails, so the call stops after one attempt and can truthfully report
    // that nothing was done.
    controller.Fail(Bmic::kSetConfiguration, {.drive = 0, .times = 1});
    EXPECT_EQ(SA_AddArraySpareDrive(cda, 0, kDedicated, 5), kNothingDone);
    EXPECT_EQ(controller.Writes().size(), 1U);

    // Now drive 0 has been written before drive 1 fails. Stopping would leave more drives without
    // the spare, so drive 2 is still tried and the result is a partial one.
    controller.Fail(Bmic::kSetConfiguration, {.drive = 1});
    EXPECT_EQ(SA_AddArraySpareDrive(cda, 0, kDedicated, 5), kPartlyDone);
    EXPECT_THAT(Volume(1).spares, IsEmpty());
    EXPECT_EQ(Volume(2).spares, Numbers{5});
    EXPECT_EQ(All(SA_EnumerateArraySpareDrives, 0), Numbers{5});
}

TEST_F(Spares, ARecordWithoutUsableMapsIsNotSent)
{
    const struct {
        std::size_t offset;
        Bytes bytes;
    } flaws[] = {{252, {0, 0}}, {252, {0x80, 0x02}}, {250, {0, 0}}, {260, {4, 0}}};
    for (const auto& flaw : flaws) {
        Open(TwoArrays());
        // Asked before the reply is damaged, the check allows the drive. The refusal that follows
        // therefore comes from the record read during the addition itself.
        ASSERT_EQ(SA_CanAddArraySpareDrive(cda, 0, kDedicated, 5), SA_CAN_ADD_SPARE::kAllowed);
        controller.Overwrite(Bmic::kSenseConfiguration, flaw.offset, flaw.bytes);
        EXPECT_EQ(SA_AddArraySpareDrive(cda, 0, kDedicated, 5), kNothingDone) << flaw.offset;
        EXPECT_THAT(controller.Writes(), IsEmpty());
    }
}

// Disk 2 holds data of logical drive 1. When that drive's configuration cannot be read, the disk
// must not pass for a free one and be given to array 0.
TEST_F(Spares, ADiskOfAnUnreadableLogicalDriveDoesNotBecomeASpare)
{
    Open(TwoArrays());
    controller.Fail(Bmic::kSenseConfiguration, {.drive = 1});
    EXPECT_EQ(SA_AddArraySpareDrive(cda, 0, kDedicated, 2), kNothingDone);
    EXPECT_THAT(controller.Writes(), IsEmpty());
}

TEST_F(Spares, ANewTypeShowsAtOnceAndIsRefusedForASharedSpare)
{
    using enum SA_CAN_CHANGE_SPARE_TYPE;
    Open(TwoArrays());
    // Kept to show that a change of type leaves the numbers and order of both lists as they were.
    const Numbers drives = All(SA_EnumerateControllerPhysicalDrives);
    const Numbers others = All(SA_EnumerateControllerPhysicalDevices);
    EXPECT_EQ(SA_CanChangeArraySpareType(cda, 1, kAutoReplace), kNoSpares);
    EXPECT_EQ(SA_CanChangeArraySpareType(cda, 0, kDedicated), kUnchanged);
    EXPECT_EQ(SA_CanChangeArraySpareType(cda, 0, kNone), kInvalidType);

    ASSERT_EQ(SA_ChangeArraySpareType(cda, 0, kAutoReplace), kDone);
    EXPECT_EQ(Sent(Bmic::kSetConfiguration)[26] & 1, 1);
    EXPECT_EQ(SA_GetArraySpareType(cda, 0), kAutoReplace);
    EXPECT_EQ(All(SA_EnumerateControllerPhysicalDrives), drives);
    EXPECT_EQ(All(SA_EnumerateControllerPhysicalDevices), others);

    // Only a dedicated spare can serve several arrays, so the type goes back before array 1 takes
    // drive 4 as well. From then on the shared drive blocks the change to auto-replace.
    ASSERT_EQ(SA_ChangeArraySpareType(cda, 0, kDedicated), kDone);
    ASSERT_EQ(SA_AddArraySpareDrive(cda, 1, kDedicated, 4), kDone);
    EXPECT_EQ(SA_CanChangeArraySpareType(cda, 0, kAutoReplace), kSharedSpare);
}

TEST_F(Spares, AStagedSpareStaysOneUntilItsLastArrayLetsItGo)
{
    Open(TwoArrays());
    ASSERT_TRUE(SA_CreateEditableConfiguration(cda));
    ASSERT_TRUE(SA_AddEditableArraySpareDrive(cda, 0, kNone, 5));
    ASSERT_TRUE(SA_AddEditableArraySpareDrive(cda, 1, kDedicated, 4));
    ASSERT_TRUE(SA_AddEditableArraySpareDrive(cda, 1, kDedicated, 6));
    EXPECT_EQ(SA_GetEditablePhysicalDriveUsageInfo(cda, 5), Usage::kDedicatedSpare);

    // Drive 4 now serves both arrays. Leaving array 0 keeps it a spare for array 1; only the
    // second removal makes it unassigned.
    ASSERT_TRUE(SA_RemoveEditableArraySpareDrive(cda, 0, 4));
    EXPECT_EQ(SA_GetEditablePhysicalDriveUsageInfo(cda, 4), Usage::kDedicatedSpare);
    ASSERT_TRUE(SA_RemoveEditableArraySpareDrive(cda, 1, 4));
    EXPECT_EQ(SA_GetEditablePhysicalDriveUsageInfo(cda, 4), Usage::kUnassigned);
    EXPECT_THAT(controller.Writes(), IsEmpty());

    // All edits arrive together: array 0 has swapped 4 for 5, and array 1 has only 6, since its
    // use of 4 was taken back before the commit.
    ASSERT_EQ(SA_CommitEditableConfiguration(cda), SA_COMMIT_RESULT::kDone);
    EXPECT_EQ(Volume(0).spares, Numbers{5});
    EXPECT_EQ(Volume(1).spares, Numbers{6});
}

}  // namespace
