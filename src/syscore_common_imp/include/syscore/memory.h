// All memory of the two cores comes from _SA_malloc. Nothing here throws: without memory an owner stays empty.
#pragma once

#include <cstddef>
#include <limits>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

#include "syscore/export.h"

SC_BEGIN_INTERFACE

void* _SA_malloc(std::size_t size, const char* file = nullptr, unsigned line = 0);
void* _SA_realloc(void* block, std::size_t size);
/// Accepts null.
void _SA_free(void* block, const char* file = nullptr, unsigned line = 0);

SC_END_INTERFACE

namespace syscore {

struct Free {
    template <typename T>
    void operator()(T* object) const
    {
        std::destroy_at(object);
        _SA_free(const_cast<std::remove_const_t<T>*>(object));
    }
};

/// Owns one object in a block from _SA_malloc. `release()` hands it to a caller who frees it with _SA_free.
template <typename T>
using Owned = std::unique_ptr<T, Free>;

/// A new `T{arguments...}`, so zeroed without arguments. Null when out of memory.
template <typename T, typename... Arguments>
Owned<T> Allocate(Arguments&&... arguments)
{
    void* block = _SA_malloc(sizeof(T));
    return Owned<T>(block ? new (block) T{std::forward<Arguments>(arguments)...} : nullptr);
}

/// Owns a run of elements in a block from _SA_malloc, and knows their number. Converts to std::span.
template <typename T>
class OwnedArray {
public:
    OwnedArray() = default;

    /// `count` zeroed elements. False and empty when out of memory; a count of 0 is no failure.
    explicit OwnedArray(std::size_t count)
    {
        if (count > std::numeric_limits<std::size_t>::max() / sizeof(T)) return;
        elements_ = static_cast<T*>(_SA_malloc(count ? count * sizeof(T) : 1));
        if (!elements_) return;
        std::uninitialized_value_construct_n(elements_, count);
        size_ = count;
    }

    /// Takes over a block from _SA_malloc that holds `count` elements, or null.
    OwnedArray(T* elements, std::size_t count) : elements_(elements), size_(elements ? count : 0) {}

    OwnedArray(OwnedArray&& other) noexcept
        : elements_(std::exchange(other.elements_, nullptr)), size_(std::exchange(other.size_, 0))
    {
    }

    OwnedArray& operator=(OwnedArray other) noexcept
    {
        std::swap(elements_, other.elements_);
        std::swap(size_, other.size_);
        return *this;
    }

    ~OwnedArray()
    {
        std::destroy_n(elements_, size_);
        _SA_free(elements_);
    }

    explicit operator bool() const { return elements_ != nullptr; }
    bool empty() const { return size_ == 0; }
    std::size_t size() const { return size_; }
    T* data() const { return elements_; }
    T* begin() const { return elements_; }
    T* end() const { return elements_ + size_; }
    T& operator[](std::size_t index) const { return elements_[index]; }

    /// Hands the block to a caller who frees it with _SA_free.
    T* release()
    {
        size_ = 0;
        return std::exchange(elements_, nullptr);
    }

private:
    T* elements_ = nullptr;
    std::size_t size_ = 0;
};

}  // namespace syscore
