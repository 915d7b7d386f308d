// Reading one of the controller's records, editing it, and sending it back only if that changed it.
#pragma once

#include <functional>

#include "syscore/debug.h"
#include "syscore/memory.h"

/// What an update logs. Each text is a printf pattern that may show `subject` with one %u, or null to say nothing.
struct UpdateTexts {
    const char* unchanged = nullptr;
    const char* sending = nullptr;
    const char* failed = nullptr;
    unsigned subject = 0;
    std::uint8_t unchanged_level = kLogInfo;

    void Log(std::uint8_t level, const char* pattern) const
    {
        if (pattern) SC_DebugLog(level, kLogNoMask, pattern, subject);
    }
};

/// Owns the buffer from one of the ...ForUpdate functions, and is false when that gave none. `Same` tells whether two
/// records mean the same to the controller.
///
///     RecordUpdate cache(SA_GetCacheConfigStatusBufferForUpdate(cda));
///     if (!cache) return false;
///     cache->set(Cache::wait_for_cache_room, true);
///     return cache.SendIfChanged(std::bind_front(SA_UpdateCacheConfigStatus, cda), {.failed = "Set failed\n"});
template <class Record, auto Same = std::equal_to<>{}>
class RecordUpdate {
public:
    explicit RecordUpdate(Record* buffer) : buffer_(buffer), as_read_(buffer ? *buffer : Record{}) {}

    explicit operator bool() const { return buffer_ != nullptr; }
    Record* operator->() const { return buffer_.get(); }
    Record& operator*() const { return *buffer_; }

    /// The last use of this object: `write` takes the buffer over. False only when a write was needed and failed.
    template <class Write>
    bool SendIfChanged(const Write& write, const UpdateTexts& texts)
    {
        if (Same(*buffer_, as_read_)) {
            texts.Log(texts.unchanged_level, texts.unchanged);
            return true;
        }
        texts.Log(kLogInfo, texts.sending);
        if (write(buffer_.release())) return true;
        texts.Log(kLogError, texts.failed);
        return false;
    }

private:
    syscore::Owned<Record> buffer_;
    Record as_read_;
};
