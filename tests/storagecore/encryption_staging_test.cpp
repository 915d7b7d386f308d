/*
 * Checks encryption settings that are staged in an editable configuration and reach the controller
 * only with a commit. Begin prepares the simulated controller together with an editable
 * configuration; the tests then stage changes on it, ask the SA_Can functions for numeric answers,
 * where 1 means allowed, and in one case commit and compare the sub-commands sent. Staged changes
 * add up until the next Begin, so the order of calls within a test matters: an earlier stage can
 * be the very reason for a later refusal.
 */
#include "encryption_fixture.h"

namespace {

class EncryptionStaging : public EncryptionTest {
protected:
    using Boot = SA_BOOT_PASSWORD_STATE;

    int CanChange(Key mode) { return Code(SA_CanChangeEditableControllerEncryption(cda, mode)); }
    // `keep` tells whether the data on the drive is to survive the change, and the answer can
    // depend on it.
    int CanEncrypt(std::uint16_t ld, SA_VOLUME_ENCRYPTION wanted, bool keep)
    {
        return Code(SA_CanSetEditableLogicalDriveEncryption(cda, ld, wanted, keep));
    }
    int CanCommit() { return Code(SA_CanCommitEditableConfiguration(cda)); }
};

TEST_F(EncryptionStaging, WithdrawnCredentialsLeaveNothingToCommit)
{
    Begin(Local);
    // Both passes share one Begin. The first stages five changes, and the second must find them
    // still staged to withdraw them. The commit check goes from 8 to 3, as nothing is left to
    // send.
    for (const bool withdraw : {false, true}) {
        const auto text = [&](const char* staged) { return withdraw ? "" : staged; };
        EXPECT_TRUE(SA_SetEditableControllerEncryptionPassword(cda, kOfficer, text(kNewPassword)));
        EXPECT_TRUE(SA_SetEditableControllerEncryptionPassword(cda, kUser, text(kNewPassword)));
        EXPECT_TRUE(SA_SetEditableControllerEncryptionKey(cda, text("a newer master key")));
        EXPECT_TRUE(SA_SetEditableEncryptionQuestionAndAnswer(cda, text("What is the new question?"), text(kAnswer)));
        EXPECT_TRUE(SA_SetEditableEncryptionBootPassword(cda, text(kBootPassword)));
        EXPECT_EQ(CanCommit(), withdraw ? 3 : 8);
    }
    EXPECT_EQ(SA_GetEditableEncryptionBootPasswordState(cda), Boot::kNone);
    // With the staged question withdrawn, the getter falls back to the one the controller holds.
    EXPECT_EQ(Text(SA_GetEditableEncryptionRecoveryQuestion), kQuestion);
    // Nothing is staged any more, so a second withdrawal is refused.
    EXPECT_EQ(Code(SA_CanSetEditableControllerEncryptionKey(cda, "")), 5);
    EXPECT_EQ(Code(SA_CanSetEditableEncryptionQuestionAndAnswer(cda, "", "")), 7);
}

TEST_F(EncryptionStaging, LeavingExpressModeSendsNoEmptyCredential)
{
    Begin(Express);
    StageSetUp(Key::kLocal);
    ASSERT_TRUE(SA_SetEditableControllerEncryptionKey(cda, ""));
    EXPECT_EQ(CanCommit(), 7);
    ASSERT_TRUE(SA_SetEditableControllerEncryptionPassword(cda, kOfficer, ""));
    // Now both the key and the officer's password are missing, and the answer moves from 7 to 6:
    // the password is looked at first.
    EXPECT_EQ(CanCommit(), 6);

    Begin();
    // Express mode is staged first and then replaced by local mode before any commit. Only what
    // the last choice needs may be sent, in this order.
    ASSERT_TRUE(SA_ChangeEditableControllerEncryption(cda, Key::kExpress));
    StageSetUp(Key::kLocal);
    EXPECT_EQ(Commit(), 1);
    EXPECT_EQ(Written(), (SubCommands{12, 19, 13}));
}

TEST_F(EncryptionStaging, CredentialsAreJudgedByTheirTextAndNotByTheirBuffer)
{
    Begin(Local);
    const auto can_set = [&](const char* text, std::size_t size) {
        return Code(SA_CanSetEditableControllerEncryptionPasswordSafe(cda, kUser, text, size));
    };
    // Seven characters in a buffer of 12 are too short, although the buffer is not. The eight
    // characters in the buffer of 40 are enough, and the unused rest does not count.
    const char seven[12] = "aB3~aB3";
    const char roomy[40] = "aB3~aB3~";
    EXPECT_EQ(can_set(seven, sizeof seven), 5);
    EXPECT_EQ(can_set(roomy, sizeof roomy), 1);
    // The size counts the terminating zero, so 17 stands for a text of 16 characters, which is
    // still accepted.
    EXPECT_EQ(can_set(kUserPassword, 17), 1);
    EXPECT_EQ(can_set(kUserPassword, 0), 8);
    // Null with size 0 passes the check, as no text is there to be judged, but the setter on the
    // next line still refuses null.
    EXPECT_EQ(can_set(nullptr, 0), 1);
    EXPECT_FALSE(SA_SetEditableControllerEncryptionPassword(cda, kUser, nullptr));
    Without(0x4);
    EXPECT_EQ(can_set(roomy, sizeof roomy), 7);
}

TEST_F(EncryptionStaging, ModeNeverChangesAtTheCostOfADrivesKey)
{
    Begin(Local);
    // Drives encrypted under the local key rule out having no key or express mode, both 5. Local
    // is the present mode, 7, remote is allowed, and 4 is no mode at all.
    EXPECT_EQ((std::array{CanChange(Key::kNone), CanChange(Key::kExpress), CanChange(Key::kLocal),
                          CanChange(Key::kRemote), CanChange(Key{4})}),
              (std::array{5, 5, 7, 1, 8}));
    // Takes away bits 8, 21 and 22. The answers for no key and express mode change from 5 to 12
    // and 11, so a missing ability is reported ahead of the encrypted drives.
    Without(0x600100);
    EXPECT_EQ((std::array{CanChange(Key::kNone), CanChange(Key::kExpress), CanChange(Key::kRemote)}),
              (std::array{12, 11, 3}));

    Begin(Both(Express, [](sim::Controller& built) { built.logical_drives[0].encryption_flags = 1; }));
    EXPECT_EQ(CanChange(Key::kLocal), 5);
    Begin(Both(Local,
               [](sim::Controller& built) { built.logical_drives[0].status = sim::Status::kEncryptionKeyMissing; }));
    EXPECT_EQ(CanChange(Key::kRemote), 10);
    EXPECT_EQ(Code(SA_CanSetEditableControllerEncryptionKey(cda, kMasterKey)), 6);
    Begin(Both(Local, Locked));
    EXPECT_EQ(CanChange(Key::kRemote), 13);
    Begin();
    // The new drive is only staged, yet it already stands in the way of a mode change.
    NewDrive(1, Level::kRaid1);
    EXPECT_EQ(CanChange(Key::kLocal), 6);
}

TEST_F(EncryptionStaging, WhatCannotBeReadDoesNotPassForPlaintext)
{
    for (const auto unreadable : {sim::Bmic::kSenseLogicalDriveStatus, sim::Bmic::kSenseConfiguration}) {
        Begin(Local);
        controller.Fail(unreadable, {.drive = 0});
        Rescan();
        // Drive 0 is encrypted, and when it can be read this request gets 8. If either reply is
        // missing its state is unknown, and the answer must be 15 rather than one that takes it
        // for plaintext.
        EXPECT_EQ(CanEncrypt(0, kPlaintext, true), 15) << "command " << static_cast<int>(unreadable);
    }

    Begin(Local);
    // Begin has made an editable configuration already, which has to go before creating another
    // can be tried.
    SA_DestroyEditableConfiguration(cda);
    controller.Fail(sim::Bmic::kSenseFeaturePages);
    EXPECT_FALSE(SA_CreateEditableConfiguration(cda));
}

TEST_F(EncryptionStaging, SwitchingOffIsRefusedWhileADriveNeedsIt)
{
    const auto with_status = [](sim::Status status) {
        return Both(Local, [=](sim::Controller& built) { built.logical_drives[0].status = status; });
    };
    const auto boot_password = [](sim::Controller& built) { built.encryption.boot_password = kBootPassword; };
    // The rows also show which obstacle is named first. Drive 0 is encrypted under plain Local,
    // answer 10, but while it recovers or is being re-keyed that state is reported instead. The
    // boot password row needs NothingEncrypted, or the encrypted drives could answer for it.
    const std::pair<Edit, int> cases[] = {
        {{}, 5},
        {Local, 10},
        {with_status(sim::Status::kRecovering), 8},
        {with_status(sim::Status::kRekeying), 6},
        {Express, 4},
        {Both(Local, Locked), 12},
        {Both(Both(Local, NothingEncrypted), boot_password), 11},
    };
    for (const auto& [edit, answer] : cases) {
        Begin(edit);
        EXPECT_EQ(Code(SA_CanToggleEditableControllerEncryption(cda, false)), answer);
    }
}

TEST_F(EncryptionStaging, LogicalDriveRefusals)
{
    Begin(Local);
    EXPECT_EQ(CanEncrypt(9, kEncrypted, true), 3);
    EXPECT_EQ(CanEncrypt(0, kEncrypted, true), 6);
    EXPECT_EQ(CanEncrypt(0, kPlaintext, true), 8);
    EXPECT_EQ(CanEncrypt(0, SA_VOLUME_ENCRYPTION{2}, true), 11);
    EXPECT_EQ(Code(SA_CanSetEditableLogicalDriveVolatileKey(cda, 0, false, true)), 4);
    EXPECT_EQ(Code(SA_CanSetEditableLogicalDriveVolatileKey(cda, 0, true, true)), 8);
    EXPECT_EQ(Code(SA_CanSetEditableLogicalDriveVolatileKey(cda, 2, true, false)), 9);
    EXPECT_EQ(CanEncrypt(NewLockedDrive(NewArray({5, 6}), Level::kRaid1), kPlaintext, false), 7);
    ASSERT_TRUE(Resize(2, 816'000));
    // Drive 2 could be encrypted but for the new size staged for it just before.
    EXPECT_EQ(CanEncrypt(2, kEncrypted, true), 16);
    Without(0x200);
    EXPECT_EQ(CanEncrypt(2, kEncrypted, false), 21);

    Begin(Both(Local, NothingEncrypted));
    ASSERT_TRUE(SA_SetEditableLogicalDriveEncryption(cda, 0, kEncrypted, true));
    // A conversion staged for drive 0 does not keep drive 1 from being converted too, but drive 0
    // itself can no longer be asked for plaintext.
    EXPECT_EQ(CanEncrypt(1, kEncrypted, true), 1);
    EXPECT_EQ(CanEncrypt(0, kPlaintext, false), 9);
    EXPECT_EQ(Code(SA_CanSetEditableLogicalDriveVolatileKey(cda, 0, true, false)), 13);

    Begin(Both(Local, WithLittleMemory));
    EXPECT_EQ(CanEncrypt(2, kEncrypted, true), 19);
    Begin(Both(Local, Flag(0, false)));
    EXPECT_EQ(CanEncrypt(2, kEncrypted, true), 10);
    Begin(Express);
    EXPECT_EQ(CanEncrypt(2, kEncrypted, true), 5);
}

TEST_F(EncryptionStaging, KeyCacheKeepsToTheControllersRanges)
{
    constexpr std::uint64_t kOn = 0x8000'0000'0000'0000;
    Begin(Remote);
    // The word holds one number in its low bits, another from bit 16 up, and a switch in bit 63.
    // Switched on, a low number of 10 passes while 0 and 11 get 6, and an upper number of 20
    // passes while 1 gets 7. Switched off, both numbers must be zero: 8 gets 6 and 0x20000 gets 7.
    const std::pair<std::uint64_t, int> cases[] = {
        {0, 1},
        {8, 6},
        {0x2'0000, 7},
        {kOn | 0x14'000A, 1},
        {kOn | 0x2'000B, 6},
        {kOn | 0x2'0000, 6},
        {kOn | 0x1'0001, 7},
        {kOn >> 1, 13},
    };
    for (const auto& [word, answer] : cases)
        EXPECT_EQ(Code(SA_CanSetEditableEncryptionKeyCache(cda, word)), answer) << word;
    EXPECT_EQ(Code(SA_CanSetEditableEncryptionBootPasswordState(cda, Boot::kActive)), 3);
    // The staged boot password alters the answer for bit 62 from 13 to 14, and bits 62 and 63
    // together get 15.
    ASSERT_TRUE(SA_SetEditableEncryptionBootPassword(cda, kBootPassword));
    EXPECT_EQ(Code(SA_CanSetEditableEncryptionKeyCache(cda, kOn >> 1)), 14);
    EXPECT_EQ(Code(SA_CanSetEditableEncryptionKeyCache(cda, kOn | kOn >> 1)), 15);
}

}  // namespace
