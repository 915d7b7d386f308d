#include "storc_encryption/random_credentials.h"

#include <sys/random.h>

#include <cerrno>
#include <cstring>
#include <span>

#include "storagecore/encryption_credentials.h"
#include "syscore/debug.h"

namespace {

/// Draws in place until the character is in range, so that all are equally likely and no copy is left behind.
bool DrawCharacter(char& character, char lowest)
{
    do {
        if (getrandom(&character, sizeof character, 0) < 0 && errno != EINTR) return false;
    } while (character < lowest || character > '~');
    return true;
}

bool Draw(std::span<char> buffer, std::size_t length, char lowest)
{
    explicit_bzero(buffer.data(), buffer.size());
    for (char& character : buffer.first(length)) {
        if (DrawCharacter(character, lowest)) continue;
        SC_LOG_ERROR("Failed to get random bytes: errno %d\n", errno);
        explicit_bzero(buffer.data(), buffer.size());
        return false;
    }
    return true;
}

}  // namespace

char* __SA_GenerateRandomPassword(PCDA cda, char* buffer, std::size_t size)
{
    constexpr unsigned kLength = kEncryptionRandomPasswordLength;
    if (!SA_ASSERT(buffer, "password_buffer", "Invalid NULL buffer for password.") ||
        !SA_ASSERT(size >= kLength, "buffer_size >= kEncryptionRandomPasswordLength",
                   "The buffer size for random password must be at least %u.", kLength)) {
        return buffer;
    }
    while (Draw({buffer, size}, kLength, '!')) {
        if (SA_CheckEncryptionPassword(cda, buffer, kLength) == 0) break;
    }
    return buffer;
}

char* __SA_GenerateRandomAnswer(char* buffer, std::size_t size)
{
    if (SA_ASSERT(buffer && size >= kEncryptionRandomAnswerLength, "buffer_size >= kEncryptionRandomAnswerLength",
                  "The buffer size for random answer must be at least %u.", kEncryptionRandomAnswerLength)) {
        Draw({buffer, size}, kEncryptionRandomAnswerLength, ' ');
    }
    return buffer;
}

char* __SA_GenerateRandomKeyname(char* buffer, std::size_t size)
{
    if (SA_ASSERT(buffer && size >= kEncryptionRandomKeyLength, "buffer_size >= kEncryptionRandomKeyLength",
                  "The buffer size for master key must be at least %u.", kEncryptionRandomKeyLength)) {
        Draw({buffer, size}, kEncryptionRandomKeyLength, ' ');
    }
    return buffer;
}
