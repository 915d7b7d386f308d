// What the two cores use in place of the C library: local time and bounded strings.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <ctime>

#include "syscore/export.h"

SC_BEGIN_INTERFACE

/// Points to the C library's static record, which the next conversion on any thread overwrites.
std::tm* SA_localtime(const std::time_t* time);
/// A record of the caller's own, to be freed with _SA_free. Null when out of memory or when the time has no date.
std::tm* SA_localtime_s(const std::time_t* time);
std::time_t SA_mktime(std::tm* time);

/// 4096 when the system sets no limit; all ones for a null path or an error.
std::size_t _SC_GetMaxFilePathSize(const char* path);
std::uint32_t SC_GetCurrentProcessID();

/// Copies the source, which ends at its NUL or after `source_maximum` characters, without the spaces, tabs and line
/// ends around it. Writes at most `size` characters and no terminator; returns their number.
std::size_t _SC_CopyTrimmed(char* destination, std::size_t size, const char* source, std::size_t source_maximum);

// These five return 0 or safeclib's error code, and log a failure with the caller's file and line.
int _SA_strcpy_s(char* destination, std::size_t size, const char* source, const char* file = __builtin_FILE(),
                 unsigned line = __builtin_LINE());
int _SA_strcat_s(char* destination, std::size_t size, const char* source, const char* file = __builtin_FILE(),
                 unsigned line = __builtin_LINE());
int _SA_strncpy_s(char* destination, std::size_t size, const char* source, std::size_t count,
                  const char* file = __builtin_FILE(), unsigned line = __builtin_LINE());
int _SA_strncat_s(char* destination, std::size_t size, const char* source, std::size_t count,
                  const char* file = __builtin_FILE(), unsigned line = __builtin_LINE());
int _SA_memcpy_s(void* destination, std::size_t size, const void* source, std::size_t count,
                 const char* file = __builtin_FILE(), unsigned line = __builtin_LINE());

// These return what their safeclib namesakes return, and log nothing.
std::size_t _SA_strnlen_s(const char* text, std::size_t maximum);
[[gnu::format(printf, 3, 4)]] int _SA_sprintf_s(char* destination, std::size_t size, const char* format, ...);
int _SA_vsnprintf_s(char* destination, std::size_t size, std::size_t unused, const char* format,
                    std::va_list arguments);
[[gnu::format(scanf, 2, 3)]] int _SA_sscanf_s(const char* text, const char* format, ...);
char* _SA_gets_s(char* destination, std::size_t size);
char* _SA_strtok_s(char* text, std::size_t* size, const char* delimiters, char** context);

SC_END_INTERFACE
