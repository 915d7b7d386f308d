/*
 * Checks the status word, the drive counts and the self-encryption queries that the library
 * derives for an array of an editable configuration. Stage builds a controller, lets the test
 * damage it, opens it and creates the editable copy. Some tests then alter the staged structures
 * directly and read the status again. Nothing is committed, so those edits stay in the copy.
 */
#include "fixture.h"
#include "sim/incidents.h"
#include "storagecore/array.h"
#include "storc_config_controller/editable.h"

namespace {

using Flag = LogicalDriveFlag;

/// Array 0 is a RAID 5 on the drives 0 to 2 with the spare 3. Drive 4 is free, and device 9 is no drive.
class EditableArrayStatus : public StorageCoreTest {
protected:
    // The ASSERT needs a void function, and its failure ends only Stage, not the test that called
    // it.
    void Stage(void (*happen)(sim::Controller&) = nullptr)
    {
        sim::Controller built = support::ControllerWithDrives(sim::Kind::kModern, 5);
        sim::AddDevice(built, 9, sim::EnclosureProcessor());
        sim::AddLogicalDrive(built, sim::Raid::k5, {0, 1, 2}, 204'800).spares = {3};
        // Runs after the logical drive exists and before Open, so the library meets the damage as
        // live state and copies it into the editable configuration.
        if (happen) happen(built);
        Open(built);
        ASSERT_TRUE(SA_CreateEditableConfiguration(cda));
    }

    SA_ARRAY_STATUS Status() const { return SA_GetEditableArrayStatusInfo(cda, 0); }
    // This accessor and the next dereference the lookup result, so they need a successful Stage
    // and a configuration that still exists.
    EDITABLE_ARRAY& Array() const { return *FindEditableArray(cda, 0); }
    EDITABLE_LOGICAL_DRIVE& Volume() const { return *FindEditableLogicalDrive(cda, 0); }
};

TEST_F(EditableArrayStatus, ExistsOnlyWithTheEditableConfiguration)
{
    Stage();
    EXPECT_EQ(Status(), 1U);
    EXPECT_EQ(SA_GetEditableArrayStatusInfo(cda, 1), 0U);
    EXPECT_THAT(All(SA_EnumerateEditablePhysicalDrives), ::testing::ElementsAre(0, 1, 2, 3, 4));
    EXPECT_EQ(SA_GetEditablePhysicalDriveUsageInfo(cda, 3), SA_PHYSICAL_DRIVE_USAGE::kDedicatedSpare);
    EXPECT_EQ(SA_GetEditablePhysicalDriveUsageInfo(cda, 384), SA_PHYSICAL_DRIVE_USAGE::kNone);

    SA_DestroyEditableConfiguration(cda);
    EXPECT_EQ(Status(), 0U);
    EXPECT_EQ(SA_GetEditableArrayPhysicalDriveCounts(cda, 0), 0U);
    EXPECT_THAT(All(SA_EnumerateEditablePhysicalDrives), ::testing::ElementsAre());
}

TEST_F(EditableArrayStatus, FollowsWhatIsStagedForALogicalDrive)
{
    const struct {
        void (*stage)(EDITABLE_LOGICAL_DRIVE&);
        SA_ARRAY_STATUS status;
    } kCases[] = {
        {[](auto& volume) { volume.flags.Set(Flag::kEncode); }, 0x2000},
        {[](auto& volume) { volume.flags.Clear(Flag::kLocked); }, 0x4000},
        {[](auto& volume) { volume.flags.Set(Flag::kEncrypted); }, 0x10000},
        {[](auto& volume) { volume.flags.Set(Flag::kVolatileKeys); }, 0x1},
        {[](auto& volume) { volume.flags.Set(Flag::kVolatileKeys), volume.flags.Set(Flag::kVolatileKeysChanged); },
         0x20000},
        {[](auto& volume) { volume.physical_drive_offset_block = 2; }, 0x40},
        {[](auto& volume) { volume.physical_drive_blocks_per_drive = 2'000'000'000; }, 0x80},
    };
    for (const auto& row : kCases) {
        // Each row gets a fresh copy, because the edit of one row would otherwise carry over into
        // the status of the next.
        Stage();
        row.stage(Volume());
        EXPECT_EQ(Status(), row.status);
    }
}

TEST_F(EditableArrayStatus, FailedDriveCountsOnlyWhileItIsListed)
{
    Stage([](sim::Controller& state) { sim::FailDrive(state, 2); });
    EXPECT_EQ(Status(), 0x80004U);
    // The low byte matches the three data drives, the next byte the one spare, and the top byte
    // the one failed drive.
    EXPECT_EQ(SA_GetEditableArrayPhysicalDriveCounts(cda, 0), 0x01000103U);

    // Listing drive 4 in place of the failed drive 2 takes away 0x4 and the failed count, while
    // 0x80000 stays until the array is marked as new.
    Array().data_drives[2] = 4;
    EXPECT_EQ(Status(), 0x80000U);
    EXPECT_EQ(SA_GetEditableArrayPhysicalDriveCounts(cda, 0), 0x00000103U);
    Array().flags.Set(ArrayFlag::kNew);
    EXPECT_EQ(Status(), 0x1U);
}

TEST_F(EditableArrayStatus, FailedSpareThatIsTooSmallReadsTheSameLiveAndStaged)
{
    Stage([](sim::Controller& state) {
        // The RAID 5 puts 204,800 / 2 = 102,400 blocks on each drive, so a spare with 102,399 is
        // one block short.
        sim::AddDevice(state, 3, sim::Hdd(102'399 + sim::kReservedBlocks));
        sim::FailDrive(state, 3);
    });
    EXPECT_EQ(SA_GetArrayStatusInfo(cda, 0), 0x88U);
    EXPECT_EQ(Status(), 0x88U);
    EXPECT_EQ(SA_GetArrayHealth(cda, 0), SA_HEALTH::kWarning);
}

TEST_F(EditableArrayStatus, KnowsTroubleWithSelfEncryptingDrives)
{
    Stage();
    EXPECT_FALSE(_SA_EditableArrayHasFailedSEDLogicalDrive(cda, 0));
    EXPECT_FALSE(_SA_EditableArrayHasLockedSEDPhysicalDrive(cda, 0));
    Stage([](sim::Controller& state) {
        state.logical_drives[0].status = sim::Status::kSedFailed;
        state.devices[1].sed_flags = 0x21;
    });
    EXPECT_TRUE(_SA_EditableArrayHasFailedSEDLogicalDrive(cda, 0));
    EXPECT_TRUE(_SA_EditableArrayHasLockedSEDPhysicalDrive(cda, 0));
}

}  // namespace
