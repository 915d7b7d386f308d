#include <algorithm>
#include <array>
#include <cstdarg>
#include <cstdio>
#include <span>
#include <string_view>
#include <utility>

#include "sysc_host.h"
#include "syscore/debug.h"
#include "syscore/memory.h"
#include "syscore/synchronization.h"

using namespace syscore;

namespace {

constexpr std::size_t kLevelsWithMask = 10;
using LevelMasks = std::array<std::uint32_t, kLevelsWithMask>;

constexpr LevelMasks SameForAllLevels(std::uint32_t mask)
{
    LevelMasks masks{};
    masks.fill(mask);
    return masks;
}

// Never created or deleted: a host may set up the log before InitializeSysCore and leave it on after the shut-down.
constinit SysCoreMutex _SC_SysCoreDebugMutex{
    .valid = 1, .mutex = PTHREAD_MUTEX_INITIALIZER, .released = {.valid = 1, .condition = PTHREAD_COND_INITIALIZER}};

constinit struct {
    SC_DEBUG_CALLBACK callback = nullptr;
    std::uint8_t level = 0;
    std::uint32_t mask = kLogAllMasks;
    LevelMasks level_masks = SameForAllLevels(kLogAllMasks);
} settings;

RecursiveLock LockLog() { return RecursiveLock(&_SC_SysCoreDebugMutex); }

bool HasOwnMask(std::uint8_t level) { return level >= 1 && level <= kLevelsWithMask; }

std::uint32_t& MaskOf(std::uint8_t level)
{
    return HasOwnMask(level) ? settings.level_masks[level - 1] : settings.mask;
}

void Deliver(std::uint8_t level, std::uint32_t mask, const char* text)
{
    if (settings.callback) settings.callback(level, mask & MaskOf(level), text);
}

/// The text belongs to this call alone, because the callback may log again while it still reads it.
void FormatAndDeliver(std::uint8_t level, std::uint32_t mask, const char* format, std::va_list arguments)
{
    if (!format) return;
    constexpr std::size_t kShortTextSize = 512;
    std::array<char, kShortTextSize> short_text;
    std::va_list first_pass;
    va_copy(first_pass, arguments);
    const int length = std::vsnprintf(short_text.data(), short_text.size(), format, first_pass);
    va_end(first_pass);
    if (length < 0) return;
    if (std::cmp_less(length, short_text.size())) return Deliver(level, mask, short_text.data());

    const OwnedArray<char> long_text(static_cast<std::size_t>(length) + 1);
    if (!long_text) return;
    std::vsnprintf(long_text.data(), long_text.size(), format, arguments);
    Deliver(level, mask, long_text.data());
}

constexpr std::string_view kDumpHeading =
    "\n"
    "0F 0E 0D 0C 0B 0A 09 08 07 06 05 04 03 02 01 00 |      | 0123456789ABCDEF\n"
    "----------------------------------------------- + ---- + ----------------\n";
constexpr std::size_t kBytesPerLine = 16;
constexpr std::size_t kHexCellWidth = sizeof "FF " - 1;
constexpr std::size_t kLongestOffsetSize = sizeof "| FFFFFFFFFFFFFFFF | ";
constexpr std::size_t kLongestDumpLine = kBytesPerLine * kHexCellWidth + kLongestOffsetSize + kBytesPerLine + 1;

/// Writes at most kLongestDumpLine characters and returns the position after them.
char* WriteDumpLine(char* out, std::size_t offset, std::span<const std::uint8_t> bytes)
{
    out = std::fill_n(out, (kBytesPerLine - bytes.size()) * kHexCellWidth, ' ');
    for (auto byte = bytes.rbegin(); byte != bytes.rend(); ++byte) {
        out += std::snprintf(out, kHexCellWidth + 1, "%02X ", *byte);
    }
    out += std::snprintf(out, kLongestOffsetSize, "| %04lX | ", offset);
    for (const std::uint8_t byte : bytes) *out++ = byte >= ' ' && byte <= '~' ? static_cast<char>(byte) : '.';
    *out++ = '\n';
    return out;
}

}  // namespace

SC_DEBUG_CALLBACK SC_SetDebugCallback(SC_DEBUG_CALLBACK callback)
{
    const auto lock = LockLog();
    return std::exchange(settings.callback, callback);
}

std::uint8_t SC_GetDebugLogLevel()
{
    const auto lock = LockLog();
    return settings.level;
}

std::uint8_t SC_SetDebugLogLevel(std::uint8_t level)
{
    const auto lock = LockLog();
    return std::exchange(settings.level, level);
}

std::uint32_t SC_GetDebugLogMask()
{
    const auto lock = LockLog();
    return settings.mask;
}

std::uint32_t SC_SetDebugLogMask(std::uint32_t mask)
{
    const auto lock = LockLog();
    settings.level_masks = SameForAllLevels(mask);
    return std::exchange(settings.mask, mask);
}

std::uint32_t SC_GetDebugLogLevelMask(std::uint8_t level)
{
    const auto lock = LockLog();
    return MaskOf(level);
}

std::uint32_t SC_SetDebugLogLevelMask(std::uint8_t level, std::uint32_t mask)
{
    const auto lock = LockLog();
    return HasOwnMask(level) ? std::exchange(MaskOf(level), mask) : 0;
}

std::uint32_t SC_DebugLog(std::uint8_t level, std::uint32_t mask, const char* format, ...)
{
    _SC_LockDebugLog();
    if (_SC_DebugLogPredicate(level, mask, nullptr)) {
        std::va_list arguments;
        va_start(arguments, format);
        FormatAndDeliver(level, mask, format, arguments);
        va_end(arguments);
    }
    return _SC_UnlockDebugLog();
}

void SC_LogDataBuffer(std::uint8_t level, std::uint32_t mask, const void* data, std::size_t length)
{
    const auto lock = LockLog();
    if (_SC_DebugLogPredicate(level, mask, nullptr)) _SC_LogDataBufferBypass(level, mask, data, length);
}

std::uint32_t _SC_LockDebugLog() { return _SC_RecursiveMutexLock(&_SC_SysCoreDebugMutex); }

std::uint32_t _SC_UnlockDebugLog() { return _SC_RecursiveMutexUnlock(&_SC_SysCoreDebugMutex); }

bool _SC_DebugLogPredicate(std::uint8_t level, std::uint32_t mask, std::uint32_t* effective_mask)
{
    const std::uint32_t open = MaskOf(level);
    if (effective_mask) *effective_mask = open;
    if (level == 0 || level > settings.level || !settings.callback) return false;
    return (mask == kLogNoMask ? open : mask & open) != 0;
}

void _SC_DebugLogBypass(std::uint8_t level, std::uint32_t mask, const char* format, ...)
{
    std::va_list arguments;
    va_start(arguments, format);
    FormatAndDeliver(level, mask, format, arguments);
    va_end(arguments);
}

void _SC_LogDataBufferBypass(std::uint8_t level, std::uint32_t mask, const void* data, std::size_t length)
{
    const std::span bytes(static_cast<const std::uint8_t*>(data), data ? length : 0);
    const std::size_t lines = (bytes.size() + kBytesPerLine - 1) / kBytesPerLine;
    const OwnedArray<char> text(kDumpHeading.size() + lines * kLongestDumpLine + 1);
    if (!text) return;
    char* out = std::ranges::copy(kDumpHeading, text.data()).out;
    for (std::size_t offset = 0; offset < bytes.size(); offset += kBytesPerLine) {
        out = WriteDumpLine(out, offset, bytes.subspan(offset, std::min(kBytesPerLine, bytes.size() - offset)));
    }
    Deliver(level, mask, text.data());
}

void _SC_InitializeDebug()
{
    const auto lock = LockLog();
    settings.level_masks = SameForAllLevels(kLogAllMasks);
}

// Nothing to release: the lock and the settings last as long as the process.
void _SC_UnInitializeDebug() {}

void __SC_assert(const char* expression, const char* message, const char* file, unsigned line)
{
    _SC_LockUp(expression, message, file, line);
}
