// The debug log of the system core and the storage core. It is silent until the host sets a callback and a level.
#pragma once

#include <cstddef>
#include <cstdint>

#include "syscore/export.h"

inline constexpr std::uint8_t kLogError = 1;  ///< Errors and failed assertions.
inline constexpr std::uint8_t kLogInfo = 2;
inline constexpr std::uint8_t kLogTrace = 3;  ///< Interface calls and successful commands.

/// As a message's mask: the message passes unless its level's mask is 0.
inline constexpr std::uint32_t kLogNoMask = 0;
inline constexpr std::uint32_t kLogAllMasks = 0xFFFFFFFF;

/// printf-style lines. The pattern brings its own line feed.
#define SC_LOG_ERROR(...) SC_DebugLog(kLogError, kLogNoMask, __VA_ARGS__)
#define SC_LOG_INFO(...) SC_DebugLog(kLogInfo, kLogNoMask, __VA_ARGS__)
#define SC_LOG_TRACE(...) SC_DebugLog(kLogTrace, kLogNoMask, __VA_ARGS__)

/// Yields `condition` as a bool. When it is false, logs "<function>:<line>: Assertion '<wording>' failed: <message>\n"
/// as an error; execution goes on. `wording` is the condition as the log shows it, which so stays the same when the
/// code changes. Both it and `message` are literals, and `message` is a printf pattern for the remaining arguments.
///
///     if (!SA_ASSERT(copy, "descriptor_copy != NULL", "Failed to allocate descriptor for pd:%u", number)) return;
#define SA_ASSERT(condition, wording, ...) SA_ASSERT_IN(__func__, condition, wording, __VA_ARGS__)

/// SA_ASSERT for a shared helper or a lambda, which reports under the name of the function that it works for.
#define SA_ASSERT_IN(function, condition, wording, message, ...)                                        \
    ::syscore::Asserted(static_cast<bool>(condition) ||                                                 \
                        (SC_LOG_ERROR("%s:%d: Assertion '" wording "' failed: " message "\n", function, \
                                      __LINE__ __VA_OPT__(, ) __VA_ARGS__),                             \
                         false))

namespace syscore {

/// Lets an assertion stand as a statement without a warning about its unused value.
constexpr bool Asserted(bool holds) { return holds; }

}  // namespace syscore

/// Runs under the debug-log lock and may log again. `mask` is the message's mask ANDed with its level's.
using SC_DEBUG_CALLBACK = void (*)(std::uint8_t level, std::uint32_t mask, const char* text);

SC_BEGIN_INTERFACE

// Every setter returns the previous value.
SC_DEBUG_CALLBACK SC_SetDebugCallback(SC_DEBUG_CALLBACK callback);

/// Messages from level 1 up to this level can pass.
std::uint8_t SC_GetDebugLogLevel();
std::uint8_t SC_SetDebugLogLevel(std::uint8_t level);

std::uint32_t SC_GetDebugLogMask();
/// Sets the global mask and the masks of all ten levels.
std::uint32_t SC_SetDebugLogMask(std::uint32_t mask);

/// Levels 1 to 10 have a mask of their own, which InitializeSysCore opens. Any other level has the global mask.
std::uint32_t SC_GetDebugLogLevelMask(std::uint8_t level);
/// Changes nothing and returns 0 for a level without a mask of its own.
std::uint32_t SC_SetDebugLogLevelMask(std::uint8_t level, std::uint32_t mask);

/// Returns 1 when the lock was released again, whether or not the message passed.
[[gnu::format(printf, 3, 4)]] std::uint32_t SC_DebugLog(std::uint8_t level, std::uint32_t mask, const char* format,
                                                        ...);
/// Logs a hex dump as one message.
void SC_LogDataBuffer(std::uint8_t level, std::uint32_t mask, const void* data, std::size_t length);

// For a caller that keeps several messages together: lock, ask the predicate, write with the bypass forms, unlock.
std::uint32_t _SC_LockDebugLog();
std::uint32_t _SC_UnlockDebugLog();
/// Whether such a message would be delivered. Also hands out the mask of its level.
bool _SC_DebugLogPredicate(std::uint8_t level, std::uint32_t mask, std::uint32_t* effective_mask);
[[gnu::format(printf, 3, 4)]] void _SC_DebugLogBypass(std::uint8_t level, std::uint32_t mask, const char* format, ...);
void _SC_LogDataBufferBypass(std::uint8_t level, std::uint32_t mask, const void* data, std::size_t length);

void _SC_InitializeDebug();
void _SC_UnInitializeDebug();

/// Ends the process. The cores themselves use SA_ASSERT, which goes on.
[[noreturn]] void __SC_assert(const char* expression, const char* message, const char* file, unsigned line);

SC_END_INTERFACE
