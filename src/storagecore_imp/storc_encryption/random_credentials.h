// The credentials of an express set-up, drawn from the kernel's generator.
#pragma once

#include "storagecore/types.h"

inline constexpr unsigned kEncryptionRandomPasswordLength = 12;
inline constexpr unsigned kEncryptionRandomAnswerLength = 32;
inline constexpr unsigned kEncryptionRandomKeyLength = 14;

// Each gives the buffer. One that is too small for the characters is left as it is; without randomness it stays zeroed.
char* __SA_GenerateRandomPassword(PCDA cda, char* buffer, std::size_t size);
char* __SA_GenerateRandomAnswer(char* buffer, std::size_t size);
char* __SA_GenerateRandomKeyname(char* buffer, std::size_t size);
