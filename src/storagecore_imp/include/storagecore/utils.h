// Small pure functions: texts, checksums, arithmetic and byte order. Hexadecimal digits are upper case.
#pragma once

#include <cstdio>

#include "storagecore/types.h"

SC_BEGIN_INTERFACE

/// An array's letters, in the manner of spreadsheet columns: 0 is "A", 26 is "AA". Eight bytes hold any number's.
char* SA_ConvertNumberToArrayID(char* buffer, std::uint32_t number);
/// Leaves a buffer that is too small empty.
char* SA_ConvertNumberToArrayIDSafe(char* buffer, std::size_t size, std::uint32_t number);

/// The value in base 10, 16, 8 and 2. Buffers of 21, 17, 23 and 65 bytes hold any value.
char* SA_ultoa(std::uint64_t value, char* buffer);
char* SA_ultoxa(std::uint64_t value, char* buffer);
char* SA_ultooa(std::uint64_t value, char* buffer);
char* SA_ultoba(std::uint64_t value, char* buffer);
char* SA_ltoa(std::int64_t value, char* buffer);

/// Two digits a byte and a terminator. No bytes, or a destination that is too small, leave the destination as it was.
void SA_ConvertBufferToHexString(char* destination, const void* bytes, std::size_t count);
void SA_ConvertBufferToHexStringSafe(char* destination, std::size_t size, const void* bytes, std::size_t count);

/// Copies a fixed-width text field into a zeroed destination, which is not terminated when the text fills it.
/// A character that is not allowed becomes `replacement`; a replacement of 0 drops it.
char* __SA_ConvertCharBufferToString(const void* source, std::size_t length, char* destination, std::size_t size,
                                     bool trim_leading, bool trim_trailing, bool allow_any_character,
                                     bool allow_unprintable, char replacement);

/// False for a null or empty text.
bool SA_IsDigitString(const char* text);
int SA_stricmp(const char* a, const char* b);
int SA_strnicmp(const char* a, const char* b, std::size_t count);

/// The index of the first character at or after `start` that occurs in `set`, or -1.
std::ptrdiff_t SA_find_first_of(const char* text, const char* set, std::size_t start);
std::ptrdiff_t SA_find_first_of_safe(const char* text, std::size_t text_size, const char* set, std::size_t set_size,
                                     std::size_t start);

/// CRC-32/ISO-HDLC.
std::uint32_t SA_crc32(const void* bytes, std::uint32_t length);
/// CRC-8/SMBUS.
std::uint8_t SA_crc8(const void* bytes, std::uint32_t length);

/// A hexadecimal table of 16 bytes a line, with the first byte of a line on the right.
void SA_print_table(std::FILE* stream, const void* bytes, std::size_t length);

/// Both are 0 when either argument is.
std::uint64_t SA_gcd(std::uint64_t a, std::uint64_t b);
std::uint64_t SA_lcm(std::uint64_t a, std::uint64_t b);

/// Moves later duplicates behind the lowered `*count`; the other elements keep their order. `compare` gives 0 for
/// equal elements. Quadratic: meant for short lists.
void SA_uniq(void* array, std::size_t* count, std::size_t element_size, int (*compare)(const void*, const void*));

std::uint32_t __SA_PopCount(std::uint32_t value);
std::uint32_t __SA_MemoryPopCount(const void* bytes, std::size_t length);

bool SA_IsHostLittleEndian();
std::uint16_t SA_SwapInt16Endianness(std::uint16_t value);
std::uint32_t SA_SwapInt32Endianness(std::uint32_t value);
std::uint64_t SA_SwapInt64Endianness(std::uint64_t value);
std::uint16_t SA_ConvertInt16ToLittleEndian(std::uint16_t value);
std::uint32_t SA_ConvertInt32ToLittleEndian(std::uint32_t value);
std::uint64_t SA_ConvertInt64ToLittleEndian(std::uint64_t value);
std::uint16_t SA_ConvertInt16ToBigEndian(std::uint16_t value);
std::uint32_t SA_ConvertInt32ToBigEndian(std::uint32_t value);
std::uint64_t SA_ConvertInt64ToBigEndian(std::uint64_t value);

SC_END_INTERFACE
