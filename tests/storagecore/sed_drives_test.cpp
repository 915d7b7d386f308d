/*
 * Checks what may be done with self-encrypting drives on a simulated controller, by the numeric
 * answers and by the exact bytes sent. Most single-drive operations go through a selection: fetch
 * it, ask whether a drive fits, add the drive, then let an Update call send the selection as one
 * command. PSID reverts and the import of all foreign drives or of one array need no selection,
 * and arrays are encrypted through the editable configuration when it is committed. TakeWrites
 * clears the command log it reads, so a comparison covers what was sent since the log was last
 * cleared.
 */
#include <array>

#include "sed_fixture.h"
#include "storagecore/editable_array.h"
#include "storagecore/editable_configuration.h"
#include "storagecore/editable_logical_drive.h"
#include "storagecore/editable_logical_drive_settings.h"

namespace {

class SedDrives : public SedTest {
protected:
    // Runs before the base destructor, which scans the debug log for credentials, so lines logged
    // while the selections are destroyed are scanned too.
    ~SedDrives() override { DropSelections(); }

    /// The answers for the three selections.
    std::array<int, 3> Fetch()
    {
        DropSelections();
        // A braced list is evaluated left to right, so the calls run in the order ownership,
        // import, revert, and a row such as {1, 1, 2} reads the same way.
        return {Code(SA_GetPhysicalDriveSEDEncryptionTakeOwnershipForUpdate(cda, &to_own)),
                Code(SA_GetPhysicalDriveSEDEncryptionImportForUpdate(cda, &to_import)),
                Code(SA_GetPhysicalDriveSEDEncryptionRevertForUpdate(cda, &to_revert))};
    }

    void DropSelections()
    {
        // The member is null before the old pointer is destroyed, so a second drop hands over null
        // and not a pointer that is already freed.
        SA_DestroyPhysicalDriveSEDEncryptionTakeOwnershipForUpdate(std::exchange(to_own, nullptr));
        SA_DestroyPhysicalDriveSEDEncryptionImportForUpdate(std::exchange(to_import, nullptr));
        SA_DestroyPhysicalDriveSEDEncryptionRevertForUpdate(std::exchange(to_revert, nullptr));
    }

    // Opens the controller and requires all three selections; 0 is success for the three Get
    // calls. Returns void because ASSERT_EQ cannot be used in a function that returns a value.
    void Select(const Edit& edit = {})
    {
        Begin(edit);
        ASSERT_EQ(Fetch(), (std::array{0, 0, 0}));
    }

    SA_SED_OWNERSHIP_SELECTION* to_own = nullptr;
    SA_SED_IMPORT_SELECTION* to_import = nullptr;
    SA_SED_REVERT_SELECTION* to_revert = nullptr;
};

TEST_F(SedDrives, SelectionsNeedAnOpenController)
{
    // Both questions leave the credential out, as null with size 0, so the answers are about the
    // state of the controller and its drives.
    const auto can_import_all = [this] { return Code(SA_CanImportControllerForeignSED(cda, nullptr, 0, nullptr, 0)); };
    const auto can_revert = [this] { return Code(SA_CanRevertPhysicalDriveSEDEncryptionPSID(cda, 6, nullptr, 0)); };
    // With management off the selections are refused with 3, yet drive 6 may still be reverted by
    // its PSID. Status 0x40 refuses the selections and the PSID but, unlike 0x01 and 0x02, still
    // lets all foreign drives be imported.
    const struct {
        Edit edit;
        std::uint8_t status;
        std::array<int, 3> selections;
        int import_all, psid;
    } cases[] = {
        {Unsupported, 0, {1, 1, 2}, 1, 1}, {Off, 0, {3, 3, 3}, 2, 0},   {{}, 0x01, {4, 5, 4}, 7, 7},
        {{}, 0x02, {4, 5, 4}, 4, 7},       {{}, 0x40, {4, 5, 4}, 0, 7},
    };
    for (const auto& row : cases) {
        Begin(row.edit);
        // Has to follow Begin, which opens a fresh controller, and to precede the questions,
        // because its rescan is what shows the library the new status.
        ReportStatus(row.status);
        EXPECT_EQ(Fetch(), row.selections);
        EXPECT_EQ(can_import_all(), row.import_all);
        EXPECT_EQ(can_revert(), row.psid);
    }
}

TEST_F(SedDrives, EachKindOfDriveGetsItsAnswers)
{
    Select([](sim::Controller& built) {
        sim::AddLogicalDrive(built, sim::Raid::k0, {5});
        built.devices[1].sed_flags |= 0x100;
        built.devices[2].failure = sim::Failure::kTimeout;
        built.devices[3].luns = 2;
        sim::AddDevice(built, 8, sim::Hdd()).sed_flags = 1;
        sim::AddLogicalDrive(built, sim::Raid::k0, {300});
    });
    // Each function numbers its reasons on its own. Drive 5 is the controller's own and holds a
    // logical drive: that gives 9 for ownership, 6 for revert and 5 for the PSID, while its import
    // answer 5 is the one drive 0 gets too. Nothing was added at 9 or 384, so they share one set
    // of answers.
    const struct {
        std::uint16_t drive;
        int own, import, revert, psid;
    } cases[] = {
        {0, 0, 5, 3, 0}, {1, 4, 5, 3, 0}, {2, 8, 5, 8, 3}, {3, 11, 5, 3, 9}, {4, 5, 5, 0, 0},   {5, 9, 5, 6, 5},
        {6, 5, 0, 9, 0}, {7, 2, 3, 2, 4}, {8, 5, 5, 4, 0}, {9, 7, 2, 7, 2},  {300, 9, 7, 9, 5}, {384, 7, 2, 7, 2},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.drive);
        EXPECT_EQ(Code(SA_CanPhysicalDriveSEDEncryptionTakeOwnership(to_own, row.drive)), row.own);
        EXPECT_EQ(Code(SA_CanPhysicalDriveSEDEncryptionImport(to_import, row.drive)), row.import);
        EXPECT_EQ(Code(SA_CanPhysicalDriveSEDEncryptionRevert(to_revert, row.drive)), row.revert);
        EXPECT_EQ(Code(SA_CanRevertPhysicalDriveSEDEncryptionPSID(cda, row.drive, SIZED(kPsid))), row.psid);
    }
}

TEST_F(SedDrives, DrivesAreTakenOverAndReverted)
{
    Select();
    // Nothing is selected yet, which is 2. Adding a drive here answers 1 for success and 2 for the
    // unfit drive 7; the revert calls below use 0 for success and 1 for refusal.
    EXPECT_EQ(Code(SA_UpdatePhysicalDriveSEDEncryptionTakeOwnershipInfo(to_own)), 2);
    EXPECT_EQ(Code(SA_DoPhysicalDriveSEDEncryptionTakeOwnership(to_own, 0)), 1);
    EXPECT_EQ(Code(SA_DoPhysicalDriveSEDEncryptionTakeOwnership(to_own, 3)), 1);
    EXPECT_EQ(Code(SA_DoPhysicalDriveSEDEncryptionTakeOwnership(to_own, 7)), 2);
    EXPECT_EQ(Code(SA_CanPhysicalDriveSEDEncryptionTakeOwnership(to_own, 3)), 6);
    EXPECT_EQ(Code(SA_UpdatePhysicalDriveSEDEncryptionTakeOwnershipInfo(to_own)), 0);
    EXPECT_EQ(FlagsOf(3), kOwn);

    // This selection was fetched while drive 3 was in its factory state, which a revert refuses.
    // It takes the drive now, so fitness is judged by the present state and not by that at the
    // fetch.
    EXPECT_EQ(Code(SA_DoPhysicalDriveSEDEncryptionRevert(to_revert, 3)), 0);
    EXPECT_EQ(Code(SA_DoPhysicalDriveSEDEncryptionRevert(to_revert, 6)), 1);
    EXPECT_EQ(Code(SA_CanPhysicalDriveSEDEncryptionRevert(to_revert, 3)), 5);
    EXPECT_EQ(Code(SA_UpdatePhysicalDriveSEDEncryptionRevertInfo(to_revert)), 0);
    // The data is one bit per drive: drives 0 and 3 give 0x01 + 0x08 = 0x09 for the takeover, and
    // drive 3 alone gives 0x08 for the revert. Drive 7 was refused and has no bit.
    EXPECT_EQ(TakeWrites(), (Writes{Command(8, 128, {{0, "\x09"}}), Command(6, 128, {{0, "\x08"}})}));
    EXPECT_EQ(FlagsOf(3), kFactory);
    EXPECT_EQ(FlagsOf(0), kOwn);

    // What the controller refuses, it may have changed: the drives are read again.
    ASSERT_EQ(Fetch(), (std::array{0, 0, 0}));
    ASSERT_EQ(Code(SA_DoPhysicalDriveSEDEncryptionRevert(to_revert, 0)), 0);
    // Changes the drive behind the library's back, so the staged revert is still sent and it is
    // the controller that refuses it.
    controller.Edit([](sim::Controller& state) { state.devices[0].sed_flags = 0; });
    EXPECT_EQ(Code(SA_UpdatePhysicalDriveSEDEncryptionRevertInfo(to_revert)), 3);
    EXPECT_EQ(TakeWrites().size(), 1U);
    EXPECT_EQ(SA_GetPhysicalDriveEncryptionInfo(cda, 0), 0U);
}

TEST_F(SedDrives, SelectionIsSentOnlyWhileEachDriveIsStillFit)
{
    Select();
    // Each pair has a drive that stays fit, 0 and 4, and one that will not, 1 and 5.
    for (const std::uint16_t drive : std::to_array<std::uint16_t>({0, 1}))
        ASSERT_EQ(Code(SA_DoPhysicalDriveSEDEncryptionTakeOwnership(to_own, drive)), 1);
    for (const std::uint16_t drive : std::to_array<std::uint16_t>({4, 5}))
        ASSERT_EQ(Code(SA_DoPhysicalDriveSEDEncryptionRevert(to_revert, drive)), 0);
    ASSERT_EQ(Code(SA_DoPhysicalDriveSEDEncryptionImport(to_import, 300)), 1);

    // Meanwhile drives 1 and 5 come to hold a logical drive, and every foreign drive is imported.
    ASSERT_TRUE(SA_CreateEditableConfiguration(cda));
    const std::uint16_t array = SA_CreateEditableArray(cda);
    const std::uint16_t disks[] = {1, 5};
    ASSERT_TRUE(SA_AddEditableArrayDataDrives(cda, array, disks, 2, SA_PARITY_GROUP_MODE::kEither));
    const std::uint16_t ld = SA_CreateEditableLogicalDrive(cda);
    ASSERT_TRUE(SA_SetEditableLogicalDriveArray(cda, ld, array));
    ASSERT_TRUE(SA_SetEditableLogicalDriveRAIDLevel(cda, ld, SA_RAID_LEVEL{2}, 0, true));
    ASSERT_TRUE(SA_LockEditableLogicalDrive(cda, ld));
    ASSERT_EQ(Code(SA_CommitEditableConfiguration(cda)), 1);
    ASSERT_EQ(Code(SA_DoImportControllerForeignSED(cda, SIZED(kForeignKey), nullptr, 0)), 1);
    // Discards the import's own write, so that the empty list below speaks for the three updates
    // alone.
    TakeWrites();

    // Drives 0 and 4 are still fit, but one unfit drive holds back its whole selection. A refusal
    // by the controller is also answered with 3, so it is the empty list of writes that tells the
    // two apart.
    EXPECT_EQ(Code(SA_UpdatePhysicalDriveSEDEncryptionTakeOwnershipInfo(to_own)), 3);
    EXPECT_EQ(Code(SA_UpdatePhysicalDriveSEDEncryptionRevertInfo(to_revert)), 3);
    EXPECT_EQ(Code(SA_UpdatePhysicalDriveSEDEncryptionImportInfo(to_import, SIZED(kForeignKey), nullptr, 0)), 5);
    EXPECT_EQ(TakeWrites(), Writes{});
    EXPECT_EQ(FlagsOf(1), kFactory);
    EXPECT_EQ(FlagsOf(5), kOwn);
}

TEST_F(SedDrives, OnlyItsOwnPsidRevertsAForeignDrive)
{
    Begin();
    EXPECT_EQ(Code(SA_DoRevertPhysicalDriveSEDEncryptionPSID(cda, 300, nullptr, 0)), 1);
    EXPECT_EQ(Code(SA_CanRevertPhysicalDriveSEDEncryptionPSID(cda, 300, kPsid, 0)), 6);
    // 31 characters are one short of the PSID. They pass the library's own check, which accepts
    // shorter texts, and are refused by the controller; this is the single write counted below.
    EXPECT_EQ(Code(SA_DoRevertPhysicalDriveSEDEncryptionPSID(cda, 300, kPsid, 31)), 1);
    EXPECT_EQ(FlagsOf(300), kForeign);
    EXPECT_EQ(TakeWrites().size(), 1U);

    EXPECT_EQ(Code(SA_DoRevertPhysicalDriveSEDEncryptionPSID(cda, 300, SIZED(kPsid))), 0);
    // Drive 300 is 0x012C, stored low byte first as 2C 01. The 32 characters of the PSID start at
    // offset 4 and fill the 36 bytes to the end, without a terminator.
    EXPECT_EQ(TakeWrites(), Writes{Command(7, 36, {{0, "\x2C\x01"}, {4, kPsid}})});
    EXPECT_EQ(SA_GetPhysicalDriveEncryptionInfo(cda, 300), 0x121U);
}

TEST_F(SedDrives, DisksOfALogicalDriveThatCannotBeReadAreNotReverted)
{
    Select([](sim::Controller& built) {
        sim::AddLogicalDrive(built, sim::Raid::k1, {4, 5}).sed_flags = 1;
        // Gives drive 5 the very PSID used below, so that the refusal cannot come from a mismatch.
        built.devices[5].psid = kPsid;
    });
    // The rescan makes the library meet this failure. Drive 4 must still get 6, the answer for a
    // drive that holds a logical drive, and not pass as unused.
    controller.Fail(sim::Bmic::kSenseConfiguration, {.drive = 0});
    Rescan();
    EXPECT_EQ(Code(SA_CanPhysicalDriveSEDEncryptionRevert(to_revert, 4)), 6);
    EXPECT_EQ(Code(SA_DoRevertPhysicalDriveSEDEncryptionPSID(cda, 5, SIZED(kPsid))), 1);
    EXPECT_EQ(TakeWrites(), Writes{});
    // An import destroys nothing, and may be what makes the logical drive readable.
    EXPECT_EQ(Code(SA_CanPhysicalDriveSEDEncryptionImport(to_import, 6)), 0);
}

TEST_F(SedDrives, SelectedDrivesAreImportedWithEitherKey)
{
    Select();
    const auto send = [this](auto... keys) {
        return Code(SA_UpdatePhysicalDriveSEDEncryptionImportInfo(to_import, keys...));
    };
    // The keys are checked before the selection: 3 faults the first and 4 the second, although
    // nothing is selected. Null with size 0 means no second key, while null with size 9 is
    // malformed.
    EXPECT_EQ(send(nullptr, 0U, nullptr, 0U), 3);
    EXPECT_EQ(send(SIZED(kWrong), nullptr, 9U), 4);
    EXPECT_EQ(send(SIZED(kWrong), nullptr, 0U), 2);
    EXPECT_EQ(Code(SA_DoPhysicalDriveSEDEncryptionImport(to_import, 300)), 1);
    EXPECT_EQ(Code(SA_CanPhysicalDriveSEDEncryptionImport(to_import, 300)), 6);
    EXPECT_EQ(send(SIZED("short"), nullptr, 0U), 3);
    EXPECT_EQ(send(SIZED(kWrong), SIZED("short")), 4);
    // The one send so far that reaches the controller. Its refusal leaves drive 300 selected, so
    // the next send succeeds without selecting it again.
    EXPECT_EQ(send(SIZED(kWrong), nullptr, 0U), 5);
    EXPECT_EQ(FlagsOf(300), kForeign);
    EXPECT_EQ(TakeWrites().size(), 1U);

    EXPECT_EQ(send(SIZED(kNewKey), SIZED(kForeignKey)), 0);
    // Drive 300 is bit 4 of byte 37, as 37 x 8 + 4 = 300, hence 0x10. The keys follow the 128
    // bytes of drive bits with 32 bytes each. The matching key is the second one here.
    EXPECT_EQ(TakeWrites(), Writes{Command(10, 194, {{37, "\x10"}, {128, kNewKey}, {160, kForeignKey}})});
    EXPECT_EQ(All(SA_EnumerateControllerForeignSED), sim::Numbers{6});
}

TEST_F(SedDrives, AllForeignDrivesAreImportedAtOnce)
{
    Begin();
    // A second key cannot stand in for a missing first one, and with a pointer that is not null,
    // size 0 is an error.
    EXPECT_EQ(Code(SA_CanImportControllerForeignSED(cda, nullptr, 0, SIZED(kForeignKey))), 5);
    EXPECT_EQ(Code(SA_CanImportControllerForeignSED(cda, SIZED(kForeignKey), kKey, 0)), 6);
    EXPECT_EQ(Code(SA_DoImportControllerForeignSED(cda, nullptr, 0, nullptr, 0)), 2);
    EXPECT_EQ(Code(SA_DoImportControllerForeignSED(cda, SIZED(kForeignKey), nullptr, 0)), 1);
    // The library fills in the foreign drives itself: drive 6 is 0x40 in byte 0, and drive 300 is
    // 0x10 in byte 37.
    EXPECT_EQ(TakeWrites(), Writes{Command(10, 194, {{0, "\x40"}, {37, "\x10"}, {128, kForeignKey}})});
    EXPECT_EQ(Code(SA_CanImportControllerForeignSED(cda, nullptr, 0, nullptr, 0)), 3);
    // With no foreign drive left, the import selection itself is refused, while the other two are
    // still given.
    EXPECT_EQ(Fetch(), (std::array{0, 4, 0}));
}

TEST_F(SedDrives, ForeignArrayIsImportedWithoutItsFailedDrive)
{
    Begin([](sim::Controller& built) {
        for (const std::uint16_t drive : sim::Numbers{0, 1, 2}) MakeForeign(built.devices[drive]);
        sim::AddLogicalDrive(built, sim::Raid::k5, {0, 1, 2}).sed_flags = 1;
        sim::AddLogicalDrive(built, sim::Raid::k0, {7});
        sim::FailDrive(built, 1);
    });
    EXPECT_EQ(Code(SA_CanImportForeignSEDArray(cda, 1, nullptr, 0, nullptr, 0)), 2);
    EXPECT_EQ(Code(SA_CanImportForeignSEDArray(cda, 0, SIZED("short"), nullptr, 0)), 4);
    EXPECT_EQ(Code(SA_CanImportForeignSEDArray(cda, 0, SIZED(kKey), SIZED("short"))), 5);
    // This call answers true for failure and false for success. The missing key is turned down
    // before anything is sent; the wrong key accounts for the one write.
    EXPECT_TRUE(SA_DoImportForeignSEDArray(cda, 0, nullptr, 0, nullptr, 0));
    EXPECT_TRUE(SA_DoImportForeignSEDArray(cda, 0, SIZED(kWrong), nullptr, 0));
    EXPECT_EQ(TakeWrites().size(), 1U);

    EXPECT_FALSE(SA_DoImportForeignSEDArray(cda, 0, SIZED(kForeignKey), nullptr, 0));
    // Drives 0 and 2 make 0x01 + 0x04 = 0x05. With the failed drive 1 it would be 0x07.
    EXPECT_EQ(TakeWrites(), Writes{Command(10, 194, {{0, "\x05"}, {128, kForeignKey}})});
    EXPECT_EQ(FlagsOf(2), kOwn);
}

class SedArrays : public SedTest {
protected:
    void Stage(const Edit& edit)
    {
        Begin(edit);
        ASSERT_TRUE(SA_CreateEditableConfiguration(cda));
    }

    /// Array 0 has the logical drives 0 and 2, array 1 has drive 1.
    static void WithArrays(sim::Controller& built)
    {
        // Logical drives are numbered in the order they are added, so the third call makes number
        // 2, on the disks of number 0. Each array pairs a disk in its factory state with one of
        // the controller's own.
        sim::AddLogicalDrive(built, sim::Raid::k1, {0, 4}, 816'000);
        sim::AddLogicalDrive(built, sim::Raid::k1, {1, 5}, 816'000);
        sim::AddLogicalDrive(built, sim::Raid::k1, {0, 4}, 816'000);
    }

    bool IsEncrypted(std::uint16_t ld) const { return (SA_GetLogicalDriveEncryptionInfo(cda, ld) & 0x10000) != 0; }
};

TEST_F(SedArrays, CommitEncryptsExistingDrivesByCommandAndNewOnesByTheirRecord)
{
    Stage(WithArrays);
    EXPECT_EQ(Code(SA_DoEnableEditableArraySEDEncryption(cda, 0)), 0);
    EXPECT_EQ(Code(SA_CanEnableEditableArraySEDEncryption(cda, 0)), 7);
    const std::uint16_t added = SA_CreateEditableLogicalDrive(cda);
    ASSERT_TRUE(SA_SetEditableLogicalDriveArray(cda, added, 0));
    ASSERT_TRUE(SA_SetEditableLogicalDriveRAIDLevel(cda, added, SA_RAID_LEVEL{2}, 0, true));
    ASSERT_TRUE(SA_LockEditableLogicalDrive(cda, added));

    EXPECT_EQ(Code(SA_CommitEditableConfiguration(cda)), 1);
    // Has to be read before TakeWrites, which clears the command log.
    EXPECT_EQ(controller.Commands(sim::Bmic::kSetConfiguration).at(0).payload.at(57), 0x10);
    // One bit per logical drive: 0 and 2 make 0x05. The added one is left out, since its own
    // configuration record asks for encryption.
    EXPECT_EQ(TakeWrites(), Writes{Command(9, 8, {{0, "\x05"}})});
    EXPECT_TRUE(IsEncrypted(0) && IsEncrypted(2) && IsEncrypted(added));
    EXPECT_FALSE(IsEncrypted(1));
    EXPECT_EQ(FlagsOf(0), kOwn);
}

TEST_F(SedArrays, CommitReportsEncryptionThatFailed)
{
    Stage(WithArrays);
    ASSERT_EQ(Code(SA_DoEnableEditableArraySEDEncryption(cda, 1)), 0);
    controller.Fail(sim::Bmic::kManagedSed, {.index = 9});
    EXPECT_EQ(Code(SA_CommitEditableConfiguration(cda)), 3);
    EXPECT_EQ(SA_GetEditableConfigurationCommitErrors(cda), 0x200000U);
}

TEST_F(SedArrays, UnfitArrayIsRefusedWithAReason)
{
    // The returned edits run after these helpers have returned, so they hold copies of the
    // parameters; [=] copies the list behind the reference too.
    const auto with_flags = [](std::uint32_t flags) {
        return [flags](sim::Controller& built) { built.devices[4].sed_flags = flags; };
    };
    const auto with_spare = [](std::uint16_t spare, const sim::Numbers& logical_drives) {
        return [=](sim::Controller& built) {
            for (const std::uint16_t ld : logical_drives) built.logical_drives[ld].spares = {spare};
        };
    };
    const auto with_lu_cache = [](sim::Controller& built) {
        built.logical_drives[0].lu_cache = sim::LuCache{.partner = 1};
        built.logical_drives[1].lu_cache = sim::LuCache{.partner = 0};
        built.logical_drives[1].is_lu_cache = true;
    };
    // Spare 2 is accepted while the logical drives that share it, 0 and 2, lie in the array asked
    // about; sharing it with number 1 of the other array gives 11. The cache pair also links the
    // two arrays.
    const std::pair<Edit, int> cases[] = {
        {with_spare(2, {0, 2}), 0},
        {Unsupported, 4},
        {Off, 5},
        {with_flags(0), 8},
        {with_flags(0x4801), 9},
        {with_flags(0x2001), 10},
        {with_flags(kOwn | 0x20), 10},
        {with_spare(2, {0, 1, 2}), 11},
        {with_lu_cache, 12},
        {[](sim::Controller& built) { sim::FailDrive(built, 0); }, 13},
    };
    for (const auto& row : cases) {
        // WithArrays goes first because some rows index the logical drives it adds. Begin has
        // already turned management on by then, so the Off row can undo it.
        Stage([&row](sim::Controller& built) {
            WithArrays(built);
            row.first(built);
        });
        EXPECT_EQ(Code(SA_CanEnableEditableArraySEDEncryption(cda, 0)), row.second);
        // The call that acts answers 1 for each of these refusals, so the reason has to come from
        // the Can call.
        EXPECT_EQ(Code(SA_DoEnableEditableArraySEDEncryption(cda, 0)), row.second == 0 ? 0 : 1);
    }
    EXPECT_EQ(Code(SA_CanEnableEditableArraySEDEncryption(cda, 2)), 2);
    SA_DestroyEditableConfiguration(cda);
    EXPECT_EQ(Code(SA_CanEnableEditableArraySEDEncryption(cda, 0)), 1);
}

}  // namespace
