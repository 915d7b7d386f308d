/*
 * Runs the encryption actions that reach the controller at once, such as re-keying, crypto erase,
 * key import and unlocking, against a simulated controller. A test calls Begin with an edit of the
 * simulated state, asks an SA_Can function for its numeric answer or calls the action itself, and
 * then compares the recorded sub-commands and payload bytes with what it expects. Record describes
 * such a payload by its length and pairs of offset and content. Where a test edits what the
 * controller reports after Begin, it calls Rescan so that replies read earlier are not used again.
 */
#include "storagecore/encryption_operations.h"

#include "encryption_fixture.h"
#include "storagecore/logical_drive_status.h"

namespace {

using namespace std::string_view_literals;

class EncryptionOperations : public EncryptionTest {
protected:
    static constexpr auto kKeep = SA_REKEY_MODE::kKeepData;
    static constexpr auto kDiscard = SA_REKEY_MODE::kDiscardData;
    // Long enough to pass the length check that refuses "short", and different from kMasterKey, so
    // an import with the wrong key gets as far as the controller.
    static constexpr char kForeignKey[] = "the key of another controller";

    // SCSI status 8 is BUSY: the command ends without success, yet also without a check condition.
    static sim::Fault Busy() { return {.scsi_status = 8}; }

    // Flags 3 are the 1 of an encrypted drive plus bit 1. The import succeeds only with the key
    // text stored here.
    static void WithForeignDrive(sim::Controller& built)
    {
        built.logical_drives[2].encryption_flags = 3;
        built.logical_drives[2].foreign_key = kForeignKey;
    }

    static void WithLostVolatileKey(sim::Controller& built)
    {
        built.logical_drives[2].encryption_flags = 1;
        built.logical_drives[2].volatile_key_flags = 3;
        built.logical_drives[2].status = sim::Status::kEncryptionKeyMissing;
    }
};

TEST_F(EncryptionOperations, OnlyAGoodStatusVerifiesAPassword)
{
    Begin(Local);
    EXPECT_TRUE(SA_VerifyEncryptionPassword(cda, kUser, kUserPassword));
    EXPECT_EQ(Payload(20), Record(20, {{0, kUserPassword}, {16, "\1"}}));
    EXPECT_FALSE(SA_VerifyEncryptionPassword(cda, kOfficer, kUserPassword));
    // The first 16 characters alone would fill the field in front of byte 16, so a longer text has
    // to be refused rather than cut to fit.
    EXPECT_FALSE(SA_VerifyEncryptionPassword(cda, kUser, "Sixteen-chars-16 and more"));
    FailWrite(20, Busy());
    EXPECT_FALSE(SA_VerifyEncryptionPassword(cda, kUser, kUserPassword));
}

TEST_F(EncryptionOperations, WrongOrMissingPasswordChangesNothing)
{
    // The cast gives both list elements one type. A bare nullptr would stop the compiler from
    // deducing the list.
    for (const char* password : {kNewPassword, static_cast<const char*>(nullptr)}) {
        // A null password asks a check whether the action is possible apart from the password, so
        // the answer is 1. A wrong password gets the check's own code, such as 13 for the
        // controller re-key. The actions refuse both.
        const auto answer = [&](int wrong) { return password ? wrong : 1; };
        Begin(Remote);
        EXPECT_EQ(Code(SA_CanRekeyController(cda, kOfficer, password)), answer(13));
        EXPECT_EQ(Code(SA_CanRekeyEncryptionVolumeKey(cda, 0, kDiscard, kOfficer, password)), answer(16));
        EXPECT_EQ(Code(SA_CanRekeyArrayEncryptionVolumeKey(cda, 0, kDiscard, kOfficer, password)), answer(16));
        EXPECT_EQ(Code(SA_CanCryptoEraseLogicalDrive(cda, 0, kOfficer, password)), answer(15));
        EXPECT_FALSE(SA_RekeyController(cda, kOfficer, password));
        EXPECT_FALSE(SA_RekeyEncryptionVolumeKey(cda, 0, kDiscard, kOfficer, password));
        EXPECT_FALSE(SA_RekeyArrayEncryptionVolumeKey(cda, 0, kDiscard, kOfficer, password));
        EXPECT_FALSE(SA_CryptoEraseLogicalDrive(cda, 0, kOfficer, password));
        controller.Edit(WithLostVolatileKey);
        Rescan();
        EXPECT_EQ(Code(SA_CanRestoreLogicalDriveVolatileKey(cda, 2, kOfficer, password)), answer(5));
        EXPECT_FALSE(SA_RestoreLogicalDriveVolatileKey(cda, 2, kOfficer, password));
        // The two counts agree only if no write other than sub-command 20, the password check, was
        // sent.
        EXPECT_EQ(controller.Writes().size(), controller.Count(sim::Bmic::kEncryption, {.index = 20}));

        Begin(Both(Local, WithForeignDrive));
        EXPECT_EQ(Code(SA_CanImportForeignEncryptionKey(cda, kForeignKey, kOfficer, password)), answer(11));
        EXPECT_EQ(Code(SA_ImportForeignEncryptionKey(cda, kForeignKey, kOfficer, password)), password ? 0 : 2);
        EXPECT_EQ(Written(), SubCommands{});
    }
}

TEST_F(EncryptionOperations, RekeyDestroysDataOnlyInModeZero)
{
    Begin(Local);
    // Mode 2 is neither keep nor discard. Both calls must stop before sending, or the list of two
    // writes below would be longer.
    EXPECT_FALSE(SA_RekeyEncryptionVolumeKey(cda, 1, SA_REKEY_MODE{2}, kOfficer, kPassword));
    EXPECT_FALSE(SA_RekeyArrayEncryptionVolumeKey(cda, 0, SA_REKEY_MODE{2}, kOfficer, kPassword));
    EXPECT_TRUE(SA_RekeyArrayEncryptionVolumeKey(cda, 0, kKeep, kOfficer, kPassword));
    EXPECT_EQ(Written(), (SubCommands{16, 16}));
    // Index 1 is the second write of the array re-key, which sends one per logical drive. Byte 24
    // holds the drive number, here 1, and byte 20 holds 2 for a re-key that keeps the data.
    EXPECT_EQ(Payload(16, 1), Record(32, {{0, kPassword}, {20, "\2"}, {24, "\1"}}));
    EXPECT_TRUE(HasData(0) && HasData(1));

    controller.ClearLog();
    EXPECT_TRUE(SA_RekeyEncryptionVolumeKey(cda, 1, kDiscard, kOfficer, kPassword));
    // Discarding takes two writes for the same drive, first with 0x10 and then with 0x08 in byte
    // 20. The drive ends up encrypted and empty, while its neighbour in the array keeps its data.
    EXPECT_EQ(Payload(16), Record(32, {{0, kPassword}, {20, "\x10"}, {24, "\1"}}));
    EXPECT_EQ(Payload(16, 1), Record(32, {{0, kPassword}, {20, "\x08"}, {24, "\1"}}));
    EXPECT_TRUE(IsEncrypted(1) && !HasData(1) && HasData(0));

    controller.ClearLog();
    FailWrite(16);
    EXPECT_FALSE(SA_RekeyArrayEncryptionVolumeKey(cda, 0, kDiscard, kOfficer, kPassword));
    // The first failed write ends the whole run: neither the second step for that drive nor the
    // next drive of the array is tried.
    EXPECT_EQ(Written(), SubCommands{16});
}

TEST_F(EncryptionOperations, NoArrayOrControllerIsRekeyedWhileALogicalDriveCannotBeRead)
{
    // Without its two logical drives array 0 is not seen, and the next array has its number.
    Begin(Both(Remote, [](sim::Controller& built) { built.logical_drives[2].encryption_flags = 1; }));
    controller.Fail(sim::Bmic::kSenseLogicalDriveStatus, {.drive = 0});
    controller.Fail(sim::Bmic::kSenseLogicalDriveStatus, {.drive = 1});
    Rescan();
    // Number 0 now means the array of logical drive 2. Going by the number alone would wipe a
    // drive the caller did not choose, so the call must fail while drives are unreadable.
    EXPECT_FALSE(SA_RekeyArrayEncryptionVolumeKey(cda, 0, kDiscard, kOfficer, kPassword));
    EXPECT_TRUE(HasData(2));
    // An unreadable drive gets the same answer, 8, as a failed one in the table of the next test.
    EXPECT_EQ(Code(SA_CanRekeyController(cda, kOfficer, kPassword)), 8);
}

TEST_F(EncryptionOperations, EachCheckHasItsOwnCodeForAnObstacle)
{
    struct Case {
        Edit obstacle;
        std::array<int, 4> answers;  ///< Controller re-key, volume re-key, crypto erase, rescan.
    };
    const auto drive = [](auto member, auto value) -> Edit {
        return [=](sim::Controller& built) { built.logical_drives[0].*member = value; };
    };
    using Drive = sim::LogicalDrive;
    // Each row puts one obstacle in the way of a remote controller, and 1 means that the check
    // does not mind it. Flag(18), for example, turns only the controller re-key to 7, while a
    // failed drive yields 8, 10 and 10 but leaves the rescan at 1.
    const Case cases[] = {
        {Flag(11, false), {2, 3, 4, 2}},
        {Flag(0, false), {4, 4, 5, 4}},
        {Flag(18), {7, 1, 1, 1}},
        {Local, {5, 1, 1, 3}},
        {Express, {5, 5, 6, 3}},
        {Locked, {1, 13, 9, 5}},
        {NothingEncrypted, {6, 6, 8, 1}},
        {[](sim::Controller& built) { built.settings.user_capabilities = 0; }, {3, 15, 14, 1}},
        {drive(&Drive::status, sim::Status::kFailed), {8, 10, 10, 1}},
        {drive(&Drive::status, sim::Status::kRapidParityInitializing), {11, 10, 10, 1}},
        {drive(&Drive::volatile_key_flags, std::uint8_t{1}), {12, 7, 1, 1}},
        {drive(&Drive::encryption_flags, std::uint8_t{3}), {1, 1, 7, 1}},
    };
    // The user role is asked, not the officer, so that the row which clears user_capabilities has
    // an effect. The rescan takes no credentials.
    const auto answers = [&] {
        return std::array{Code(SA_CanRekeyController(cda, kUser, kUserPassword)),
                          Code(SA_CanRekeyEncryptionVolumeKey(cda, 0, kKeep, kUser, kUserPassword)),
                          Code(SA_CanCryptoEraseLogicalDrive(cda, 0, kUser, kUserPassword)),
                          Code(SA_CanRescanEncryptionRemoteKeys(cda))};
    };
    for (const Case& each : cases) {
        Begin(Both(Remote, each.obstacle));
        EXPECT_EQ(answers(), each.answers);
    }
    Begin(Remote);
    // Takes away bits 11, 12 and 18. The three checks that take a password each answer with a code
    // of their own, and the rescan stays at 1.
    Without(0x41800);
    EXPECT_EQ(answers(), (std::array{14, 17, 16, 1}));
}

TEST_F(EncryptionOperations, KeyServerActions)
{
    Begin(Remote);
    EXPECT_TRUE(SA_RekeyController(cda, kOfficer, kPassword));
    // Byte 20 is 1 for the controller's own key, and no drive number is given at byte 24.
    EXPECT_EQ(Payload(16), Record(32, {{0, kPassword}, {20, "\1"}}));
    EXPECT_TRUE(SA_RescanEncryptionRemoteKeys(cda));
    EXPECT_EQ(Payload(24), sim::Bytes(512));

    Begin(Both(Remote, WithLostVolatileKey));
    EXPECT_EQ(Code(SA_CanRestoreLogicalDriveVolatileKey(cda, 0, kOfficer, kPassword)), 11);
    EXPECT_TRUE(SA_RestoreLogicalDriveVolatileKey(cda, 2, kOfficer, kPassword));
    // The sv suffix keeps the zero in the middle. As a plain C string the text would end there,
    // and the 1 at byte 22 would be lost.
    EXPECT_EQ(Payload(34), Record(32, {{0, kPassword}, {20, "\1\0\1"sv}, {24, "\2"}}));
    // The restore has worked, so a second one finds nothing to do and gets 13, where drive 0,
    // which never lost its key, got 11.
    EXPECT_EQ(Code(SA_CanRestoreLogicalDriveVolatileKey(cda, 2, kOfficer, kPassword)), 13);
}

TEST_F(EncryptionOperations, CryptoEraseAlwaysBringsTheDriveBack)
{
    for (const bool fails : {false, true}) {
        Begin(Local);
        if (fails) FailWrite(16);
        EXPECT_EQ(SA_CryptoEraseLogicalDrive(cda, 1, kOfficer, kPassword), !fails);
        // One configuration write hides the drive before the erase and a second one shows it
        // again. The second must be sent even if the re-key between them fails, or the drive would
        // stay hidden.
        EXPECT_EQ(controller.Count(sim::Bmic::kSetConfiguration), 2U);
        EXPECT_FALSE(controller.LogicalDrives().at(1).hidden);
        EXPECT_EQ(HasData(1), fails);
    }
    Begin(Local);
    // If the drive cannot be hidden, the erase must not begin, so the data is still there.
    controller.Fail(sim::Bmic::kSetConfiguration);
    EXPECT_FALSE(SA_CryptoEraseLogicalDrive(cda, 1, kOfficer, kPassword));
    EXPECT_TRUE(HasData(1));
}

TEST_F(EncryptionOperations, ForeignDriveIsImportedWithItsOwnKey)
{
    Begin(Both(Local, WithForeignDrive));
    EXPECT_EQ(Code(SA_CanImportForeignEncryptionKey(cda, "short", kOfficer, kPassword)), 2);
    EXPECT_EQ(Code(SA_CanImportForeignEncryptionKey(cda, kForeignKey, kUser, kUserPassword)), 10);
    // The check cannot tell that this key is the wrong one. The controller refuses it, which makes
    // this write number 0 and the successful import below number 1.
    EXPECT_EQ(Code(SA_ImportForeignEncryptionKey(cda, kMasterKey, kOfficer, kPassword)), 0);
    EXPECT_EQ(Code(SA_ImportForeignEncryptionKey(cda, kForeignKey, kOfficer, kPassword)), 1);
    EXPECT_EQ(Payload(23, 1), Record(52, {{0, kPassword}, {20, kForeignKey}}));
    // The import leaves no foreign drive behind, so there is nothing more to import.
    EXPECT_EQ(Code(SA_CanImportForeignEncryptionKey(cda, kForeignKey, kOfficer, kPassword)), 6);
}

TEST_F(EncryptionOperations, ClearingWantsTheKeyExactlyWhenADriveIsEncrypted)
{
    Begin(Both(Local, NothingEncrypted));
    // With no encrypted drive a key is refused and null is accepted; with one, as under plain
    // Local below, null gets 4 and the key is required.
    EXPECT_EQ(Code(SA_CanClearEncryptionConfiguration(cda, kMasterKey)), 6);
    EXPECT_EQ(Code(SA_CanClearEncryptionConfiguration(cda, nullptr)), 1);
    Begin(Both(Local, [](sim::Controller& built) { built.logical_drives[0].encryption_flags = 5; }));
    // Flags 5 add bit 2 to an encrypted drive, which blocks clearing even with the right key.
    EXPECT_EQ(Code(SA_CanClearEncryptionConfiguration(cda, kMasterKey)), 5);

    Begin(Local);
    EXPECT_EQ(Code(SA_CanClearEncryptionConfiguration(cda, nullptr)), 4);
    EXPECT_FALSE(SA_ClearEncryptionConfiguration(cda, kForeignKey));
    EXPECT_TRUE(SA_ClearEncryptionConfiguration(cda, kMasterKey));
    EXPECT_EQ(Payload(18, 1), Record(88, {{0, "\1"}, {4, kMasterKey}}));
    EXPECT_EQ(Code(SA_CanClearEncryptionConfiguration(cda, nullptr)), 3);
}

TEST_F(EncryptionOperations, RecoveryAnswerResetsThePassword)
{
    Begin(Local);
    EXPECT_EQ(Code(SA_CanResetEncryptionPassword(cda, "short", kNewPassword)), 6);
    EXPECT_EQ(Code(SA_CanResetEncryptionPassword(cda, kAnswer, "weak")), 7);
    EXPECT_FALSE(SA_ResetEncryptionPassword(cda, kAnswer, nullptr));
    EXPECT_FALSE(SA_ResetEncryptionPassword(cda, "In the attic, of course", kNewPassword));
    EXPECT_TRUE(SA_ResetEncryptionPassword(cda, kAnswer, kNewPassword));
    // Index 1 shows that the wrong answer was sent as write 0 and that the null password was not
    // sent at all. The answer starts at 0 and the new password fills bytes 64 to 79.
    EXPECT_EQ(Payload(22, 1), Record(80, {{0, kAnswer}, {64, kNewPassword}}));
    FailWrite(22, Busy());
    EXPECT_FALSE(SA_ResetEncryptionPassword(cda, kAnswer, kPassword));
}

TEST_F(EncryptionOperations, BootPasswordUnlocks)
{
    Begin(Both(Local, Locked));
    EXPECT_EQ(Code(SA_CanUnlockController(cda, "short", 6)), 11);
    EXPECT_FALSE(SA_DoUnlockController(cda, nullptr, 0));
    // This wrong password is sent, so the right one below is write 1. The sizes include the
    // terminating zero, as does the 6 for "short".
    EXPECT_FALSE(SA_DoUnlockController(cda, kPassword, sizeof kPassword));
    EXPECT_TRUE(SA_DoUnlockController(cda, kBootPassword, sizeof kBootPassword));
    EXPECT_EQ(Payload(26, 1), Record(3969, {{0, "\1"}, {1, kBootPassword}}));
    EXPECT_EQ(Code(SA_CanUnlockController(cda, kBootPassword, sizeof kBootPassword)), 9);
}

TEST_F(EncryptionOperations, GettersReadTheirOffsets)
{
    Begin(Both(Local, [](sim::Controller& built) {
        built.settings.features.set(wire::SENSE_FEATURE::uefi_key_management, true);
    }));
    // Two little-endian words of eight bytes follow each other from offset 4, the officer's first:
    // 1 in its lowest byte and 2 in its highest give 0x0200000000000001.
    controller.Overwrite(sim::Bmic::kEncryption, 4, {1, 0, 0, 0, 0, 0, 0, 2, 3, 0, 0, 0, 0, 0, 0, 4}, {.index = 9});
    controller.Overwrite(sim::Bmic::kEncryption, 20, {1, 2, 3, 4}, {.index = 2});
    controller.Overwrite(sim::Bmic::kEncryption, 40, {5, 6, 7, 8}, {.index = 2});
    // In the cache status the 7 at offset 14 lands at bit 16, and the 2 at offset 16 becomes bit
    // 62.
    controller.Overwrite(sim::Bmic::kEncryption, 0, {5, 0, 0, 0, 0, 0, 0, 0, 6, 0, 0, 0, 0, 0, 7, 0, 2}, {.index = 1});
    controller.Overwrite(sim::Bmic::kManagedSed, 0, {9, 0, 0, 1}, {.index = 6});
    Rescan();
    EXPECT_EQ(SA_GetEncryptionPasswordStatus(cda, kOfficer), 0x0200'0000'0000'0001U);
    EXPECT_EQ(SA_GetEncryptionPasswordStatus(cda, kUser), 0x0400'0000'0000'0003U);
    EXPECT_EQ(SA_GetEncryptionUserCapabilities(cda, kOfficer), 0x04030201U);
    EXPECT_EQ(SA_GetEncryptionUserCapabilities(cda, kUser), 0x08070605U);
    EXPECT_EQ(SA_GetControllerEncryptionKeyCacheStatus(cda), 0x4000'0000'0007'0000U);
    EXPECT_EQ(SA_GetControllerEncryptionKMSAction(cda), 0x01000009U);
    EXPECT_EQ(SA_GetControllerEncryptionPhysicalDriveCount(cda), 3);
}

}  // namespace
