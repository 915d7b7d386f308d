// The plug-in's trace lines. Patterns and arguments are those of VEKTrace: TraceData("m_ID=0x%x") << id;
#pragma once

#include <cstring>
#include <mutex>

#include "pi/ids.h"
#include "vek/trace.h"

namespace ESXI_Vaduderez {

inline VEKTrace Trace(const char* format) { return {VEK::kTracePlugin, format}; }
inline VEKTrace TraceCall(const char* format) { return {VEK::kTracePluginFunction, format}; }
inline VEKTrace TraceData(const char* format) { return {VEK::kTracePluginData, format}; }
inline VEKTrace TraceLock(const char* format) { return {VEK::kTracePluginLock, format}; }
inline VEKTrace TraceAction(const char* format) { return {VEK::kTracePluginAction, format}; }

/// Writes a function's ENTER line now, and its LEAVE line on every way out.
///
///     TracedCall call("ENTER Rename (%d)", "LEAVE Rename -> %d", drive.m_Number);
///     if (name.empty()) return call.Returns(PI::ERR_INVALID_PARAMETER);
class TracedCall {
public:
    /// The arguments fill the ENTER line. A directive in the LEAVE line receives the result.
    template <class... Arguments>
    TracedCall(const char* enter, const char* leave, const Arguments&... arguments) : m_Leave(leave)
    {
        static_cast<void>((TraceCall(enter) << ... << arguments));
    }
    TracedCall(const TracedCall&) = delete;
    TracedCall& operator=(const TracedCall&) = delete;

    ~TracedCall()
    {
        VEKTrace line = TraceCall(m_Leave);
        if (std::strchr(m_Leave, '%')) line << m_Result;
    }

    /// Passes the result through. Without this call the LEAVE line shows success.
    PI::_ERROR_CODE Returns(PI::_ERROR_CODE result) { return m_Result = result; }

private:
    const char* m_Leave;
    PI::_ERROR_CODE m_Result = PI::ERR_SUCCESS;
};

/// Takes the mutex between two trace lines, which show in the log who waited for it.
[[nodiscard]] inline std::unique_lock<std::mutex> TracedLock(std::mutex& mutex, const char* before, const char* after,
                                                             VEK::TraceCategory category = VEK::kTracePluginLock)
{
    VEKTrace(category, before);
    std::unique_lock lock(mutex);
    VEKTrace(category, after);
    return lock;
}

}  // namespace ESXI_Vaduderez
