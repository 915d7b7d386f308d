#pragma once

#include <string>
#include <vector>

#include "syscore/debug.h"

namespace support {

/// Collects the debug log of the two cores, up to a level, for a scope. One at a time.
class DebugLog {
public:
    explicit DebugLog(std::uint8_t up_to = kLogError)
    {
        SC_SetDebugCallback([](std::uint8_t, std::uint32_t, const char* text) { lines_.emplace_back(text); });
        SC_SetDebugLogLevel(up_to);
    }
    DebugLog(const DebugLog&) = delete;
    DebugLog& operator=(const DebugLog&) = delete;
    ~DebugLog()
    {
        SC_SetDebugLogLevel(0);
        SC_SetDebugCallback(nullptr);
        lines_.clear();
    }

    /// Hands over, and forgets, the messages so far.
    std::vector<std::string> Take()
    {
        std::vector<std::string> taken;
        _SC_LockDebugLog();
        taken.swap(lines_);
        _SC_UnlockDebugLog();
        return taken;
    }

private:
    static inline std::vector<std::string> lines_;
};

}  // namespace support
