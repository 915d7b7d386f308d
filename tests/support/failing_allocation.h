// A test program that includes this header links with `LINKER:--wrap=_SA_malloc`.
#pragma once

#include <atomic>
#include <cstddef>

namespace support {

/// Makes the n-th _SA_malloc of its scope fail, counted from 1.
class FailingAllocation {
public:
    explicit FailingAllocation(long n) { countdown_ = n; }
    FailingAllocation(const FailingAllocation&) = delete;
    FailingAllocation& operator=(const FailingAllocation&) = delete;
    ~FailingAllocation() { countdown_ = 0; }

    bool HasStruck() const { return countdown_ <= 0; }
    static bool StrikesNow() { return countdown_-- == 1; }

private:
    static inline std::atomic<long> countdown_;
};

}  // namespace support

extern "C" void* __real__SA_malloc(std::size_t size, const char* file, unsigned line);

extern "C" [[gnu::used]] inline void* __wrap__SA_malloc(std::size_t size, const char* file, unsigned line)
{
    return support::FailingAllocation::StrikesNow() ? nullptr : __real__SA_malloc(size, file, line);
}
