// The rules for the credentials of controller-based encryption. Each check gives 0 for an acceptable text.
//
// `length` counts the characters, without a terminator: pass `strnlen(text, size)`, not the size of a buffer.
#pragma once

#include "storagecore/editable_configuration.h"

/// The bits of SA_CheckEncryptionPassword.
namespace password_defect {
inline constexpr std::uint8_t kNoLowerCase = 0x1;
inline constexpr std::uint8_t kNoUpperCase = 0x2;
inline constexpr std::uint8_t kNoDigit = 0x4;
inline constexpr std::uint8_t kNoSymbol = 0x8;
inline constexpr std::uint8_t kTooShort = 0x10;
inline constexpr std::uint8_t kTooLong = 0x20;
inline constexpr std::uint8_t kBadCharacter = 0x40;
inline constexpr std::uint8_t kMissing = 0x80;
}  // namespace password_defect

/// The bits of the checks of a master key, a recovery question and a recovery answer.
namespace text_defect {
inline constexpr std::uint8_t kTooShort = 0x1;
inline constexpr std::uint8_t kTooLong = 0x2;
inline constexpr std::uint8_t kBadCharacter = 0x4;
inline constexpr std::uint8_t kMissing = 0x8;
inline constexpr std::uint8_t kBadKeyType = 0x10;
}  // namespace text_defect

enum class SA_BOOT_PASSWORD_CHECK : std::uint8_t {
    kAcceptable = 0,
    kTooShort = 1,
    kTooLong = 2,
    kBadCharacter = 3,
    kMissing = 4,
};

SC_BEGIN_INTERFACE

/// 8 to 16 printable characters without a blank; of lower case, upper case, digits and symbols at least one each.
std::uint8_t SA_CheckEncryptionPassword(PCDA cda, const char* password, std::size_t length);
/// 10 to 32 printable characters; for remote key management, where it names a key on the server, 1 to 63.
std::uint8_t SA_CheckEncryptionMasterKey(PCDA cda, SA_ENCRYPTION_MODE key_type, const char* key, std::size_t length);
/// 16 to 256 printable characters.
std::uint8_t SA_CheckEncryptionRecoveryQuestion(PCDA cda, const char* question, std::size_t length);
/// 16 to 64 printable characters.
std::uint8_t SA_CheckEncryptionRecoveryAnswer(PCDA cda, const char* answer, std::size_t length);
/// 8 to 32 printable characters. A NUL within the length is a bad character.
SA_BOOT_PASSWORD_CHECK SA_CheckEncryptionBootPassword(PCDA cda, const char* password, std::size_t length);

SC_END_INTERFACE
