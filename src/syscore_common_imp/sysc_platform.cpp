#include "sysc_platform.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <limits>
#include <string_view>

#include "syscore/debug.h"
#include "syscore/memory.h"
#include "syscore/platform.h"

// These come last: they define macros with names as common as `restrict`.
#include <safe_lib.h>
#include <safe_mem_lib.h>
#include <safe_str_lib.h>

using namespace syscore;

SysCoreMutex* syscore::_SC_SysCoreLocaltimeMutex = nullptr;

namespace {

constexpr std::size_t kDefaultMaxPathSize = 4096;
constexpr std::size_t kUnknownMaxPathSize = std::numeric_limits<std::size_t>::max();

int LogFailure(int result, const char* what, const char* file, unsigned line)
{
    if (result != EOK) SC_LOG_ERROR("%s: %s:%u\n", what, file, line);
    return result;
}

}  // namespace

std::tm* SA_localtime(const std::time_t* time)
{
    const RecursiveLock lock(_SC_SysCoreLocaltimeMutex);
    return std::localtime(time);
}

std::tm* SA_localtime_s(const std::time_t* time)
{
    auto record = Allocate<std::tm>();
    const RecursiveLock lock(_SC_SysCoreLocaltimeMutex);
    // The host's threads share the C library's static record and know nothing of our lock, so stay clear of it.
    tzset();
    return record && time && localtime_r(time, record.get()) ? record.release() : nullptr;
}

std::time_t SA_mktime(std::tm* time) { return std::mktime(time); }

std::size_t _SC_GetMaxFilePathSize(const char* path)
{
    if (!path) return kUnknownMaxPathSize;
    errno = 0;
    const long limit = pathconf(path, _PC_PATH_MAX);
    if (limit >= 0) return static_cast<std::size_t>(limit);
    return errno == 0 ? kDefaultMaxPathSize : kUnknownMaxPathSize;
}

std::size_t _SC_CopyTrimmed(char* destination, std::size_t size, const char* source, std::size_t source_maximum)
{
    constexpr std::string_view kBlanks = " \t\n\r";
    if (!destination || !source) return 0;
    const std::string_view text(source, strnlen(source, source_maximum));
    const std::size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return 0;
    const std::string_view trimmed = text.substr(first, text.find_last_not_of(kBlanks) + 1 - first).substr(0, size);
    std::memmove(destination, trimmed.data(), trimmed.size());  // a text may be trimmed in place
    return trimmed.size();
}

int _SA_strcpy_s(char* destination, std::size_t size, const char* source, const char* file, unsigned line)
{
    return LogFailure(strcpy_s(destination, size, source), "Failed to strcpy_s", file, line);
}

int _SA_strcat_s(char* destination, std::size_t size, const char* source, const char* file, unsigned line)
{
    return LogFailure(strcat_s(destination, size, source), "Failed to strcat_s", file, line);
}

int _SA_strncpy_s(char* destination, std::size_t size, const char* source, std::size_t count, const char* file,
                  unsigned line)
{
    return LogFailure(strncpy_s(destination, size, source, count), "Failed to strncpy_s", file, line);
}

int _SA_strncat_s(char* destination, std::size_t size, const char* source, std::size_t count, const char* file,
                  unsigned line)
{
    return LogFailure(strncat_s(destination, size, source, count), "Failed to strncat_s", file, line);
}

int _SA_memcpy_s(void* destination, std::size_t size, const void* source, std::size_t count, const char* file,
                 unsigned line)
{
    return LogFailure(memcpy_s(destination, size, source, count), "Failed to memcpy_s", file, line);
}

std::size_t _SA_strnlen_s(const char* text, std::size_t maximum) { return strnlen_s(text, maximum); }

int _SA_sprintf_s(char* destination, std::size_t size, const char* format, ...)
{
    std::va_list arguments;
    va_start(arguments, format);
    const int result = vsprintf_s(destination, size, format, arguments);
    va_end(arguments);
    return result;
}

int _SA_vsnprintf_s(char* destination, std::size_t size, std::size_t /*unused*/, const char* format,
                    std::va_list arguments)
{
    return vsnprintf_s(destination, size, format, arguments);
}

int _SA_sscanf_s(const char* text, const char* format, ...)
{
    std::va_list arguments;
    va_start(arguments, format);
    const int result = vsscanf_s(text, format, arguments);
    va_end(arguments);
    return result;
}

char* _SA_gets_s(char* destination, std::size_t size) { return gets_s(destination, size); }

char* _SA_strtok_s(char* text, std::size_t* size, const char* delimiters, char** context)
{
    return strtok_s(text, size, delimiters, context);
}
