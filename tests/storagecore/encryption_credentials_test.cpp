/*
 * Checks the rules for encryption passwords, master keys, recovery texts and boot passwords at the
 * edges of their lengths and character sets, and then runs the random generators' results through
 * the same validators. ExpectAnswers calls a validator for a table of texts. Most answers are sums
 * of bits, one for each broken rule, but the boot password gets a plain code.
 */
#include "storagecore/encryption_credentials.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "storc_encryption/random_credentials.h"

namespace {

using Mode = SA_ENCRYPTION_MODE;

std::string Of(std::size_t length) { return std::string(length, 'x'); }

// The length is passed along with the text, so blanks and embedded zeros reach the validator.
// Arguments such as the mode go between the controller and the text.
template <class Validator, class... Arguments>
void ExpectAnswers(std::initializer_list<std::pair<std::string, int>> cases, Validator validator,
                   Arguments... arguments)
{
    for (const auto& [text, answer] : cases) {
        EXPECT_EQ(static_cast<int>(validator(nullptr, arguments..., text.data(), text.size())), answer) << text;
    }
}

// Lengths from 8 to 16 are accepted. Small letters alone miss three classes, which adds up to 0xE.
// A blank is forbidden, 0x40, and does not count as a special character either, 0x8. In the last
// text the classes are looked for up to the zero, so the tildes behind it do not help, yet its
// length still counts as 8.
TEST(EncryptionCredentials, PasswordNeedsAllFourClassesAndNoBlank)
{
    ExpectAnswers({{"aB3~aB3!", 0},
                   {"aB3~aB3", 0x10},
                   {"aB3~" + Of(12), 0},
                   {"aB3~" + Of(13), 0x20},
                   {"abcdefgh", 0xE},
                   {"AB3~AB3~", 0x1},
                   {"aB3 aB3x", 0x48},
                   {"aB3~aB3\xE4", 0x40},
                   {std::string("aB3x\0~~~", 8), 0x8}},
                  SA_CheckEncryptionPassword);
    EXPECT_EQ(SA_CheckEncryptionPassword(nullptr, nullptr, 8), 0x80);
}

TEST(EncryptionCredentials, TextsKeepToTheirLengthsAndToPrintableCharacters)
{
    for (const Mode mode : {Mode::kExpress, Mode::kLocal}) {
        ExpectAnswers({{Of(9), 1}, {Of(9) + " ", 0}, {Of(32), 0}, {Of(33), 2}, {Of(9) + "\t", 4}},
                      SA_CheckEncryptionMasterKey, mode);
    }
    ExpectAnswers({{"", 1}, {"k", 0}, {Of(63), 0}, {Of(64), 2}}, SA_CheckEncryptionMasterKey, Mode::kRemote);
    // Without a mode each key gets 0x10, and its length is not judged: 99 characters add nothing,
    // but the unprintable one adds 4.
    ExpectAnswers({{Of(99), 0x10}, {"\x7F", 0x14}}, SA_CheckEncryptionMasterKey, Mode::kNone);
    ExpectAnswers({{Of(15), 1}, {Of(16), 0}, {Of(256), 0}, {Of(257), 2}}, SA_CheckEncryptionRecoveryQuestion);
    ExpectAnswers({{Of(15), 1}, {Of(64), 0}, {Of(65), 2}, {"\n", 5}}, SA_CheckEncryptionRecoveryAnswer);
    // These are codes and not bits: a single newline is both too short and unprintable, but gives
    // 1, as the length is judged first.
    ExpectAnswers({{"\n", 1}, {Of(8), 0}, {Of(32), 0}, {Of(33), 2}, {Of(8) + "\n", 3}, {Of(8) + '\0', 3}},
                  SA_CheckEncryptionBootPassword);
    EXPECT_EQ(SA_CheckEncryptionMasterKey(nullptr, Mode::kLocal, nullptr, 10), 8);
    EXPECT_EQ(static_cast<int>(SA_CheckEncryptionBootPassword(nullptr, nullptr, 10)), 4);
}

TEST(EncryptionCredentials, GeneratedOnesAreValidAndNeverRepeat)
{
    std::set<std::string> seen;
    for (int round = 0; round < 50; ++round) {
        std::string buffer(40, '#');
        // Each result is copied into a string before the next call writes to the same buffer.
        const std::string password = __SA_GenerateRandomPassword(nullptr, buffer.data(), buffer.size());
        const std::string answer = __SA_GenerateRandomAnswer(buffer.data(), buffer.size());
        const std::string key = __SA_GenerateRandomKeyname(buffer.data(), buffer.size());
        ASSERT_EQ((std::array{password.size(), answer.size(), key.size()}), (std::array<std::size_t, 3>{12, 32, 14}));
        ExpectAnswers({{password, 0}}, SA_CheckEncryptionPassword);
        ExpectAnswers({{answer, 0}}, SA_CheckEncryptionRecoveryAnswer);
        ExpectAnswers({{key, 0}}, SA_CheckEncryptionMasterKey, Mode::kExpress);
        seen.insert({password, answer, key});
    }
    // Fifty rounds of three texts: a single repeat would make the set smaller.
    EXPECT_EQ(seen.size(), 150U);

    // Eleven bytes are too few for even the shortest result, the password of 12. The buffer must
    // stay untouched and not receive a shortened credential.
    std::string small(11, '#');
    __SA_GenerateRandomPassword(nullptr, small.data(), small.size());
    __SA_GenerateRandomAnswer(small.data(), small.size());
    __SA_GenerateRandomKeyname(small.data(), small.size());
    EXPECT_EQ(small, "###########");
}

}  // namespace
