// The life of an editable configuration, and the test that guards its commit.
#include "round_trip.h"
#include "storagecore/editable_settings.h"
#include "storc_config_controller/editable.h"
#include "storc_config_controller/timestamps.h"
#include "storc_config_controller/transformation.h"

namespace {

using ::testing::Contains;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::IsSupersetOf;
using ::testing::MatchesRegex;

// Runs each test on both controller kinds, with helpers that build the common machine and stage a
// minimal change. Begin opens a machine and creates its editable configuration; tests that need
// the step before that use Open.
class EditableConfiguration : public RoundTripTest {
protected:
    /// A mirror on 0 and 1; two RAID 5 drives on 2 to 4 with the spare 5; 6 to 8 free.
    static sim::Controller TwoArrays()
    {
        sim::Controller built = WithDrives(9);
        // The label holds a byte outside ASCII, so the tests also cover a label that could not be
        // newly set through the library.
        sim::AddLogicalDrive(built, sim::Raid::k1, {0, 1}, 100 * kCylinder).label = "Syst\xE9m";
        sim::AddLogicalDrive(built, sim::Raid::k5, {2, 3, 4}, 128 * kCylinder).spares = {5};
        sim::AddLogicalDrive(built, sim::Raid::k5, {2, 3, 4}, 128 * kCylinder).spares = {5};
        return built;
    }

    // Without a change, a commit answers kNothingToCommit and the later checks would not be
    // reached.
    void StageSomething() { ASSERT_TRUE(SA_ChangeEditableControllerElevatorSort(cda, SA_SWITCH::kOff)); }
    std::uint64_t FlagsOf(std::uint16_t ld) const { return FindEditableLogicalDrive(cda, ld)->flags.bits(); }
};

TEST_P(EditableConfiguration, StartsAsACopyOfTheController)
{
    Begin(TwoArrays());

    EXPECT_EQ(cda->editable_configuration->editable_array_count, 2);
    EXPECT_EQ(cda->editable_configuration->editable_ld_count, 3);
    const EDITABLE_ARRAY& array = *FindEditableArray(cda, 1);
    EXPECT_THAT(array.DataDrives(), ElementsAreArray({2, 3, 4}));
    EXPECT_THAT(array.SpareDrives(), ElementsAreArray({5}));
    EXPECT_THAT(array.LogicalDrives(), ElementsAreArray({1, 2}));
    EXPECT_EQ(array.common_drive_size_blocks, 1'172'058'032U);
    // Each RAID 5 drive stores 1,044,480 / 2 = 522,240 blocks on a disk, with a cylinder of 8,160
    // blocks. The second starts at 522,240, and free space begins after both, at 1,044,480.
    EXPECT_EQ(array.offset_to_creatable_space, 1'044'480U);
    const EDITABLE_LOGICAL_DRIVE& drive = *FindEditableLogicalDrive(cda, 2);
    EXPECT_EQ(drive.flags.bits(), 0x3F9U);
    EXPECT_EQ(drive.RAID_level, Level::kRaid5);
    EXPECT_EQ(drive.physical_drive_offset_block, 522'240U);
    EXPECT_EQ(drive.drive_size_blocks, 1'044'480U);
    EXPECT_EQ(FindEditablePhysicalDrive(cda, 5)->usage, SA_PHYSICAL_DRIVE_USAGE::kDedicatedSpare);
    EXPECT_EQ(FindEditablePhysicalDrive(cda, 6)->usage, SA_PHYSICAL_DRIVE_USAGE::kUnassigned);
    // The machine has the drives 0 to 8, so the lookup of number 9 must give null.
    EXPECT_EQ(FindEditablePhysicalDrive(cda, 9), nullptr);
    // Creating the copy only reads from the controller.
    EXPECT_THAT(controller.Writes(), IsEmpty());
}

TEST_P(EditableConfiguration, ThereIsOneAtATimeAndItsCommitEndsIt)
{
    Begin(TwoArrays());
    EXPECT_EQ(SA_CanCommitEditableConfiguration(cda), SA_CAN_COMMIT::kNothingToCommit);
    EXPECT_EQ(SA_CommitEditableConfiguration(cda), SA_COMMIT_RESULT::kRefused);

    StageSomething();
    EXPECT_EQ(SA_CanCreateEditableConfiguration(cda), SA_CAN_CREATE_CONFIGURATION::kAlreadyExists);
    // A second creation must fail and leave the staged change alone, which the commit below then
    // carries out.
    EXPECT_FALSE(SA_CreateEditableConfiguration(cda));
    EXPECT_THAT(controller.Writes(), IsEmpty());

    EXPECT_EQ(Commit(), 0U);
    EXPECT_EQ(controller.Count(sim::kRegisterNewDisks), 1U);
    EXPECT_EQ(SA_CanCommitEditableConfiguration(cda), SA_CAN_COMMIT::kNoConfiguration);
    // The commit has already ended the configuration, so this call must cope with there being
    // none.
    SA_DestroyEditableConfiguration(cda);
    // The release of the data area frees this one.
    EXPECT_TRUE(SA_CreateEditableConfiguration(cda));
}

TEST_P(EditableConfiguration, SeesAnArrayThatCameAfterTheLastScan)
{
    Open(TwoArrays());
    // Makes the library scan the controller before the edit. Without a Rescan afterwards, only the
    // creation itself can discover the new logical drive.
    ASSERT_EQ(SA_GetControllerTotalArrayCount(cda), 2);
    controller.Edit([](sim::Controller& state) { sim::AddLogicalDrive(state, sim::Raid::k0, {6}); });

    ASSERT_TRUE(SA_CreateEditableConfiguration(cda));
    EXPECT_NE(FindEditableLogicalDrive(cda, 3), nullptr);
}

TEST_P(EditableConfiguration, IsNeitherCreatedNorCommittedWhileALogicalDriveCannotBeRead)
{
    for (const Bmic read : {Bmic::kSenseConfiguration, Bmic::kSenseLogicalDriveStatus}) {
        Begin(TwoArrays());
        StageSomething();
        controller.Fail(read, {.drive = 0});
        // A drive that cannot be read cannot be compared with the copy, so the commit treats it as
        // changed.
        EXPECT_EQ(SA_CommitEditableConfiguration(cda), SA_COMMIT_RESULT::kControllerChanged);

        SA_DestroyEditableConfiguration(cda);
        // With the old copy gone, this refusal can come only from the failing read and not from an
        // existing configuration.
        EXPECT_FALSE(SA_CreateEditableConfiguration(cda));
        EXPECT_THAT(controller.Writes(), IsEmpty());
    }
}

TEST_P(EditableConfiguration, LacksNothingWhicheverAllocationFails)
{
    Open(TwoArrays());
    // Lets allocation 1 fail, then 2 and so on, until a pass ends before the chosen allocation is
    // reached. By then each allocation of the creation has failed once.
    for (long n = 1;; ++n) {
        // Comes before the failure is armed, so that the scan's own allocations are not hit and
        // each pass starts from the same state.
        Rescan();
        const support::FailingAllocation failure(n);
        // Creation may fail, but if it reports success the copy must be complete: a silently
        // dropped logical drive would look like one to delete.
        if (SA_CreateEditableConfiguration(cda)) {
            ASSERT_EQ(cda->editable_configuration->editable_ld_count, 3) << "allocation " << n;
            ASSERT_EQ(cda->editable_configuration->editable_array_count, 2) << "allocation " << n;
        }
        SA_DestroyEditableConfiguration(cda);
        if (!failure.HasStruck()) break;
    }
}

TEST_P(EditableConfiguration, ChangeFromOutsideRefusesTheCommitBeforeAnyWrite)
{
    using State = sim::Controller;
    // The changes touch the drive staged for deletion, other drives, an unused disk and a
    // controller setting, because a difference in any of these must stop the commit.
    const std::map<std::string, void (*)(State&)> changes{
        {"label", [](State& state) { state.logical_drives.at(1).label = "Other"; }},
        {"size", [](State& state) { state.logical_drives.at(0).blocks += kCylinder; }},
        {"new drive", [](State& state) { sim::AddLogicalDrive(state, sim::Raid::k0, {6}); }},
        {"deleted drive", [](State& state) { state.logical_drives.erase(2); }},
        {"spare", [](State& state) { state.logical_drives.at(0).spares = {7}; }},
        {"pulled disk", [](State& state) { sim::PullDrive(state, 8); }},
        {"setting", [](State& state) { state.settings.mnp_delay = 5; }},
    };
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        Begin(TwoArrays());
        // Gives the commit real work, so its refusal can only come from the change made
        // afterwards.
        ASSERT_TRUE(SA_DeleteEditableArray(cda, 0));
        controller.Edit(change);

        EXPECT_EQ(SA_CommitEditableConfiguration(cda), SA_COMMIT_RESULT::kControllerChanged);
        EXPECT_EQ(SA_CommitEncryptedEditableConfiguration(cda, SA_ENCRYPTION_ROLE::kCryptoOfficer, nullptr),
                  SA_COMMIT_RESULT::kControllerChanged)
            << "a login is no licence to overwrite";
        EXPECT_THAT(controller.Writes(), IsEmpty());
        // The refused commit leaves the configuration in place, and the caller has to destroy it.
        EXPECT_EQ(SA_CanCreateEditableConfiguration(cda), SA_CAN_CREATE_CONFIGURATION::kAlreadyExists);
    }
}

TEST_P(EditableConfiguration, CommitWaitsForUnfinishedDrivesAndRefusesUselessSpares)
{
    sim::Controller built = TwoArrays();
    Begin(built);
    // The new logical drive has an array but is not locked, which is what holds up the commit.
    ASSERT_TRUE(SA_SetEditableLogicalDriveArray(cda, SA_CreateEditableLogicalDrive(cda), 0));
    EXPECT_EQ(SA_CanCommitEditableConfiguration(cda), SA_CAN_COMMIT::kLogicalDriveNotLocked);

    // Changes the local machine only; the library sees it after the next Begin.
    sim::AddLogicalDrive(built, sim::Raid::k0, {6}).spares = {7};
    Begin(built);
    StageSomething();
    EXPECT_EQ(SA_CanCommitEditableConfiguration(cda), SA_CAN_COMMIT::kSpareUnfitForRaid0);
    // A RAID 0 has no redundancy to rebuild from once a drive has failed, so a spare is of use
    // only if it takes over beforehand, as it does in the predictive mode.
    ASSERT_TRUE(SA_ChangeEditableControllerSAM(cda, SA_SPARE_ACTIVATION_MODE::kPredictive));
    EXPECT_EQ(SA_CanCommitEditableConfiguration(cda), SA_CAN_COMMIT::kAllowed);
}

TEST_P(EditableConfiguration, FlagsSayHowEachDriveDiffersFromTheLiveOne)
{
    Begin(TwoArrays());
    ASSERT_TRUE(SA_DeleteEditableArray(cda, 0));
    _SA_RefreshEditableLogicalDriveTransformationFlags(cda);
    EXPECT_EQ(FlagsOf(1), 0x3F9U) << "a renumbered array is not another one";

    ASSERT_TRUE(Resize(1, 256 * kCylinder));
    // Over the base 0x3F9, drive 1 gains 0x4000000 for its growth. Drive 2 gains 0x1000000,
    // because the larger neighbour pushes it up from 522,240. Both share 0x400000000, and both are
    // queued.
    EXPECT_EQ(FlagsOf(1), 0x4'0400'03F9U);
    EXPECT_EQ(FlagsOf(2), 0x4'0100'03F9U);
    EXPECT_EQ(_SA_GetEditableLogicalDriveTransformationQueueCount(cda), 2);

    Begin(TwoArrays());
    ASSERT_TRUE(AddDrives(1, {6}));
    EXPECT_EQ(FlagsOf(1), 0x2'2000'03F9U);
    // Three data drives instead of two shorten each logical drive to about 1,044,480 / 3 = 348,160
    // blocks per disk. Drive 2 therefore moves down, which shows as 0x2000000 and not as the
    // 0x1000000 of a move up.
    EXPECT_EQ(FlagsOf(2), 0x2'2200'03F9U);
}

TEST_P(EditableConfiguration, WithdrawnEncryptionNoLongerDiscardsTheData)
{
    Begin(TwoArrays());
    auto& flags = FindEditableLogicalDrive(cda, 0)->flags;
    flags.Set(LogicalDriveFlag::kEncrypted);
    _SA_RefreshEditableLogicalDriveTransformationFlags(cda);
    // The 0x28000 above the base is the encryption flag together with what the refresh derives
    // from it.
    EXPECT_EQ(flags.bits(), 0x283F9U);

    flags.Clear(LogicalDriveFlag::kEncrypted);
    // The refresh has to take back the flag it derived earlier, not merely add new ones.
    _SA_RefreshEditableLogicalDriveTransformationFlags(cda);
    EXPECT_EQ(flags.bits(), 0x3F9U);
}

TEST_P(EditableConfiguration, TransformationCheckGivesItsReasons)
{
    using enum SA_CAN_TRANSFORM;
    // Starts from the settings of the drive as it stands and changes only what the case is about,
    // so the answer belongs to that one edit.
    const auto check = [this](std::uint16_t ld, void (*edit)(LD_TRANSFORMATION_SETTINGS&)) {
        LD_TRANSFORMATION_SETTINGS settings;
        _SA_InitializeLogicalDriveTransformationSettings(cda, ld, &settings);
        edit(settings);
        return _SA_CanTransformLogicalDrive(cda, ld, &settings);
    };
    Begin(TwoArrays());
    ASSERT_TRUE(SA_DeleteEditableArray(cda, 0));

    // Numbers run from 0 to 63, so 64 is refused outright, while the unused number 7 passes.
    EXPECT_EQ(check(64, [](auto&) {}), kNoSuchDrive);
    EXPECT_EQ(check(7, [](auto&) {}), kAllowed);
    // A strip of 0x80000 blocks is 524,288 * 512 bytes, or 256 MiB.
    EXPECT_EQ(check(1, [](auto& wanted) { wanted.strip_size_blocks = 0x80000; }), kNotEnoughMemory);
    // One data drive more lowers the blocks per drive, and the higher offset moves the start up at
    // the same time.
    EXPECT_EQ(check(1, [](auto& wanted) { wanted.data_drive_count = 65; }), kFullStripeTooLarge);
    EXPECT_EQ(check(1, [](auto& wanted) { ++wanted.data_drive_count, ++wanted.physical_drive_offset_block; }),
              kShrinksWhileMovingUp);
    EXPECT_EQ(_SA_IsLogicalDriveTransformable(cda, 1), kAllowed);

    controller.Edit([](sim::Controller& state) { state.battery = sim::Battery::kCharging; });
    // The library keeps what it has read, so the new battery state counts only after a scan.
    Rescan();
    EXPECT_EQ(_SA_IsLogicalDriveTransformable(cda, 1), kNoBackupPower);
}

TEST_P(EditableConfiguration, LogShowsCallsAndRecordsButNoCredential)
{
    Begin(TwoArrays());
    cda->editable_configuration->encryption_master_key = {"secret"};
    // A byte that is not printable makes the label appear as hexadecimal in the log, where the
    // test looks for it.
    FindEditableLogicalDrive(cda, 0)->logical_drive_label[0] = '\xE9';
    support::DebugLog log(kLogTrace);

    SA_ChangeEditableControllerMNPDelay(cda, 1441);
    EXPECT_THAT(log.Take(), Contains(MatchesRegex("SA_ChangeEditableControllerMNPDelay\\(0x[0-9a-f]+, 1441\\):3\n")));

    SA_DebugLogEditableConfiguration(cda, kLogTrace);
    // Take hands over the lines and empties the log, so the last check sees only what the final
    // call writes.
    const auto lines = log.Take();
    EXPECT_THAT(lines, IsSupersetOf({"  editable_ld_count: 3\n", "      flags: 0x00000000000003f9\n",
                                     "      drive_size_blocks: 816000\n", "e9 "}));
    EXPECT_THAT(lines, Not(Contains(HasSubstr("secret"))));

    // A level above the one the log was opened with must produce no output.
    SA_DebugLogEditableConfiguration(cda, kLogTrace + 1);
    EXPECT_THAT(log.Take(), IsEmpty());
}

TEST_P(EditableConfiguration, TimestampsPackTheLocalTime)
{
    std::tm now{};
    std::uint32_t signature = 0;
    std::uint32_t timestamp = 0;
    // Repeats until the clock shows the same second before and after both calls, so that the
    // expected values and the results belong to one moment.
    for (std::time_t start = 0; start != std::time(nullptr);) {
        start = std::time(nullptr);
        localtime_r(&start, &now);
        signature = __SA_GenerateLogicalDriveSignature(63);
        timestamp = __SA_GenerateTimestamp();
    }
    // The upper half holds the day from bit 1, the month counted from 0 from bit 6, and the drive
    // number from bit 10.
    const std::uint32_t date = (now.tm_mday * 2 & 0x3E) | (now.tm_mon << 6 & 0x3C0) | 63 << 10;
    // The time is added, not combined with OR: hours are multiplied by 4,096, so from 16 o'clock
    // they reach bit 16. At 23 that is 0x17000. The bit is free because the day starts one higher.
    EXPECT_EQ(signature, (date << 16) + now.tm_sec + 2 * (now.tm_min * 32 + now.tm_hour * 2048));
    // Unlike the signature, the timestamp counts months from 1. Its lower half has the day from
    // bit 11, the hour from bit 6 and the minute from bit 0, without seconds.
    EXPECT_EQ(timestamp >> 16, (now.tm_year + 1900U) * 16 + now.tm_mon + 1);
    EXPECT_EQ(timestamp & 0xFFFF, now.tm_mday * 2048U + now.tm_hour * 64 + now.tm_min);
}

INSTANTIATE_TEST_SUITE_P(, EditableConfiguration, kBothKinds, KindName);

}  // namespace
