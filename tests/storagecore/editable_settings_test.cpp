// Controller settings: staged, committed and read back.
#include "storagecore/editable_settings.h"

#include "round_trip.h"
#include "storc_cda_main/cached.h"

namespace {

using ::testing::ElementsAre;
using Policy = SA_DRIVE_WRITE_CACHE_POLICY;
using Usage = SA_DRIVE_WRITE_CACHE_USAGE;
using enum SA_BOOT_PRECEDENCE;
using enum SA_BOOT_DEVICE_TYPE;

/// A trio and its live getter, in plain numbers.
struct Setting {
    // The functions differ in their value, answer and getter types. The lambdas keep the pointers
    // and cast at the edges, so one table can hold them all. The cast to Value cuts silently, so a
    // number in the table must fit the type that the setting takes.
    template <class Staged, class Answer, class Value, class Live>
    Setting(const char* title, Staged (*get)(PCDA), Answer (*can)(PCDA, Value), bool (*stage)(PCDA, Value),
            Live (*read)(PCDA))
        : name(title),
          staged([get](PCDA cda) { return static_cast<unsigned>(get(cda)); }),
          check([can](PCDA cda, unsigned value) { return static_cast<int>(can(cda, static_cast<Value>(value))); }),
          change([stage](PCDA cda, unsigned value) { return stage(cda, static_cast<Value>(value)); }),
          live([read](PCDA cda) { return static_cast<unsigned>(read(cda)); })
    {
    }

    const char* name;
    std::function<unsigned(PCDA)> staged;
    std::function<int(PCDA, unsigned)> check;
    std::function<bool(PCDA, unsigned)> change;
    std::function<unsigned(PCDA)> live;
};

// Staging concerns the pending lock, so this picks that part out of the live answer and lets the
// table compare it with the staged value.
SA_SANITIZE_LOCK PendingSanitizeLock(PCDA cda)
{
    return PendingSetting<SA_SANITIZE_LOCK>(SA_GetControllerSanitizeLock(cda));
}

// Pasting X into the names works only where the getter, check and change functions follow the
// pattern. The live getter is a parameter, for a setting that needs a wrapper.
#define SETTING_READ_BY(X, live) \
    Setting(#X, SA_GetEditableController##X, SA_CanChangeEditableController##X, SA_ChangeEditableController##X, live)
#define SETTING(X) SETTING_READ_BY(X, SA_GetController##X)

struct Case {
    Setting setting;
    // What the staged getter returns while there is no editable configuration.
    unsigned unavailable;
    // A valid value that must differ from the simulated controller's, or the change would be
    // refused as unchanged.
    unsigned wanted;
    unsigned invalid;
    // The check's codes
    int out_of_range;
    int unchanged;
    // The answer to the wanted value on a controller without logical drives; 1 means that the
    // setting does not need them.
    int no_logical_drives;
};

// Codes are listed per row because the functions number them differently: unchanged is 5, 6 or 7.
// Invalid values are not just those above a limit: NotifyOnAnyBroadcast takes 3 and refuses 1, and
// ReadCachePercent takes 55 but not 54.
const std::vector<Case> kCases{
    {SETTING(RebuildPriority), 0xFF, 2, 4, 3, 5, 6},
    {SETTING(ExpandPriority), 0xFF, 2, 3, 3, 5, 4},
    {SETTING(SSAPriority), 0xFFFFFFFF, 300, 301, 3, 5, 4},
    {SETTING(PSSCount), 0, 2, 0, 3, 6, 5},
    {SETTING(DPO), 0xFF, 0, 2, 3, 5, 4},
    {SETTING(IRP), 0xFF, 0, 2, 3, 6, 5},
    {SETTING(InconsistencyEventNotification), 0xFF, 1, 2, 3, 6, 5},
    {SETTING(ElevatorSort), 0xFF, 0, 2, 3, 5, 4},
    {SETTING(QueueDepth), 0xFF, 5, 6, 3, 5, 4},
    {SETTING(FLS), 0xFF, 5, 6, 3, 5, 4},
    {SETTING(MNPDelay), 0xFFFF, 1440, 1441, 3, 5, 4},
    {SETTING(NBWC), 0xFF, 1, 2, 4, 6, 5},
    {SETTING(WaitForCacheRoom), 0xFF, 1, 2, 4, 6, 5},
    {SETTING(SurvivalPowerMode), 0xFF, 0, 2, 4, 5, 1},
    {SETTING(WCBT), 0, 1, 66, 3, 6, 5},
    {SETTING(NotifyOnAnyBroadcast), 0, 3, 1, 3, 5, 1},
    {SETTING_READ_BY(SanitizeLock, PendingSanitizeLock), 3, 2, 3, 3, 5, 1},
    {SETTING(ReadCachePercent), 0xFF, 55, 54, 3, 5, 4},
    {SETTING(SAM), 0xFF, 1, 2, 3, 7, 8},
};

class EditableSettings : public RoundTripTest {
protected:
    /// Logical drives 0 and 1, each on two disks of its own; 4 and 5 are free.
    static sim::Controller TwoMirrors()
    {
        sim::Controller built = WithDrives(6);
        sim::AddLogicalDrive(built, sim::Raid::k1, {0, 1});
        sim::AddLogicalDrive(built, sim::Raid::k1, {2, 3});
        return built;
    }

    void CommitAndBeginAgain()
    {
        // A fatal ASSERT returns from this helper alone, which must be void for it; the calling
        // test goes on after a failure.
        ASSERT_EQ(Commit(), 0U);
        ASSERT_TRUE(SA_CreateEditableConfiguration(cda));
    }
};

// A class of their own gives these tests their own parameter list: they run on the modern kind
// only, while EditableSettings runs on both.
class ModernSettings : public EditableSettings {};

TEST_P(ModernSettings, EachReadsBackAndLeavesTheOthersAlone)
{
    for (const Case& row : kCases) {
        SCOPED_TRACE(row.setting.name);
        Begin(TwoMirrors());
        std::map<std::string, unsigned> expected;
        // The live values are taken before the change, and only the row's own is replaced. A write
        // that spills into another setting then shows up under that setting's name.
        for (const Case& any : kCases) expected[any.setting.name] = any.setting.live(cda);
        expected[row.setting.name] = row.wanted;

        ASSERT_TRUE(row.setting.change(cda, row.wanted)) << row.setting.check(cda, row.wanted);
        EXPECT_EQ(row.setting.staged(cda), row.wanted);
        // The check compares with the staged value, not the controller's, so the same request
        // counts as unchanged even before the commit.
        EXPECT_EQ(row.setting.check(cda, row.wanted), row.unchanged);
        EXPECT_EQ(Commit(), 0U);
        for (const Case& any : kCases) EXPECT_EQ(any.setting.live(cda), expected[any.setting.name]) << any.setting.name;
    }
}

TEST_P(ModernSettings, RefusalsHaveTheirOwnCodesAndStageNothing)
{
    for (const Case& row : kCases) {
        SCOPED_TRACE(row.setting.name);
        // Open leaves out the editable configuration. The value is invalid too, so the 2 shows
        // that the missing configuration is reported first.
        Open(TwoMirrors());
        EXPECT_EQ(row.setting.staged(cda), row.unavailable);
        EXPECT_EQ(row.setting.check(cda, row.invalid), 2);

        ASSERT_TRUE(SA_CreateEditableConfiguration(cda));
        EXPECT_EQ(row.setting.check(cda, row.invalid), row.out_of_range);
        EXPECT_FALSE(row.setting.change(cda, row.invalid));
        // A refused change must leave no trace, or there would be something to commit here.
        EXPECT_EQ(SA_CanCommitEditableConfiguration(cda), SA_CAN_COMMIT::kNothingToCommit);

        Begin(WithDrives(2));
        EXPECT_EQ(row.setting.check(cda, row.wanted), row.no_logical_drives);
    }
}

TEST_P(ModernSettings, ParametersLieAtTheirOffsets)
{
    Begin(TwoMirrors());
    for (const Case& row : kCases) ASSERT_TRUE(row.setting.change(cda, row.wanted)) << row.setting.name;
    ASSERT_TRUE(SA_ChangeEditableControllerDriveWriteCachePolicy(cda, kAllDriveTypes, Usage::kAll, Policy::kDisabled));
    ASSERT_EQ(Commit(), 0U);

    const auto writes = controller.Commands(Bmic::kSetControllerParameters);
    ASSERT_EQ(writes.size(), 1U) << "the second pass finds nothing left to change";
    const std::map<std::size_t, int> expected{{5, 0x1C},   {6, 32},     {7, 0},      {10, 0},  {14, 76},
                                              {15, 118},   {125, 0x80}, {201, 0x40}, {204, 5}, {224, 1},
                                              {279, 0x20}, {280, 0x2A}, {285, 0x2A}};
    // The at call throws on a payload that is too short, so a missing byte fails the test instead
    // of being read past the end.
    for (const auto& [offset, value] : expected) EXPECT_EQ(writes[0].payload.at(offset), value) << "byte " << offset;

    // 55 % of 2,048 units, and no flag but that for waiting; then the map in which drives 0 and 1 use the cache.
    const sim::Bytes cache = controller.Commands(Bmic::kSetCache).at(0).payload;
    // The sizes lie low byte first: 0x0466 is 1,126, which is 55 % of 2,048 rounded down, and
    // 0x039A is the remaining 922.
    EXPECT_THAT(sim::Bytes(cache.begin(), cache.begin() + 9), ElementsAre(0, 0, 0, 0, 0x66, 0x04, 0x9A, 0x03, 0));
    EXPECT_EQ(cache.at(15), 0x04);
    // A set bit keeps a drive out of the cache: 0xFC has only bits 0 and 1 clear.
    EXPECT_THAT(sim::Bytes(cache.begin() + 304, cache.begin() + 306), ElementsAre(0xFC, 0xFF));
}

TEST_P(EditableSettings, PercentagesAreRoundedToPriorities)
{
    struct Row {
        std::uint8_t asked, rapid_rebuild, plain_rebuild, expand;
        std::uint32_t scan_priority;
    };
    Begin(TwoMirrors());
    // There is no Begin between the rows, so each starts from what the one before has staged.
    // Expand shows the rounding down: 50 gives 0, while 55 and 65 give 55.
    for (const Row row :
         {Row{0, 54, 0, 0, 0}, Row{2, 54, 54, 0, 296}, Row{50, 54, 54, 0, 151}, Row{55, 54, 54, 55, 135},
          Row{56, 61, 54, 55, 132}, Row{65, 64, 54, 55, 105}, Row{100, 100, 100, 100, 1}}) {
        SCOPED_TRACE(int{row.asked});
        // The results of these two are left unchecked because a row can round to what is already
        // staged, as 50 does after 2 for Expand. The scan priority differs from row to row, so
        // kStaged is due each time.
        SA_ChangeEditableControllerRebuildPercent(cda, row.asked);
        SA_ChangeEditableControllerExpandPercent(cda, row.asked);
        EXPECT_EQ(SA_ChangeEditableControllerSSAPercent(cda, row.asked), SA_CHANGE_PERCENT_RESULT::kStaged);
        // The modern kind has steps between 54 and 100: 56 gives 61 and 65 gives 64, where the
        // other kind stays at 54.
        EXPECT_EQ(SA_GetEditableControllerRebuildRatePercent(cda), IsModern() ? row.rapid_rebuild : row.plain_rebuild);
        EXPECT_EQ(SA_GetEditableControllerExpandPercent(cda), row.expand);
        EXPECT_EQ(SA_GetEditableControllerSSAPriority(cda), row.scan_priority);
    }
    // The last row left 100 staged, so asking for it again is no change.
    EXPECT_EQ(ToUnderlying(SA_CanChangeEditableControllerRebuildPercent(cda, 100)), 4);
    EXPECT_EQ(ToUnderlying(SA_CanChangeEditableControllerExpandPercent(cda, 101)), 2);
    EXPECT_EQ(ToUnderlying(SA_CanChangeEditableControllerSSAPercent(cda, 1)), 3);
    EXPECT_EQ(ToUnderlying(SA_ChangeEditableControllerRebuildPercent(cda, 101)), 1);
}

TEST_P(EditableSettings, DriveWriteCachesChangeForAllDriveTypesAtOnce)
{
    using enum SA_CAN_CHANGE_DRIVE_WRITE_CACHE;
    Begin(TwoMirrors());
    EXPECT_EQ(SA_CanChangeEditableControllerDriveWriteCachePolicy(cda, 0, Usage::kConfigured, Policy::kEnabled),
              kNotAllDriveTypes);
    EXPECT_EQ(SA_CanChangeEditableControllerDriveWriteCacheMode(cda, Policy{4}), kInvalidPolicy);
    // Only the modern kind takes a policy for kHba; the other refuses it and still reads the
    // default after the commit.
    EXPECT_EQ(SA_ChangeEditableControllerDriveWriteCachePolicy(cda, kAllDriveTypes, Usage::kHba, Policy::kDisabled),
              IsModern());
    ASSERT_TRUE(SA_ChangeEditableControllerDriveWriteCacheMode(cda, Policy::kEnabled));
    EXPECT_EQ(SA_GetEditableControllerDriveWriteCachePolicy(cda, 3, Usage::kConfigured), Policy::kEnabled);
    ASSERT_EQ(Commit(), 0U);

    EXPECT_EQ(SA_GetControllerDriveWriteCache(cda), Policy::kEnabled);
    EXPECT_EQ(SA_GetControllerDriveWriteCachePolicy(cda, 3, Usage::kUnconfigured), Policy::kDefault);
    EXPECT_EQ(SA_GetControllerDriveWriteCachePolicy(cda, 3, Usage::kHba),
              IsModern() ? Policy::kDisabled : Policy::kDefault);
}

TEST_P(EditableSettings, CacheHoldsOnlyTheWritesThatItCanProtect)
{
    using enum SA_CAN_CHANGE_READ_CACHE_PERCENT;
    sim::Controller built = TwoMirrors();
    auto& cache = built.settings.cache;
    cache.set(wire::CACHE_CONFIG_STATUS::non_battery_backed_size, cache.get(wire::CACHE_CONFIG_STATUS::total_size) / 3);
    Begin(built);
    // The high byte is the upper limit and the low byte the lower: 0x6400 is 0 to 100 percent, and
    // 0x6423 further down is 35 to 100.
    EXPECT_EQ(SA_GetEditableControllerReadCachePercentLimits(cda), 0x6400U);
    EXPECT_EQ(SA_CanChangeEditableControllerNBWC(cda, SA_SWITCH::kOn), SA_CAN_CHANGE_NBWC::kReadPercentOutsideLimits);

    // The order matters. A third of the cache has no battery backing, and 33.3 % rounded up to a
    // step of five makes 35 % the least that must go to reads once the switch is on.
    ASSERT_TRUE(SA_ChangeEditableControllerReadCachePercent(cda, 35));
    ASSERT_TRUE(SA_ChangeEditableControllerNBWC(cda, SA_SWITCH::kOn));
    EXPECT_EQ(SA_GetEditableControllerReadCachePercentLimits(cda), 0x6423U);
    EXPECT_EQ(SA_CanChangeEditableControllerReadCachePercent(cda, 30), kOutsideLimits);

    // The battery disappears after 35 % was staged. Without backup power 55 % is refused and 100 %
    // allowed, and the commit ends with 100 live, not 35.
    controller.Edit([](sim::Controller& state) { state.battery = sim::Battery::kNone; });
    Rescan();
    EXPECT_EQ(SA_CanChangeEditableControllerReadCachePercent(cda, 55), kNoBackupPower);
    EXPECT_EQ(SA_CanChangeEditableControllerReadCachePercent(cda, 100), kAllowed);
    ASSERT_EQ(Commit(), 0U);
    EXPECT_EQ(SA_GetControllerReadCachePercent(cda), 100);
}

TEST_P(EditableSettings, PredictiveSparesAreRefusedForANewArrayOnAFailingDisk)
{
    Begin(TwoMirrors());
    StageArray({4, 5});
    // Disk 5 trips after it was staged, so the check has to go by the state after the rescan, not
    // by that at staging.
    controller.Do(sim::TripSmart, 5);
    Rescan();
    EXPECT_EQ(SA_CanChangeEditableControllerSAM(cda, SA_SPARE_ACTIVATION_MODE::kPredictive),
              SA_CAN_CHANGE_SAM::kDrivePredictsFailure);
}

TEST_P(EditableSettings, BootVolumesAreSetAndClearedOneByOne)
{
    using enum SA_CAN_CHANGE_BOOT_VOLUME;
    Begin(TwoMirrors());
    EXPECT_EQ(SA_CanClearEditableControllerBootVolume(cda, kBoth), SA_CAN_CLEAR_BOOT_VOLUME::kNothingToClear);
    // Logical drive 2 does not exist yet, disk 0 already belongs to a logical drive, and 999 lies
    // beyond the six disks.
    EXPECT_EQ(SA_CanChangeEditableControllerBootVolume(cda, kPrimary, kLogicalDrive, 2), kLogicalDriveUnfit);
    EXPECT_EQ(SA_CanChangeEditableControllerBootVolume(cda, kPrimary, kPhysicalDrive, 0), kPhysicalDriveUnfit);
    EXPECT_EQ(SA_CanChangeEditableControllerBootVolume(cda, kPrimary, kPhysicalDrive, 999), kPhysicalDriveUnfit);

    const std::uint16_t created = StageLogicalDrive(StageArray({4, 5}), Level::kRaid1);
    ASSERT_TRUE(SA_ChangeEditableControllerBootVolume(cda, kBoth, kLogicalDrive, 1));
    // This replaces the primary that kBoth had set and leaves the secondary at drive 1, so asking
    // for that again is unchanged.
    ASSERT_TRUE(SA_ChangeEditableControllerBootVolume(cda, kPrimary, kLogicalDrive, created));
    EXPECT_EQ(SA_CanChangeEditableControllerBootVolume(cda, kSecondary, kLogicalDrive, 1), kUnchanged);
    CommitAndBeginAgain();
    EXPECT_EQ(SA_GetEditableControllerBootVolume(cda, kPrimary, kLogicalDrive), created);

    ASSERT_TRUE(SA_ClearEditableControllerBootVolume(cda, kPrimary));
    ASSERT_EQ(Commit(), 0U);
    EXPECT_EQ(SA_GetControllerBootVolumeNumber(cda, kPrimary, kLogicalDrive), kInvalidNumber);
    EXPECT_EQ(SA_GetControllerBootVolumeNumber(cda, kSecondary, kLogicalDrive), 1);
}

TEST_P(ModernSettings, BootDiskIsForgottenOnlyWhenItIsTakenIntoUse)
{
    using Parameters = wire::CONTROLLER_PARAMETERS;
    // Disk 6 is an HBA drive: the controller boots from it, but it could not be staged as a boot volume.
    sim::Controller built = TwoMirrors();
    built.connectors[0].mode = sim::Mode::kMixed;
    built.connectors[1].mode = sim::Mode::kHba;
    sim::AddDevice(built, 6, sim::Hdd()).paths = {{.connector = 1, .box = 0}};
    for (const std::uint16_t disk : sim::Numbers{4, 6}) {
        SCOPED_TRACE(disk);
        Open(built);
        wire::IDENTIFY_PHYSICAL_DRIVE identify;
        ASSERT_TRUE(SA_GetIdentifyPhysicalDriveBuffer(cda, disk, &identify));
        // The boot disk is set on the controller itself, after its ID was read and before the
        // editable configuration is created, which must then start from it.
        controller.Edit([&](sim::Controller& state) {
            state.settings.parameters.set(Parameters::primary_boot_lun,
                                          identify.get(wire::IDENTIFY_PHYSICAL_DRIVE::bDeviceUniqueID));
        });
        ASSERT_TRUE(SA_CreateEditableConfiguration(cda));
        ASSERT_EQ(SA_GetEditableControllerBootVolume(cda, kPrimary, kPhysicalDrive), disk);

        // Disk 4 goes into the new array and so stops being a disk to boot from; disk 6 stays out
        // of it.
        StageLogicalDrive(StageArray({4, 5}), Level::kRaid1);
        ASSERT_EQ(Commit(), 0U);
        // One comparison serves both disks: an ID of zeros is expected for 4 and must not appear
        // for 6.
        EXPECT_EQ(Text(SA_GetControllerBootVolumeID, kPrimary) == std::string(32, '0'), disk == 4);
    }
}

INSTANTIATE_TEST_SUITE_P(, EditableSettings, kBothKinds, KindName);
INSTANTIATE_TEST_SUITE_P(, ModernSettings, ::testing::Values(sim::Kind::kModern), KindName);

}  // namespace
