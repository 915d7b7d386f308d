/*
 * Stages encryption changes on a simulated controller, commits them, and checks which sub-commands
 * were written, in which order, with which bytes, and what state they left. Begin sets up the
 * controller and an editable configuration, a test stages its changes with the SA_ functions, and
 * Commit or CommitAs sends them. Written and Payload then read the simulator's command log, while
 * Errors tells which steps failed. The order of the sub-commands matters, because each later
 * record must log in with the password that is valid by then.
 */
#include "encryption_fixture.h"
#include "storc_encryption/commands.h"

namespace {

using namespace std::string_view_literals;
using ::testing::HasSubstr;
using ::testing::Not;

// Replaces the global wait for the key server by one that adds up the milliseconds, so that a
// timeout of two minutes takes no time and can be checked.
class EncryptionCommit : public EncryptionTest {
protected:
    EncryptionCommit()
    {
        waited_milliseconds = 0;
        wait_for_key_server = [](std::uint32_t milliseconds) { waited_milliseconds += milliseconds; };
    }
    // The hook is global, so it must be put back, or later tests in the same program would go on
    // without waiting.
    ~EncryptionCommit() override { wait_for_key_server = real_wait_; }

    // Static because the replacement has no captures and can reach nothing that belongs to one
    // test object.
    static inline std::uint32_t waited_milliseconds = 0;

private:
    // Member initializers run before the constructor's body, so this still gets the real function.
    decltype(wait_for_key_server) real_wait_ = wait_for_key_server;
};

TEST_F(EncryptionCommit, LocalSetUpSendsEveryRecordAndLogsNoCredential)
{
    Begin();
    support::DebugLog log(10);
    StageSetUp(Key::kLocal);
    ASSERT_TRUE(SA_SetEditableControllerEncryptionPassword(cda, kUser, kUserPassword));
    ASSERT_TRUE(SA_SetEditableEncryptionQuestionAndAnswer(cda, kQuestion, kAnswer));
    ASSERT_TRUE(SA_AllowEditableEncryptionPlaintextVolumes(cda, true));
    ASSERT_TRUE(SA_SetEditableControllerFirmwareLock(cda, true));
    ASSERT_TRUE(SA_SetEditableEncryptionBootPassword(cda, kBootPassword));
    const std::uint16_t ld = NewLockedDrive(NewArray({5, 6}), Level::kRaid1);
    ASSERT_EQ(Commit(), 1);

    // The passwords come first, as the other records log in with the officer's. The two of 12 are
    // the officer's and then the user's password.
    EXPECT_EQ(Written(), (SubCommands{12, 12, 19, 21, 13, 17, 25}));
    // The first record has no login at 4, since no password exists yet. The next one logs in there
    // with the password that this one set, and names the user as role 1 at 20.
    EXPECT_EQ(Payload(12), Record(40, {{24, kPassword}}));
    EXPECT_EQ(Payload(12, 1), Record(40, {{4, kPassword}, {20, "\1"}, {24, kUserPassword}}));
    EXPECT_EQ(Payload(19), Record(52, {{0, kPassword}, {20, kMasterKey}}));
    EXPECT_EQ(Payload(21), Record(340, {{0, kPassword}, {20, kQuestion}, {276, kAnswer}}));
    // The express set-up sends 3 here; allowing plaintext volumes adds 4, which makes 7.
    EXPECT_EQ(Payload(13), Record(24, {{0, kPassword}, {20, "\7"}}));
    EXPECT_EQ(Payload(17), Record(24, {{0, kPassword}}));
    EXPECT_EQ(Payload(25), Record(148, {{0, kPassword}, {20, kBootPassword}}));
    EXPECT_EQ(Status(), 0x198FU);
    // The new drive is encrypted without having been asked to be, while drive 0, which was there
    // before, stays in plaintext.
    EXPECT_TRUE(IsEncrypted(ld));
    EXPECT_FALSE(IsEncrypted(0));
    EXPECT_EQ(Text(SA_GetEncryptionRecoveryQuestion), kQuestion);

    // Both calls run while the log is still open, so that their credentials are searched for too.
    EXPECT_TRUE(SA_CryptoEraseLogicalDrive(cda, ld, kUser, kUserPassword));
    EXPECT_TRUE(SA_ResetEncryptionPassword(cda, kAnswer, kNewPassword));
    std::string all;
    for (const std::string& line : log.Take()) all += line;
    // Shows that the log did record the set-up. Without this, an empty log would pass the checks
    // below.
    EXPECT_THAT(all, HasSubstr("Setting crypto officer password\n"));
    // A hex dump would show them in pieces.
    for (const char* piece :
         {"Officer-", "Sixteen-", "Another-", "master key of", "cellar", "boot me", "4f 66 66", "4F 66 66"}) {
        EXPECT_THAT(all, Not(HasSubstr(piece)));
    }
}

TEST_F(EncryptionCommit, ExpressSetUpLogsInWithThePasswordThatItDrew)
{
    Begin();
    ASSERT_TRUE(SA_ChangeEditableControllerEncryption(cda, Key::kExpress));
    ASSERT_TRUE(SA_SetEditableLogicalDriveEncryption(cda, 2, kEncrypted, true));
    ASSERT_EQ(Commit(), 1);
    EXPECT_EQ(Written(), (SubCommands{12, 19, 21, 13, 16}));
    // The password is drawn during the commit and not handed out by it, so the test takes it from
    // the simulator's state.
    const std::string drawn = controller.State().encryption.passwords[0];
    EXPECT_EQ(drawn.size(), 12U);
    EXPECT_EQ(Payload(13), Record(24, {{0, drawn}, {20, "\3"}}));
    EXPECT_EQ(Status(), 0x1FU);
    EXPECT_TRUE(IsEncrypted(2));
    // The password is the right one, and yet verifying it fails in express mode.
    EXPECT_FALSE(SA_VerifyEncryptionPassword(cda, kOfficer, drawn.c_str()));
}

TEST_F(EncryptionCommit, RemoteSetUpWaitsForTheKeyServer)
{
    struct Case {
        sim::Bytes status;
        unsigned times;
        int result;
        std::uint32_t waited;
    };
    // Three answers of the first kind cost 750 ms, and then the commit succeeds. The second kind
    // fails at once without waiting. The third never changes, and the commit gives up after
    // 120,000 ms.
    for (const Case& each : {Case{{3, 0, 1}, 3, 1, 750}, {{4, 0, 0}, 3, 3, 0}, {{1, 0, 0}, sim::kAlways, 3, 120'000}}) {
        Begin();
        StageSetUp(Key::kRemote);
        // The constructor runs once per test and not once per case, so the sum must be reset here.
        waited_milliseconds = 0;
        controller.Rewrite(sim::Bmic::kEncryption,
                           [&, left = each.times](sim::Bytes& reply) mutable {
                               // Replies that do not begin with 3 are left alone, as are those
                               // after the wanted number of changes, so the commit then sees the
                               // simulator's own answer.
                               if (reply[0] != 3 || left == 0) return;
                               --left;
                               std::ranges::copy(each.status, reply.begin());
                           },
                           {.index = 7, .is_write = false});
        EXPECT_EQ(Commit(), each.result);
        EXPECT_EQ(waited_milliseconds, each.waited);
        // With a key server, the master key goes out with sub-command 10 and not with 19 as in
        // local mode.
        EXPECT_EQ(Payload(10), Record(84, {{0, kPassword}, {20, kMasterKey}}));
        EXPECT_EQ(Status(), each.result == 1 ? 0x4009U : 0U);
    }
}

TEST_F(EncryptionCommit, FailedSetUpIsClearedAndCreatesNoDriveInPlaintext)
{
    for (const bool from_express : {false, true}) {
        Begin(from_express ? Edit(Express) : Edit());
        StageSetUp(Key::kLocal);
        NewLockedDrive(NewArray({5, 6}), Level::kRaid1);
        FailWrite(13);
        EXPECT_EQ(Commit(), 3);
        EXPECT_EQ(Errors() & 0xFFF, 0x120U);
        // The last 18 clears the half-finished set-up. Coming from express mode there is another
        // one at the start, which removes the old configuration.
        EXPECT_EQ(Written(), (from_express ? SubCommands{18, 12, 19, 13, 18} : SubCommands{12, 19, 13, 18}));
        EXPECT_EQ(controller.State().encryption, sim::Encryption{});
        // Still the three drives from the beginning: the new one would have been created without
        // encryption, so it is not created at all.
        EXPECT_EQ(controller.LogicalDrives().size(), 3U);
    }
}

TEST_F(EncryptionCommit, FailedChangeNeverClearsARunningConfiguration)
{
    Begin(Both(Local, NothingEncrypted));
    ASSERT_TRUE(SA_SetEditableControllerFirmwareLock(cda, true));
    ASSERT_TRUE(SA_SetEditableControllerEncryptionKey(cda, "a newer master key"));
    // The firmware lock goes before the master key, so its failure also keeps 19 from being sent.
    // Unlike after a failed set-up, no 18 follows, as clearing would destroy the key of a
    // configuration in use.
    FailWrite(17);
    EXPECT_EQ(CommitAs(kOfficer, kPassword), 3);
    EXPECT_EQ(Errors(), 0x20U);
    EXPECT_EQ(Written(), SubCommands{17});
}

TEST_F(EncryptionCommit, EncryptedDriveThatCouldNotBeDeletedKeepsItsKey)
{
    const Edit encrypted_express =
        Both(Express, [](sim::Controller& built) { built.logical_drives[0].encryption_flags = 1; });
    // Each change here would take away or switch off the encryption that drive 0 still needs. The
    // stage is a function because it must run after Begin has made the editable configuration.
    struct Case {
        Edit edit;
        std::function<void()> stage;
        bool needs_login;
        SA_COMMIT_ERRORS errors;
    };
    const Case cases[] = {
        {Local, [&] { ASSERT_TRUE(SA_ChangeEditableControllerEncryption(cda, Key::kNone)); }, false, 0x11},
        {Local, [&] { ASSERT_TRUE(SA_ChangeEditableControllerEncryption(cda, Key::kExpress)); }, false, 0x21},
        {encrypted_express, [&] { StageSetUp(Key::kLocal); }, false, 0x21},
        {Local, [&] { ASSERT_TRUE(SA_ToggleEditableControllerEncryption(cda, false)); }, true, 0x801},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.errors);
        Begin(each.edit);
        // Logical drives 0 and 1, of which 0 stays.
        ASSERT_TRUE(SA_DeleteEditableArray(cda, 0));
        each.stage();
        // The deletion of the array fails at drive 0 and leaves it in place with its data.
        controller.Fail(sim::Bmic::kSetConfiguration, {.drive = 0});
        const sim::Encryption before = controller.State().encryption;

        EXPECT_EQ(each.needs_login ? CommitAs(kOfficer, kPassword) : Commit(), 3);
        // The bit 0x1 for the failed deletion is joined by the bit of the encryption step that was
        // held back: 0x10, 0x20 or 0x800.
        EXPECT_EQ(Errors(), each.errors);
        // Nothing at all may be sent: once the key is gone, the data of drive 0 can no longer be
        // read.
        EXPECT_EQ(Written(), SubCommands{});
        EXPECT_EQ(controller.State().encryption, before);
        EXPECT_EQ(Status() & 0x9, 0x9U);
        EXPECT_TRUE(IsEncrypted(0) && HasData(0));
    }

    // One in plaintext needs no key: the encryption is cleared as staged.
    Begin(Both(Local, NothingEncrypted));
    ASSERT_TRUE(SA_DeleteEditableArray(cda, 0));
    ASSERT_TRUE(SA_ChangeEditableControllerEncryption(cda, Key::kNone));
    controller.Fail(sim::Bmic::kSetConfiguration, {.drive = 0});
    EXPECT_EQ(Commit(), 3);
    EXPECT_EQ(Errors(), 0x1U);
    EXPECT_EQ(Written(), SubCommands{18});
    EXPECT_EQ(Status() & 0x8, 0U);
    EXPECT_TRUE(HasData(0));
}

TEST_F(EncryptionCommit, ChangesNeedTheRightLogin)
{
    Begin(Local);
    ASSERT_TRUE(SA_SetEditableControllerEncryptionPassword(cda, kOfficer, kNewPassword));
    ASSERT_TRUE(SA_SetEditableControllerEncryptionKey(cda, "a newer master key"));
    ASSERT_TRUE(SA_SetEditableControllerFirmwareLock(cda, true));
    EXPECT_EQ(Code(SA_CanCommitEditableConfiguration(cda)), 8);
    EXPECT_EQ(Code(SA_CanCommitEncryptedEditableConfiguration(cda, kUser, kUserPassword)), 17);
    EXPECT_EQ(Code(SA_CanCommitEncryptedEditableConfiguration(cda, kOfficer, nullptr)), 18);
    // The new password is only staged, so the controller does not accept it as a login and nothing
    // is written.
    EXPECT_EQ(CommitAs(kOfficer, kNewPassword), 2);
    EXPECT_EQ(Written(), SubCommands{});

    ASSERT_EQ(CommitAs(kOfficer, kPassword), 1);
    EXPECT_EQ(Written(), (SubCommands{12, 17, 19}));
    // Sub-command 12 has replaced the password by now, so the records after it log in with the new
    // one.
    EXPECT_EQ(Payload(19), Record(52, {{0, kNewPassword}, {20, "a newer master key"}}));
}

TEST_F(EncryptionCommit, UserGoesOnWithItsNewPassword)
{
    Begin(Local);
    ASSERT_TRUE(SA_SetEditableControllerEncryptionPassword(cda, kUser, kNewPassword));
    ASSERT_TRUE(SA_SetEditableLogicalDriveEncryption(cda, 2, kEncrypted, true));
    ASSERT_EQ(CommitAs(kUser, kUserPassword), 1);
    // The record starts with who logs in, role 1 at 0 and the password at 4, and goes on with
    // whose password changes, role 1 at 20 and the new one at 24. The old password has 16
    // characters and fills its field up to 20 without a terminator.
    EXPECT_EQ(Payload(12), Record(40, {{0, "\1"}, {4, kUserPassword}, {20, "\1"}, {24, kNewPassword}}));
    // In this record the role comes behind the password, at 16, and the drive's number is at 24.
    EXPECT_EQ(Payload(16), Record(32, {{0, kNewPassword}, {16, "\1"}, {20, "\4"}, {24, "\2"}}));
    EXPECT_TRUE(IsEncrypted(2) && HasData(2));
}

TEST_F(EncryptionCommit, EncryptingWithoutTheDataWipesOnlyThatDriveUnlessWithdrawn)
{
    for (const bool withdrawn : {false, true}) {
        Begin(Both(Local, NothingEncrypted));
        ASSERT_TRUE(SA_SetEditableLogicalDriveEncryption(cda, 1, kEncrypted, false));
        // Gives the commit something to do even when the encryption is withdrawn.
        ASSERT_TRUE(SA_SetEditableControllerFirmwareLock(cda, true));
        // The short circuit stages the return to plaintext in the second round alone.
        ASSERT_TRUE(!withdrawn || SA_SetEditableLogicalDriveEncryption(cda, 1, kPlaintext, true));
        ASSERT_EQ(CommitAs(kOfficer, kPassword), 1);
        EXPECT_EQ(IsEncrypted(1), !withdrawn);
        EXPECT_EQ(HasData(1), withdrawn);
        EXPECT_TRUE(HasData(0) && HasData(2));
    }
}

// Neither can be told from a controller that somebody else changed, so the commit is refused before it wipes anything.
TEST_F(EncryptionCommit, EncryptedDriveWhoseStatusBecomesUnreadableIsNotWiped)
{
    Begin(Local);
    controller.Fail(sim::Bmic::kSenseLogicalDriveStatus, {.drive = 0});
    // The editable configuration dates from before the fault. The rescan makes the library's view
    // of drive 0 differ from it, which the commit answers with 4.
    Rescan();
    ASSERT_TRUE(SA_SetEditableLogicalDriveEncryption(cda, 2, kEncrypted, false));
    EXPECT_EQ(CommitAs(kOfficer, kPassword), 4);
    EXPECT_TRUE(HasData(0) && HasData(2));
}

TEST_F(EncryptionCommit, DriveThatWasEncryptedMeanwhileIsNotWiped)
{
    Begin(Local);
    ASSERT_TRUE(SA_SetEditableLogicalDriveEncryption(cda, 2, kEncrypted, false));
    // Changes the drive behind the library's back, after wiping it was staged. If the commit went
    // ahead, it would destroy data that somebody has encrypted since.
    controller.Edit([](sim::Controller& state) { state.logical_drives[2].encryption_flags = 1; });
    Rescan();
    EXPECT_EQ(CommitAs(kOfficer, kPassword), 4);
    EXPECT_TRUE(HasData(2));
}

TEST_F(EncryptionCommit, PlaintextDriveIsMadeWhilePlaintextIsAllowed)
{
    for (const bool allowed_before : {false, true}) {
        Begin(Both(Local, Flag(19, allowed_before)));
        ASSERT_TRUE(SA_AllowEditableEncryptionPlaintextVolumes(cda, !allowed_before));
        const std::uint16_t plain = NewLockedDrive(NewArray({5, 6}), Level::kRaid1);
        const std::uint16_t secret = NewLockedDrive(NewArray({7, 8}), Level::kRaid1);
        ASSERT_TRUE(SA_SetEditableLogicalDriveEncryption(cda, plain, kPlaintext, false));
        ASSERT_EQ(CommitAs(kOfficer, kPassword), 1);
        // Sub-command 16 turns the new drive into plaintext and needs the permission that 13
        // grants or takes away. So 13 goes first when it grants and last when it takes away. The
        // other drive needs no 16, as new drives are encrypted anyway.
        EXPECT_EQ(Written(), (allowed_before ? SubCommands{16, 13} : SubCommands{13, 16}));
        EXPECT_FALSE(IsEncrypted(plain));
        EXPECT_TRUE(IsEncrypted(secret));
    }
}

TEST_F(EncryptionCommit, VolatileKeysSendOnlyWhatDiffers)
{
    struct Case {
        std::uint8_t before;
        bool on;
        bool backup;
        std::string_view request;
    };
    // The request depends on the state before: asking for a key with backup sends 1, 0, 3 from
    // flags 0 but 1, 0, 0 from flags 1. The suffix sv is needed because the texts contain zeros,
    // at which a plain literal would end.
    for (const Case& each : {Case{0, true, false, "\0\0\1"sv},
                             {0, true, true, "\1\0\3"sv},
                             {1, true, true, "\1\0\0"sv},
                             {3, true, false, "\1\0\2"sv},
                             {3, false, false, "\0\0\0"sv}}) {
        Begin(Both(Remote, [&](sim::Controller& built) { built.logical_drives[1].volatile_key_flags = each.before; }));
        ASSERT_TRUE(SA_SetEditableLogicalDriveVolatileKey(cda, 1, each.on, each.backup));
        ASSERT_EQ(CommitAs(kOfficer, kPassword), 1);
        EXPECT_EQ(Written(), SubCommands{34});
        EXPECT_EQ(Payload(34), Record(32, {{0, kPassword}, {20, each.request}, {24, "\1"}}));
        Again();
        // The answers are 1 for off, 2 for on and 3 for on with backup, read from a fresh editable
        // configuration.
        EXPECT_EQ(Code(SA_GetEditableLogicalDriveVolatileKey(cda, 1)), 1 + each.on + each.backup);
    }
}

TEST_F(EncryptionCommit, KeyCacheAndBootPasswordStateReadBack)
{
    Begin(Both(Remote, [](sim::Controller& built) { built.encryption.boot_password = kBootPassword; }));
    ASSERT_EQ(Code(SA_SetEditableEncryptionKeyCache(cda, 0xC000'0000'0009'0005)), 1);
    ASSERT_EQ(CommitAs(kOfficer, kPassword), 1);
    // The low 16 bits of the word, 5, go to 24 and the next 16, 9, to 26. The two top bits become
    // the bits 0 and 1 at 20, next to the 0x40 that the controller reported.
    EXPECT_EQ(Payload(14), Record(28, {{0, kPassword}, {20, "\x43"}, {24, "\5"}, {26, "\x09"}}));

    // Each state differs from the one before, so each round has something to send: 28, 29 and then
    // 27. The key cache must survive all of them.
    for (const int state : {1, 2, 0}) {
        Again();
        EXPECT_EQ(SA_GetEditableEncryptionKeyCache(cda), 0xC000'0000'0009'0005);
        ASSERT_TRUE(SA_SetEditableEncryptionBootPasswordState(cda, static_cast<SA_BOOT_PASSWORD_STATE>(state)));
        ASSERT_EQ(CommitAs(kOfficer, kPassword), 1);
        EXPECT_EQ(Payload(27 + static_cast<unsigned>(state)), Record(148, {{0, kPassword}}));
    }
    EXPECT_EQ(Status() & 0x3000, 0U);
}

TEST_F(EncryptionCommit, KeyCacheFlagsAreTheControllersOnlyWhenEnabling)
{
    struct Case {
        std::uint64_t word;
        sim::Bytes record;
    };
    // The controller's word at 16 of the attributes is 0x0142: the second flag set, and bits of its own.
    const Case cases[] = {
        {0x4000'0000'0009'0005, Record(28, {{0, kPassword}, {24, "\x05"}, {26, "\x09"}})},
        {0xC000'0000'0009'0005, Record(28, {{0, kPassword}, {20, "\x43\x01"}, {24, "\x05"}, {26, "\x09"}})},
        {0x8000'0000'0009'0005, Record(28, {{0, kPassword}, {20, "\x41\x01"}, {24, "\x05"}, {26, "\x09"}})},
    };
    for (const Case& each : cases) {
        Begin(Both(Remote, [](sim::Controller& built) {
            built.settings.key_cache.bytes[16] = 0x42;
            built.settings.key_cache.bytes[17] = 0x01;
        }));
        // The function is called directly here and not through a commit, so the test takes the
        // lock itself.
        const CdaLock lock(cda);
        ASSERT_TRUE(_SA_SetEncryptionKeyCache(cda, {kOfficer, {kPassword, sizeof kPassword}}, each.word));
        EXPECT_EQ(Payload(14), each.record) << std::hex << each.word;
    }
}

TEST_F(EncryptionCommit, SwitchesOffAndOnAndClears)
{
    Begin(Both(Local, NothingEncrypted));
    for (const bool on : {false, true}) {
        ASSERT_TRUE(SA_ToggleEditableControllerEncryption(cda, on));
        ASSERT_EQ(CommitAs(kOfficer, kPassword), 1);
        EXPECT_EQ(Written(), SubCommands{13});
        // Just bit 0 follows the switch. The bits 1 and 3 stay, so the configuration is kept while
        // encryption is off.
        EXPECT_EQ(Status() & 0xB, on ? 0xBU : 0xAU);
        Again();
    }
    ASSERT_TRUE(SA_ChangeEditableControllerEncryption(cda, Key::kNone));
    // Clearing needs no login, unlike switching off.
    ASSERT_EQ(Commit(), 1);
    EXPECT_EQ(Payload(18), Record(88, {{0, "\1"}}));
    EXPECT_EQ(Status(), 0U);
}

TEST_F(EncryptionCommit, EachFailedStepSetsItsOwnBit)
{
    struct Case {
        std::function<bool()> stage;
        std::uint32_t failing;
        SA_COMMIT_ERRORS errors;
    };
    // The bit tells the purpose and not the sub-command: 18 fails with 0x10 when encryption is
    // removed but with 0x20 when it is changed to express, and 16 has three outcomes, depending on
    // whether the drive is new and whether its data is kept.
    const Case cases[] = {
        {[&] { return SA_ChangeEditableControllerEncryption(cda, Key::kNone); }, 18, 0x10},
        {[&] { return SA_ChangeEditableControllerEncryption(cda, Key::kExpress); }, 18, 0x20},
        {[&] { return SA_SetEditableLogicalDriveEncryption(cda, NewLockedDrive(1, Level::kRaid1), kPlaintext, false); },
         16, 0x80},
        {[&] { return SA_SetEditableLogicalDriveEncryption(cda, 0, kEncrypted, false); }, 16, 0x80200},
        {[&] { return SA_SetEditableLogicalDriveVolatileKey(cda, NewLockedDrive(1, Level::kRaid1), true, false); }, 34,
         0x400},
        {[&] { return SA_ToggleEditableControllerEncryption(cda, false); }, 13, 0x800},
        {[&] { return SA_SetEditableLogicalDriveEncryption(cda, 0, kEncrypted, true); }, 16, 0x40000},
    };
    for (const Case& each : cases) {
        // Drive 0 must be in plaintext to be encrypted, and flag 19 must allow plaintext volumes
        // for the new drive that asks for it.
        Begin(Both(Both(Local, NothingEncrypted), Flag(19)));
        ASSERT_TRUE(each.stage()) << each.errors;
        FailWrite(each.failing);
        EXPECT_EQ(CommitAs(kOfficer, kPassword), 3);
        EXPECT_EQ(Errors(), each.errors);
    }
}

}  // namespace
