// The order of a commit's steps, and what becomes of the later ones when one fails.
#include "round_trip.h"
#include "storagecore/editable_settings.h"
#include "storc_config_controller/logical_drive_writes.h"

namespace {

using namespace commit_error;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Key;
using enum SA_BOOT_PRECEDENCE;

// A test opens a simulated controller with Begin, stages edits on cda, may make a command fail,
// and commits. It then looks at the returned error bits, at the commands that were sent and at
// what the controller holds afterwards.
class Commits : public RoundTripTest {
protected:
    static constexpr auto kByNumber = SA_BOOT_DEVICE_TYPE::kLogicalDrive;

    /// Logical drives 0 and 1 on disks 0 and 1, and 2 on disks 2 and 3; disks 4 to 7 are free.
    static sim::Controller TwoArrays()
    {
        sim::Controller built = WithDrives(8);
        // The first two entries name the same disks and so share array 0; the third becomes array
        // 1. With 64 cylinders each, a resize to 128 is a real change, and the label "Old" tells
        // an untouched drive from one relabelled "New".
        for (const auto& disks : {sim::Numbers{0, 1}, sim::Numbers{0, 1}, sim::Numbers{2, 3}}) {
            sim::AddLogicalDrive(built, sim::Raid::k1, disks, 64 * kCylinder).label = "Old";
        }
        return built;
    }

    // Keeps the order of sending and leaves out writes of other command families, so that a test
    // can compare the bare sequence of codes.
    std::vector<int> BmicWrites() const
    {
        std::vector<int> codes;
        for (const sim::Command& sent : controller.Writes()) {
            if (sent.code.family == sim::Code::Family::kBmic) codes.push_back(sent.code.value);
        }
        return codes;
    }
};

// The resize is staged first and sent last. Deletion has to precede creation, because the new RAID
// 5 takes the disks 2 and 3 of the deleted array 1, and also its logical drive number 2.
TEST_P(Commits, StepsRunInTheirOrder)
{
    Begin(TwoArrays());
    ASSERT_TRUE(Resize(1, 128 * kCylinder));
    ASSERT_TRUE(SA_DeleteEditableArray(cda, 1));
    StageLogicalDrive(StageArray({2, 3, 4}), Level::kRaid5);
    ASSERT_TRUE(SA_ChangeEditableControllerElevatorSort(cda, SA_SWITCH::kOff));
    ASSERT_TRUE(SA_ChangeEditableControllerMNPDelay(cda, 5));
    ASSERT_TRUE(SA_ChangeEditableControllerSSAPriority(cda, 5));
    ASSERT_TRUE(SA_ChangeEditableControllerReadCachePercent(cda, 50));
    ASSERT_EQ(Commit(), kNone);

    // Deletion, parameters, creation, label, surface scan, MNP delay, cache, transformation. The older controller's
    // parameters end before a field that is always filled in, and so never compare equal.
    std::vector<int> expected{0x51, 0x63, 0x51, 0x57, 0x60, 0x62, 0xC0, 0x54};
    // The second 0x63 goes in at index 4, between the label and the surface scan, which makes nine
    // commands instead of eight.
    if (!IsModern()) expected.insert(expected.begin() + 4, 0x63);
    EXPECT_EQ(BmicWrites(), expected);
    const sim::Bytes label = controller.Commands(Bmic::kLabelLogicalDrive).at(0).payload;
    // The explicit length keeps the closing zero byte in the comparison: four bytes of 0xFF, 15
    // characters and the terminator make 20. The default label counts from one, so logical drive 2
    // is called "Logical Drive 3".
    EXPECT_EQ(std::string(label.begin(), label.begin() + 20), std::string("\xFF\xFF\xFF\xFF"
                                                                          "Logical Drive 3",
                                                                          20));
    EXPECT_TRUE(Volume(2).cached);
}

// Both settings start at 0 and nothing but a logical drive is staged, so the values 30 and 60 and
// the rebuild priority are brought in by the commit itself.
TEST_P(Commits, FirstLogicalDriveBringsTheDefaultSettings)
{
    sim::Controller built = WithDrives(2);
    built.settings.surface_scan_priority = built.settings.mnp_delay = 0;
    Begin(built);
    StageLogicalDrive(StageArray({0, 1}), Level::kRaid1);
    ASSERT_EQ(Commit(), kNone);

    EXPECT_EQ(SA_GetControllerSSAPriority(cda), 30);
    EXPECT_EQ(SA_GetControllerMNPDelay(cda), 60);
    EXPECT_EQ(SA_GetControllerRebuildPriority(cda),
              IsModern() ? SA_REBUILD_PRIORITY::kHigh : SA_REBUILD_PRIORITY::kMedium);
}

TEST_P(Commits, DeletingEverythingIsOneCommandWhereTheControllerHasIt)
{
    Begin(TwoArrays());
    // Arrays close up as soon as one is deleted: with array 0 gone, the former array 1 is array 0,
    // hence the same number twice.
    ASSERT_TRUE(SA_DeleteEditableArray(cda, 0) && SA_DeleteEditableArray(cda, 0));
    ASSERT_EQ(Commit(), kNone);

    EXPECT_THAT(controller.LogicalDrives(), IsEmpty());
    EXPECT_EQ(controller.Count(Bmic::kClearConfiguration), IsModern() ? 1U : 0U);
    // Without the single clear command, each of the three logical drives is deleted by a command
    // of its own.
    EXPECT_EQ(controller.Count(Bmic::kSetConfiguration), IsModern() ? 0U : 3U);
    EXPECT_EQ(controller.Count(Bmic::kSetMnpDelay), 1U);
}

TEST_P(Commits, FailedSettingSetsItsBitAndStopsNoOther)
{
    // Maps the command that is made to fail to the bit it must set. Controller parameters and MNP
    // delay share 0x2, so that bit alone does not tell which of them failed.
    const std::map<Bmic, SA_COMMIT_ERRORS> bits{{Bmic::kSetControllerParameters, 0x2},
                                                {Bmic::kSetMnpDelay, 0x2},
                                                {Bmic::kLabelLogicalDrive, 0x1000},
                                                {Bmic::kSetSurfaceDelay, 0x4000},
                                                {Bmic::kSetCache, 0x8000}};
    for (const auto& [failing, bit] : bits) {
        // Each round starts over, so the commands counted below belong to this commit alone.
        Begin(TwoArrays());
        ASSERT_TRUE(SA_ChangeEditableControllerElevatorSort(cda, SA_SWITCH::kOff) &&
                    SA_ChangeEditableControllerMNPDelay(cda, 5) && SA_SetEditableLogicalDriveLabel(cda, 0, "New", 3) &&
                    SA_ChangeEditableControllerSSAPriority(cda, 5) &&
                    SA_ChangeEditableControllerReadCachePercent(cda, 50));
        controller.Fail(failing);

        EXPECT_EQ(Commit(), bit);
        // Every step must have been sent, also those that come after the failing one.
        for (const auto& step : bits) EXPECT_GT(controller.Count(step.first), 0U);
        // A new editable configuration starts with no errors, whatever the last commit left.
        ASSERT_TRUE(SA_CreateEditableConfiguration(cda));
        EXPECT_EQ(SA_GetEditableConfigurationCommitErrors(cda), kNone);
    }
}

// A creation depends on a deletion through the number it reuses or through a disk it takes over.
// When the deletion fails, both such creations are dropped together with their labels, while the
// independent logical drive 4 is still created and labelled.
TEST_P(Commits, FailedDeletionCreatesNothingOnTheSurvivor)
{
    Begin(TwoArrays());
    ASSERT_TRUE(SA_DeleteEditableArray(cda, 1));
    ASSERT_EQ(StageLogicalDrive(StageArray({4}), Level::kRaid0), 2);     // its number
    ASSERT_EQ(StageLogicalDrive(StageArray({3, 5}), Level::kRaid1), 3);  // one of its disks
    ASSERT_EQ(StageLogicalDrive(StageArray({6, 7}), Level::kRaid1), 4);  // neither
    const sim::LogicalDrive survivor = Volume(2);
    // Only the first command for drive 2, the deletion, fails. A creation sent under that number
    // afterwards would succeed and overwrite the survivor, so the single 2 in the list below
    // matters.
    controller.Fail(Bmic::kSetConfiguration, {.drive = 2, .times = 1});

    EXPECT_EQ(Commit(), kDeletion | kCreatePlaintext | kLabel);
    EXPECT_THAT(SentFor(Bmic::kSetConfiguration), ElementsAre(2, 4));
    EXPECT_THAT(SentFor(Bmic::kLabelLogicalDrive), ElementsAre(4));
    EXPECT_EQ(Volume(2), survivor);
}

// Deleting logical drive 0 frees the space in front of 1, which shares its disks. If 0 survives,
// moving 1 would write over it, so that transformation is held back and reported, while the resize
// of 2 on other disks goes ahead.
TEST_P(Commits, FailedDeletionMovesNothingOntoTheSurvivor)
{
    Begin(TwoArrays());
    ASSERT_TRUE(SA_DeleteEditableLogicalDrive(cda, 0));
    ASSERT_TRUE(SA_SetEditableLogicalDriveLabel(cda, 1, "New", 3));
    ASSERT_TRUE(Resize(2, 128 * kCylinder));
    controller.Fail(Bmic::kSetConfiguration, {.drive = 0});

    EXPECT_EQ(Commit(), kDeletion | kTransformation);
    EXPECT_THAT(SentFor(Bmic::kChangeConfiguration), ElementsAre(2));
    // The label needs no space on the disks and reaches drive 1 in spite of the failed deletion.
    EXPECT_EQ(Volume(1).label, "New");
}

// Staging succeeds while the disks are sound, and one is lost before the commit. The commit must
// notice the new state by itself, send no transformation and report kTransformation.
TEST_P(Commits, DiskLostAfterStagingStopsTheTransformationsThatNeedIt)
{
    // Takes disk 2 out of array 1 and puts 4 in its place. The losses below hit disk 3, the other
    // half of that mirror.
    const auto swap = [](PCDA staged) { return SA_SwapEditableArrayDataDrive(staged, 1, 2, 4); };
    const struct {
        const char* change;
        bool (*stage)(PCDA);
        void (*lose)(sim::Controller&);
    } kCases[] = {
        {"swap", swap, [](sim::Controller& state) { sim::FailDrive(state, 3); }},
        {"move", [](PCDA staged) { return SA_SetEditableLogicalDriveArray(staged, 2, 0); },
         [](sim::Controller& state) { sim::FailDrive(state, 0); }},
        // Replaced at once, the disk works but holds nothing until the logical drive is rebuilt onto it.
        {"swap while rebuilding", swap,
         [](sim::Controller& state) {
             sim::FailDrive(state, 3);
             // Copied from the failed disk, so the serial number and the failure have to be reset
             // before the copy goes in as a working replacement.
             sim::Device replacement = state.devices.at(3);
             replacement.serial.clear();
             replacement.failure = sim::Failure::kNone;
             sim::InsertDrive(state, 3, replacement);
         }},
    };
    // A lost disk leaves the checksum as it was, in either form.
    const struct {
        const char* form;
        SA_COMMIT_RESULT (*commit)(PCDA);
    } kForms[] = {
        {"plain", SA_CommitEditableConfiguration},
        {"with a login",
         [](PCDA staged) {
             return SA_CommitEncryptedEditableConfiguration(staged, SA_ENCRYPTION_ROLE::kCryptoOfficer, nullptr);
         }},
    };
    // Two forms times three losses make six runs, each on a new controller.
    for (const auto& form : kForms) {
        for (const auto& row : kCases) {
            SCOPED_TRACE(std::string(form.form) + " " + row.change);
            Begin(TwoArrays());
            ASSERT_TRUE(row.stage(cda));
            const auto before = controller.LogicalDrives();
            // The loss comes after both the staging and the snapshot, so the comparison below is
            // with the state the edits were made for.
            controller.Edit(row.lose);

            EXPECT_EQ(form.commit(cda), SA_COMMIT_RESULT::kDoneWithErrors);
            EXPECT_EQ(SA_GetEditableConfigurationCommitErrors(cda), kTransformation);
            EXPECT_THAT(controller.Commands(Bmic::kChangeConfiguration), IsEmpty());
            // Compares layouts and not whole logical drives, as losing a disk may change their
            // state without moving them.
            for (const auto& [number, volume] : before) EXPECT_EQ(sim::Layout(Volume(number)), sim::Layout(volume));
        }
    }
}

TEST_P(Commits, FailedClearLeavesEveryDriveAndTheBootVolume)
{
    Begin(TwoArrays());
    // Committed first, so that the boot role already sits on logical drive 2 when its deletion
    // fails.
    ASSERT_TRUE(SA_ChangeEditableControllerBootVolume(cda, kPrimary, kByNumber, 2));
    ASSERT_EQ(Commit(), kNone);
    const auto before = controller.LogicalDrives();
    ASSERT_TRUE(SA_CreateEditableConfiguration(cda));
    ASSERT_TRUE(SA_DeleteEditableLogicalDrive(cda, 2) && SA_DeleteEditableArray(cda, 0));
    StageLogicalDrive(StageArray({0, 1}), Level::kRaid0);
    // Three failures cover the three separate deletions of the older controller and no more. A
    // creation wrongly sent after them would succeed and show up as a changed logical drive.
    controller.Fail(IsModern() ? Bmic::kClearConfiguration : Bmic::kSetConfiguration, {.times = 3});

    EXPECT_EQ(Commit(), kDeletion | kControllerParameters | kCreatePlaintext | kLabel);
    EXPECT_EQ(controller.LogicalDrives(), before);
    EXPECT_EQ(SA_GetControllerBootVolumeNumber(cda, kPrimary, kByNumber), 2);
}

// The new logical drive gets the freed number 2 on array 0. The boot role is tied to the deleted
// drive and not to its number, so it ends at kInvalidNumber.
TEST_P(Commits, BootRoleGoesWithADeletedArrayAndNotToTheNextDriveOfThatNumber)
{
    Begin(TwoArrays());
    ASSERT_TRUE(SA_ChangeEditableControllerBootVolume(cda, kPrimary, kByNumber, 2));
    ASSERT_TRUE(SA_DeleteEditableArray(cda, 1));
    ASSERT_EQ(StageLogicalDrive(0, Level::kRaid1), 2);

    EXPECT_EQ(Commit(), kNone);
    EXPECT_EQ(SA_GetControllerBootVolumeNumber(cda, kPrimary, kByNumber), kInvalidNumber);
}

TEST_P(Commits, RecordIsSentOnlyWhenItsEditChangedIt)
{
    Begin(TwoArrays());
    // With this command set to fail, the success that follows can only mean that no record was
    // sent. The second call does change the record, sends it and fails.
    controller.Fail(Bmic::kSetControllerParameters);
    support::DebugLog log;

    EXPECT_TRUE(__SA_SetBootableVolume(cda, kSecondary, {}));
    EXPECT_THAT(BmicWrites(), IsEmpty());
    EXPECT_THAT(log.Take(), ElementsAre("No change to precedence:2 boot volumes\n"));
    EXPECT_FALSE(__SA_SetBootableVolume(cda, kBoth, {1}));
    EXPECT_THAT(log.Take(), ::testing::Contains("Failed to set precedence:3 boot volumes\n"));
}

// The failed creation costs its own label and the primary boot role, but the secondary role,
// staged for the other new drive, is still written.
TEST_P(Commits, DriveThatWasNotCreatedIsNeitherLabelledNorBootedFrom)
{
    Begin(TwoArrays());
    const std::uint16_t failing = StageLogicalDrive(StageArray({4, 5}), Level::kRaid1);
    const std::uint16_t other = StageLogicalDrive(StageArray({6, 7}), Level::kRaid1);
    ASSERT_TRUE(SA_ChangeEditableControllerBootVolume(cda, kPrimary, kByNumber, failing));
    ASSERT_TRUE(SA_ChangeEditableControllerBootVolume(cda, kSecondary, kByNumber, other));
    controller.Fail(Bmic::kSetConfiguration, {.drive = failing});

    EXPECT_EQ(Commit(), kCreatePlaintext | kLabel | kControllerParameters);
    EXPECT_THAT(SentFor(Bmic::kLabelLogicalDrive), ElementsAre(other));
    EXPECT_EQ(SA_GetControllerBootVolumeNumber(cda, kSecondary, kByNumber), other);
}

TEST_P(Commits, CacheBitmapThatCannotHoldTheDrivesIsNotSent)
{
    struct Bitmap {
        std::size_t field;
        sim::Bytes value;
        SA_COMMIT_ERRORS errors;
    };
    // The first two rows alter the cache answer so that the bitmap cannot be used: the commit
    // reports kCacheConfiguration and sends nothing. The third alters it too, but the settings
    // still go out.
    for (const Bitmap& bitmap : {Bitmap{9, {0xFC, 0x01}, kCacheConfiguration}, Bitmap{20, {2, 0}, kCacheConfiguration},
                                 Bitmap{9, {0, 0}, kNone}}) {
        Begin(TwoArrays());
        ASSERT_TRUE(SA_ChangeEditableControllerReadCachePercent(cda, 50));
        // The first read is that of the CRC test.
        controller.Overwrite(Bmic::kSenseCache, bitmap.field, bitmap.value, {.index = 0, .skip = 1});

        EXPECT_EQ(Commit(), bitmap.errors);
        const auto sent = controller.Commands(Bmic::kSetCache);
        ASSERT_EQ(sent.size(), bitmap.errors == kNone ? 1U : 0U);
        if (!sent.empty()) {
            // One bit stands for one logical drive, lowest first, and is clear for those present:
            // drives 0, 1 and 2 turn 0xFF into 0xF8.
            EXPECT_THAT(sim::Bytes(sent[0].payload.begin(), sent[0].payload.begin() + 4),
                        ElementsAre(0xF8, 0xFF, 0xFF, 0xFF));
        }
    }
}

class LuCacheCommits : public Commits {
protected:
    /// Stages the data drive 3 and its cache 4.
    void BeginWithNewPair()
    {
        sim::Controller built = TwoArrays();
        sim::AddDrives(built, 1, sim::Ssd());
        Begin(built);
        const std::uint16_t data = StageLogicalDrive(StageArray({4, 5}), Level::kRaid1);
        const std::uint16_t array = SA_CreateEditableLUCacheArray(cda);
        const std::uint16_t cache = SA_CreateEditableLogicalDrive(cda);
        ASSERT_TRUE(AddDrives(array, {8}) && SA_SetEditableLogicalDriveArray(cda, cache, array));
        ASSERT_TRUE(SA_SetEditableLogicalDriveRAIDLevel(cda, cache, Level::kRaid0, 0, true));
        ASSERT_EQ(SA_SetEditableLogicalDriveLUCache(cda, data, cache, SA_LU_CACHE_WRITE_POLICY::kWriteThrough),
                  SA_LU_CACHE_CHANGE_RESULT::kDone);
        ASSERT_TRUE(SA_LockEditableLogicalDrive(cda, cache));
    }

    // Has the cache's logical drive number 4 in its low half, and tells the pairing command from
    // the kSetCache that carries the controller's general cache settings.
    static constexpr std::uint32_t kPairDrive4 = 0x10004;
};

// The first commit creates both drives and pairs them. The second one finds the pair in place and
// changes nothing but the policy, from write-through to write-back.
TEST_P(LuCacheCommits, PairingAndItsPolicyReachTheController)
{
    BeginWithNewPair();
    ASSERT_EQ(Commit(), kNone);
    const sim::Bytes sent = controller.Commands(Bmic::kSetCache, {.index = kPairDrive4}).at(0).payload;
    EXPECT_THAT(sim::Bytes(sent.begin() + 3, sent.begin() + 11), ElementsAre(2, 2, 3, 0, 128, 0, 0, 0));
    EXPECT_EQ(sent.at(75), 3);

    ASSERT_TRUE(SA_CreateEditableConfiguration(cda));
    ASSERT_EQ(SA_CanSetEditableLogicalDriveLUCache(cda, 3, 4, SA_LU_CACHE_WRITE_POLICY::kWriteBack),
              SA_CAN_SET_LU_CACHE::kAllowed);
    SA_SetEditableLogicalDriveLUCache(cda, 3, 4, SA_LU_CACHE_WRITE_POLICY::kWriteBack);
    ASSERT_EQ(Commit(), kNone);
    EXPECT_EQ(Volume(4).lu_cache->write_policy, 3);
}

// A cache that writes back may hold lines the data drive lacks, so deletion is refused until it
// has been switched to write-through and those lines are flushed. The test walks that path:
// writing back with 1'000 dirty lines, flushing, then caching with none left.
TEST_P(LuCacheCommits, WriteBackCacheGoesOnlyOnceItHasFlushedItsLines)
{
    using Policy = SA_LU_CACHE_WRITE_POLICY;
    using enum SA_CAN_DELETE_LOGICAL_DRIVE;
    const auto restage = [&](Policy policy) {
        ASSERT_TRUE(SA_CreateEditableConfiguration(cda));
        ASSERT_EQ(SA_SetEditableLogicalDriveLUCache(cda, 3, 4, policy), SA_LU_CACHE_CHANGE_RESULT::kDone);
        ASSERT_EQ(Commit(), kNone);
    };
    // Uses EXPECT because ASSERT returns without a value and cannot stand in a lambda that gives
    // back an answer. The configuration is destroyed again, as only the question is wanted and not
    // the deletion.
    const auto deletion = [&] {
        EXPECT_TRUE(SA_CreateEditableConfiguration(cda));
        const auto answer = SA_CanDeleteEditableLogicalDrive(cda, 4);
        SA_DestroyEditableConfiguration(cda);
        return answer;
    };
    const auto set_pairings = [&](std::uint64_t dirty_lines, std::uint8_t status) {
        controller.Edit([&](sim::Controller& state) {
            for (auto& [number, volume] : state.logical_drives) {
                // Only the cache drive carries a pairing; the others have nothing to set.
                if (!volume.lu_cache) continue;
                volume.lu_cache->dirty_lines = dirty_lines;
                volume.lu_cache->status = status;
            }
        });
    };
    BeginWithNewPair();
    ASSERT_EQ(Commit(), kNone);
    restage(Policy::kWriteBack);
    set_pairings(1000, sim::LuCache::kCaching);
    EXPECT_EQ(deletion(), kLuCacheWritesBack);

    restage(Policy::kWriteThrough);
    // Switching the policy with dirty lines left puts the pairing into flushing, not straight back
    // into caching.
    EXPECT_EQ(Volume(4).lu_cache->status, sim::LuCache::kFlushing);
    EXPECT_EQ(deletion(), kLuCacheFlushing);
    set_pairings(0, sim::LuCache::kCaching);
    EXPECT_EQ(deletion(), kAllowed);
}

// A cache without its data drive is of no use, so it must not stay behind. If pairing fails, cache
// 4 is gone but data drive 3 is kept; if drive 3 is never created, the pairing is not even tried
// and 4 is missing as well.
TEST_P(LuCacheCommits, CacheThatCannotBePairedIsDeletedAgain)
{
    BeginWithNewPair();
    controller.Fail(Bmic::kSetCache, {.index = kPairDrive4});
    EXPECT_EQ(Commit(), kLuCache);
    EXPECT_THAT(controller.LogicalDrives(), ElementsAre(Key(0), Key(1), Key(2), Key(3)));

    BeginWithNewPair();
    controller.Fail(Bmic::kSetConfiguration, {.drive = 3});
    EXPECT_EQ(Commit(), kCreatePlaintext | kLabel | kLuCache);
    EXPECT_EQ(controller.Count(Bmic::kSetCache, {.index = kPairDrive4}), 0U);
    EXPECT_THAT(controller.LogicalDrives(), ElementsAre(Key(0), Key(1), Key(2)));
}

INSTANTIATE_TEST_SUITE_P(, Commits, kBothKinds, KindName);
// The cache tests run on the modern controller alone, unlike the other commits.
INSTANTIATE_TEST_SUITE_P(, LuCacheCommits, ::testing::Values(sim::Kind::kModern), KindName);

}  // namespace
