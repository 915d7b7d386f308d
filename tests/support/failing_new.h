// A test program that includes this header links with `LINKER:--wrap=_Znwm`. Only the calls of operator new that are
// linked into it are counted: a shared library keeps its own, as the simulated machine does.
#pragma once

#include <atomic>
#include <cstddef>
#include <new>
#include <thread>

namespace support {

/// Makes the n-th operator new that one thread calls within its scope throw, counted from 1.
class FailingNew {
public:
    explicit FailingNew(long n, std::thread::id thread = std::this_thread::get_id())
    {
        thread_ = thread;
        countdown_ = n;
    }
    FailingNew(const FailingNew&) = delete;
    FailingNew& operator=(const FailingNew&) = delete;
    ~FailingNew() { countdown_ = 0; }

    bool HasStruck() const { return countdown_ < 0; }

    static bool StrikesNow()
    {
        if (countdown_ <= 0 || std::this_thread::get_id() != thread_.load()) return false;
        if (--countdown_ != 0) return false;
        countdown_ = -1;
        return true;
    }

private:
    static inline std::atomic<long> countdown_;
    static inline std::atomic<std::thread::id> thread_;
};

/// Makes every operator new of at least `size` bytes that one thread calls within its scope throw: a shortage that
/// lasts.
class ShortOfMemory {
public:
    ShortOfMemory(std::size_t size, std::thread::id thread)
    {
        thread_ = thread;
        struck_ = 0;
        size_ = size;
    }
    ShortOfMemory(const ShortOfMemory&) = delete;
    ShortOfMemory& operator=(const ShortOfMemory&) = delete;
    ~ShortOfMemory() { size_ = 0; }

    /// How many allocations have failed so far.
    static long Struck() { return struck_; }

    static bool StrikesNow(std::size_t size)
    {
        const std::size_t least = size_;
        if (least == 0 || size < least || std::this_thread::get_id() != thread_.load()) return false;
        ++struck_;
        return true;
    }

private:
    static inline std::atomic<std::size_t> size_;
    static inline std::atomic<long> struck_;
    static inline std::atomic<std::thread::id> thread_;
};

}  // namespace support

// The wrapper passes every other call on to the allocator that would have had it, so every delete still meets its own
// new and a sanitizer keeps its allocator. It is visible, because the linker also wraps what the sanitizers' libraries
// refer to.
extern "C" void* __real__Znwm(std::size_t size);
extern "C" [[gnu::used, gnu::visibility("default")]] inline void* __wrap__Znwm(std::size_t size)
{
    if (support::FailingNew::StrikesNow() || support::ShortOfMemory::StrikesNow(size)) throw std::bad_alloc();
    return __real__Znwm(size);
}
