/*
 * Checks the validators for keys, identifiers, passwords and PSIDs, then the record through which
 * a controller's encryption settings are changed. A test opens a controller, fetches the record,
 * stages changes with the Set helpers and sends them with Update, which also checks that what was
 * staged is complete. The command log then shows which fields went out. Unlocking and reading
 * identifiers work on the open controller without the record.
 */
#include "sed_fixture.h"

namespace {

using enum SA_SED_MODE;
using testing::HasSubstr;

TEST(SedValidators, NameEveryDefect)
{
    // The columns are masks of defects, and each validator has its own bits: a missing digit is
    // 0x4 for a key but 0x40 for a password. The empty text lacks four kinds of character and the
    // length, which adds up to 0x1F for a key, while a password gets the single bit 0x8.
    const struct {
        std::string text;
        std::uint32_t key, identifier, password, psid;
    } cases[] = {
        {"", 0x1F, 0x1, 0x8, 0x4},
        {"Abcde1!", 0x10, 0, 0x1, 0x6},
        {"Abcdef1!", 0, 0, 0, 0x2},
        {"ABCDEF1!", 0x1, 0, 0x10, 0x2},
        {"abcdef1!", 0x2, 0, 0x20, 0x2},
        {"Abcdefg!", 0x4, 0, 0x40, 0x2},
        {"Abcdefg1", 0x8, 0, 0x80, 0},
        {"Abcde 1!", 0x40, 0, 0x4, 0x2},
        {"Abcde\xE4z1!", 0x40, 0x4, 0x4, 0x2},
        {std::string("Abcdef1\0!", 9), 0x8, 0, 0x80, 0x2},
        {"A1" + std::string(30, 'x'), 0x8, 0, 0x80, 0},
        {"A1" + std::string(30, 'x') + "!", 0x20, 0x2, 0x2, 0x6},
        {"A1" + std::string(31, 'x') + "!", 0x20, 0x2, 0x2, 0x4},
    };
    // Some rows turn on one character. The z after \xE4 is no hexadecimal digit and so ends the
    // escape. The '!' behind the null byte does not count as a special character, hence 0x8. As
    // character 33 the '!' adds 0x2 to the PSID's 0x4 for length; as character 34 it no longer
    // does.
    for (const auto& row : cases) {
        SCOPED_TRACE(row.text);
        const char* text = row.text.data();
        const std::size_t length = row.text.size();
        EXPECT_EQ(SA_CheckSEDEncryptionMasterKey(nullptr, kLocalKey, text, length), row.key);
        EXPECT_EQ(SA_CheckSEDEncryptionMasterKeyIdentifier(nullptr, kLocalKey, text, length), row.identifier);
        EXPECT_EQ(SA_CheckSEDEncryptionAdapterPassword(nullptr, text, length), row.password);
        EXPECT_EQ(SA_CheckSEDEncryptionPhysicalDrivePSID(text, length), row.psid);
    }
    // A remote key adds 0x100 even to a text that is otherwise fine. A null pointer is 0x80, which
    // makes 0x180 together.
    EXPECT_EQ(SA_CheckSEDEncryptionMasterKey(nullptr, kRemoteKey, "Abcdef1!", 8), 0x100U);
    EXPECT_EQ(SA_CheckSEDEncryptionMasterKey(nullptr, kRemoteKey, nullptr, 8), 0x180U);
    EXPECT_EQ(SA_CheckSEDEncryptionMasterKeyIdentifier(nullptr, kOff, "a", 1), 0x8U);
    EXPECT_EQ(SA_CheckSEDEncryptionPhysicalDrivePSID(nullptr, 8), 0x1U);
}

// Owns the settings record: Fetch replaces it and the destructor frees it. Until the first Fetch
// it is null, and one test uses that to ask about a missing record.
class SedSettings : public SedTest {
protected:
    ~SedSettings() override { SA_DestroyControllerSEDEncryptionInfoForUpdate(info); }

    int Fetch()
    {
        SA_DestroyControllerSEDEncryptionInfoForUpdate(std::exchange(info, nullptr));
        return Code(SA_GetControllerSEDEncryptionInfoForUpdate(cda, &info));
    }

    void Stage(const Edit& edit = {})
    {
        Begin(edit);
        ASSERT_EQ(Fetch(), 0);
    }

    /// Calls a function with the record, a text and the size of its buffer.
    int With(auto function, const char* text) { return Code(function(info, text, text ? strlen(text) + 1 : 0)); }

    // The numbers for success differ: 1 from SetMode, SetKey and SetIdentifier, but 0 from
    // SetPassword, UsePassword and Update.
    int SetMode(SA_SED_MODE mode) { return Code(SA_DoChangeControllerSEDEncryptionMode(info, mode)); }
    int SetKey(const char* key) { return With(SA_DoChangeControllerSEDEncryptionMasterKey, key); }
    int SetIdentifier(const char* id) { return With(SA_DoChangeControllerSEDEncryptionMasterKeyIdentifier, id); }
    int SetPassword(const char* text) { return With(SA_DoChangeControllerSEDEncryptionAdapterPassword, text); }
    int UsePassword(bool in_use) { return Code(SA_DoChangeControllerSEDEncryptionAdapterPasswordState(info, in_use)); }
    int Update(const char* current_key = nullptr) { return With(SA_UpdateControllerSEDEncryptionInfo, current_key); }

    std::string Identifier() const { return Text(SA_GetControllerSEDEncryptionMasterKeyIdentifier); }

    SA_CONTROLLER_SED_INFO* info = nullptr;
};

TEST_F(SedSettings, TurningOnNeedsItsCredentialsAndTakesTheDefaultIdentifier)
{
    Stage([](sim::Controller& built) {
        Off(built);
        built.wwn = 0x5001'2345'6789'0123;
    });
    EXPECT_EQ(Identifier(), std::string(300, '#'));
    // Nothing is staged, hence 2. The key is refused until the mode is staged; from then on Update
    // names the credential that is missing, 5 for the key and 8 for the password.
    EXPECT_EQ(Update(), 2);
    EXPECT_EQ(SetKey(kNewKey), 2);
    EXPECT_EQ(SetMode(kLocalKey), 1);
    EXPECT_EQ(Update(), 5);
    EXPECT_EQ(SetKey(kNewKey), 1);
    EXPECT_EQ(UsePassword(true), 0);
    EXPECT_EQ(Update(), 8);
    // The log may tell whether a credential is present, but not what it is.
    EXPECT_THAT(log.Take(), testing::Contains(HasSubstr("Flags=0x00000013, NewMasterKey=Not Empty, "
                                                        "NewAdapterPassword=Empty\n   Current SED config: Mode=1")));
    EXPECT_EQ(SetPassword(kPassword), 0);
    EXPECT_EQ(Update(), 0);

    const std::string identifier = "5001234567890123P3200-8i4e";
    // Password, key and identifier start at 0, 32 and 64, and the last four bytes stay zero. No
    // identifier was staged, so the default goes out; it begins with the 16 hexadecimal digits of
    // the WWN set above.
    EXPECT_EQ(TakeWrites(), Writes{Command(1, 100, {{0, kPassword}, {32, kNewKey}, {64, identifier}})});
    EXPECT_EQ(SA_GetControllerSEDEncryptionStatus(cda), 0x32U);
    EXPECT_EQ(Identifier(), identifier);
}

TEST_F(SedSettings, PasswordAndKeyStagedTogetherAreBothSentWithTheOldKey)
{
    Stage();
    ASSERT_EQ(UsePassword(true), 0);
    ASSERT_EQ(SetPassword(kPassword), 0);
    ASSERT_EQ(SetKey(kNewKey), 1);
    ASSERT_EQ(SetIdentifier("rack"), 1);
    // Both writes prove themselves with the old key, so the password has to go first: after the
    // key change kKey would no longer be the controller's key.
    const Write password = Command(2, 64, {{0, kPassword}, {32, kKey}});

    // When the password write fails, the key change is not sent at all.
    controller.Fail(sim::Bmic::kManagedSed, {.index = 2, .is_write = true, .times = 1});
    EXPECT_EQ(Update(kKey), 3);
    EXPECT_EQ(TakeWrites(), Writes{password});

    // This time the password is stored, as status 0x32 shows, and the key change fails. The record
    // keeps all that was staged, so the retry sends both writes again.
    controller.Fail(sim::Bmic::kManagedSed, {.index = 3, .is_write = true, .times = 1});
    EXPECT_EQ(Update(kKey), 3);
    EXPECT_EQ(SA_GetControllerSEDEncryptionStatus(cda), 0x32U);
    controller.ClearLog();

    EXPECT_EQ(Update(kKey), 0);
    EXPECT_EQ(TakeWrites(), (Writes{password, Command(3, 96, {{0, kKey}, {32, kNewKey}, {64, "rack"}})}));
    EXPECT_EQ(controller.State().managed_sed.key.secret, kNewKey);
    EXPECT_EQ(Identifier(), "rack");
}

TEST_F(SedSettings, WrongCurrentKeyChangesNothing)
{
    Stage();
    const sim::ManagedSed before = controller.State().managed_sed;
    ASSERT_EQ(SetKey(kNewKey), 1);
    // A missing and a malformed current key, 6 and 7, are caught before sending. A well-formed but
    // wrong one is refused by the controller with 3 and accounts for the one write, whose
    // identifier field is zero because none was staged.
    EXPECT_EQ(Update(), 6);
    EXPECT_EQ(Update("Sh0rt-s"), 7);
    EXPECT_EQ(Update(kWrong), 3);
    EXPECT_EQ(TakeWrites(), Writes{Command(3, 96, {{0, kWrong}, {32, kNewKey}})});
    EXPECT_EQ(controller.State().managed_sed, before);

    ReportStatus(0x40);
    EXPECT_EQ(Update(kKey), 4);
}

TEST_F(SedSettings, WhatIsWithdrawnIsNotSent)
{
    Stage([](sim::Controller& built) { sim::ManageSeds(built, {kKey, "rack 1"}, kPassword); });
    ASSERT_EQ(SetPassword(kWrong), 0);
    ASSERT_EQ(SetKey(kNewKey), 1);
    ASSERT_EQ(SetIdentifier("other"), 1);
    // An empty text withdraws the staged value and is answered like a success. With all three
    // gone, Update has nothing to send.
    EXPECT_EQ(SetKey(""), 1);
    EXPECT_EQ(SetIdentifier(""), 1);
    EXPECT_EQ(SetPassword(""), 0);
    EXPECT_EQ(Update(kKey), 2);

    ASSERT_EQ(SetPassword(kWrong), 0);
    ASSERT_EQ(UsePassword(false), 0);
    EXPECT_EQ(Update(kKey), 0);
    // Ending the use of the password drops the staged one: its 32 bytes are zero and the current
    // key follows them. The status below lacks the 0x10 that it has with a password.
    EXPECT_EQ(TakeWrites(), Writes{Command(2, 64, {{32, kKey}})});
    EXPECT_EQ(SA_GetControllerSEDEncryptionStatus(cda), 0x22U);
}

TEST_F(SedSettings, TurningOffWaitsForEncryptedDrivesAndDropsWhatWasStaged)
{
    Stage([](sim::Controller& built) { sim::AddLogicalDrive(built, sim::Raid::k1, {4, 5}).sed_flags = 1; });
    EXPECT_EQ(Code(SA_CanChangeControllerSEDEncryptionMode(info, kOff)), 4);
    EXPECT_EQ(Code(SA_CanChangeControllerSEDEncryptionMode(info, kLocalKey)), 2);
    EXPECT_EQ(Code(SA_CanChangeControllerSEDEncryptionMode(info, kRemoteKey)), 1);
    Stage(Locked);
    EXPECT_EQ(Code(SA_CanChangeControllerSEDEncryptionMode(info, kOff)), 3);

    Stage();
    // Staging kOff discards the staged key. Going back to kLocalKey then counts as turning on
    // afresh, so Update asks for a key with 5.
    ASSERT_EQ(SetKey(kNewKey), 1);
    ASSERT_EQ(SetMode(kOff), 1);
    ASSERT_EQ(SetMode(kLocalKey), 1);
    EXPECT_EQ(Update(), 5);
    ASSERT_EQ(SetMode(kOff), 1);
    EXPECT_EQ(Update(), 0);
    // Turning off takes no current key and carries no data.
    EXPECT_EQ(TakeWrites(), Writes{Command(4, 0)});
    EXPECT_EQ(SA_GetControllerSEDEncryptionStatus(cda), 1U);
}

TEST_F(SedSettings, ChecksGiveTheirReasons)
{
    const auto key = SA_CanChangeControllerSEDEncryptionMasterKey;
    const auto identifier = SA_CanChangeControllerSEDEncryptionMasterKeyIdentifier;
    const auto password = SA_CanChangeControllerSEDEncryptionAdapterPassword;
    // No record has been fetched, so both calls get a null one.
    EXPECT_EQ(SetKey(kKey), 2);
    EXPECT_EQ(Update(), 1);

    Stage();
    // Without a text the Can call tells whether a change is possible at all, while the Do call
    // refuses the same input.
    EXPECT_EQ(With(key, nullptr), 0);
    EXPECT_EQ(SetKey(nullptr), 2);
    // A text of size 0 and a null pointer with a size are separate errors, 3 and 4.
    EXPECT_EQ(Code(key(info, kKey, 0)), 3);
    EXPECT_EQ(Code(key(info, nullptr, 9)), 4);
    EXPECT_EQ(With(key, "Sh0rt-s"), 5);
    EXPECT_EQ(With(identifier, "\t"), 5);
    EXPECT_EQ(With(identifier, "rack 1"), 6);
    // The size may leave out the terminator; With always counts it.
    EXPECT_EQ(Code(identifier(info, "rack", 4)), 0);
    EXPECT_EQ(With(password, kPassword), 6);
    EXPECT_EQ(Code(SA_CanChangeControllerSEDEncryptionAdapterPasswordState(info, false)), 3);
    ASSERT_EQ(UsePassword(true), 0);
    ASSERT_EQ(SetPassword(kPassword), 0);
    EXPECT_EQ(With(password, kPassword), 4);
    EXPECT_EQ(With(password, "Sh0rt-s"), 5);
    // With a key staged as well, another password is refused with 3. The tests that change both on
    // a controller that is already on stage the password first.
    ASSERT_EQ(SetKey(kNewKey), 1);
    EXPECT_EQ(With(password, kWrong), 3);

    Stage(Locked);
    EXPECT_EQ(With(key, kNewKey), 7);
    EXPECT_EQ(With(identifier, "other"), 8);
}

TEST_F(SedSettings, RecordIsRefusedWithAReason)
{
    Begin(Unsupported);
    EXPECT_EQ(Fetch(), 1);
    Begin([](sim::Controller& built) {
        built.settings.identify.set(wire::IDENTIFY_CONTROLLER::encryption_enabled, true);
    });
    EXPECT_EQ(Fetch(), 4);
    Stage();
    EXPECT_EQ(Code(SA_GetControllerSEDEncryptionInfoForUpdate(cda, nullptr)), 3);
    {
        // The braces end the failing allocations before the last fetch, which has to be refused
        // for the status alone.
        const support::FailingAllocation failing(1);
        EXPECT_EQ(Fetch(), 2);
    }
    ReportStatus(0x02);
    EXPECT_EQ(Fetch(), 5);
}

TEST_F(SedSettings, OnlyTheRightPasswordUnlocks)
{
    const auto can_unlock = [this] { return Code(SA_CanUnlockControllerWithSEDEncryption(cda, SIZED(kPassword))); };
    Begin(Unsupported);
    EXPECT_EQ(can_unlock(), 2);
    Begin(Off);
    EXPECT_EQ(can_unlock(), 3);
    Begin();
    EXPECT_EQ(can_unlock(), 4);
    EXPECT_EQ(SA_GetSEDEncryptionAdapterPasswordStatus(cda), 0U);

    Begin(Locked);
    EXPECT_EQ(Code(SA_CanUnlockControllerWithSEDEncryption(cda, nullptr, 0)), 6);
    // Here true means unlocked, and the state confirms it: the wrong password is sent too, but
    // leaves the controller locked.
    EXPECT_FALSE(SA_DoUnlockControllerWithSEDEncryption(cda, SIZED(kWrong)));
    EXPECT_TRUE(controller.State().managed_sed.locked);
    EXPECT_TRUE(SA_DoUnlockControllerWithSEDEncryption(cda, SIZED(kPassword)));
    EXPECT_EQ(TakeWrites(), (Writes{Command(5, 32, {{0, kWrong}}), Command(5, 32, {{0, kPassword}})}));
    EXPECT_EQ(can_unlock(), 7);

    // The answer is made of bytes 1 to 5, low byte first: 01 02 03 84 05 becomes 0x0584030201. The
    // 0xFF in byte 0 is passed over.
    controller.Overwrite(sim::Bmic::kManagedSed, 0, {0xFF, 1, 2, 3, 0x84, 5}, {.index = 1, .times = 1});
    EXPECT_EQ(SA_GetSEDEncryptionAdapterPasswordStatus(cda), 0x05'8403'0201U);
    controller.Edit([](sim::Controller& state) { state.managed_sed.attempts = 0; });
    EXPECT_EQ(can_unlock(), 5);
}

TEST_F(SedSettings, IdentifiersThatFillTheirFieldsComeWholeAndTerminated)
{
    Begin();
    // Room for the 32 characters of a full field and a terminator.
    std::array<char, 33> first{};
    std::array<char, 33> second{};
    const auto read = [&](std::uint16_t drive, std::size_t size) {
        SA_GetForeignSEDKeyIdentifier(cda, drive, first.data(), first.size(), second.data(), size);
        return std::string(first.data()) + "|" + second.data();
    };
    EXPECT_EQ(read(300, 33), "rack 2|");
    // A size of 32 has no room for the terminator, so the call leaves the buffers alone and the
    // text of drive 300 is still in them. With 33 the call goes through, and drive 4, which is not
    // foreign, leaves both empty.
    EXPECT_EQ(read(4, 32), "rack 2|");
    EXPECT_EQ(read(4, 33), "|");

    // Fills both neighbouring fields to their last byte. Without a terminator added by the
    // library, the first text would run on into what follows it.
    controller.Overwrite(sim::Bmic::kManagedSed, 0, sim::Bytes(32, 'a'), {.drive = 6, .index = 3});
    controller.Overwrite(sim::Bmic::kManagedSed, 32, sim::Bytes(32, 'b'), {.drive = 6, .index = 3});
    EXPECT_EQ(read(6, 33), std::string(32, 'a') + "|" + std::string(32, 'b'));
    // One byte more than the field holds; the 33rd must not show up in the identifier.
    controller.Overwrite(sim::Bmic::kManagedSed, 0, sim::Bytes(33, 'c'), {.index = 4});
    Rescan();
    EXPECT_EQ(Identifier(), std::string(32, 'c'));

    EXPECT_STREQ(SA_GetSEDEncryptionDefaultMasterKeyIdentifier(cda, first.data(), 32), "");
    EXPECT_THAT(log.Take(), testing::Contains(HasSubstr("must be at least 33 bytes\n")));
}

}  // namespace
