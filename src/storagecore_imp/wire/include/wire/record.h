// Records, whose bounds the compiler checks, and views, which check at run time whatever the controller supplies.
#pragma once

#include <array>

#include "wire/field.h"

namespace wire {

/// Bytes whose length is known only at run time. Every offset, count or length that comes from the controller is
/// followed through a view: what lies outside it reads as zero, false or empty, and writing there does nothing.
template <class Byte>
class BasicView {
public:
    constexpr BasicView() = default;
    constexpr BasicView(std::span<Byte> bytes) : bytes_(bytes) {}  // NOLINT(google-explicit-constructor)
    BasicView(std::conditional_t<std::is_const_v<Byte>, const void, void>* data, std::size_t size)
        : bytes_(static_cast<Byte*>(data), data ? size : 0)
    {
    }
    constexpr operator BasicView<const std::uint8_t>() const  // NOLINT(google-explicit-constructor)
        requires(!std::is_const_v<Byte>)
    {
        return ByteSpan(bytes_);
    }

    constexpr std::span<Byte> bytes() const { return bytes_; }
    constexpr Byte* data() const { return bytes_.data(); }
    constexpr std::size_t size() const { return bytes_.size(); }
    constexpr bool empty() const { return bytes_.empty(); }

    /// At most `length` bytes from `offset` on: as many of them as there are.
    constexpr BasicView sub(std::size_t offset, std::size_t length = std::dynamic_extent) const
    {
        const auto rest = bytes_.subspan(std::min(offset, size()));
        return rest.first(std::min(length, rest.size()));
    }

    /// Whether the whole field lies inside.
    template <class F>
    constexpr bool holds(F) const
    {
        return F::end <= size();
    }

    template <class F>
    typename F::Value get(F field) const
    {
        return holds(field) ? F::Load(data() + F::offset) : typename F::Value{};
    }

    template <class F>
    void set(F field, const typename F::Value& value) const
    {
        if (holds(field)) F::Store(data() + F::offset, value);
    }

    template <class F>
    typename F::Item::Value get(F, std::size_t index) const
    {
        return item<F>(index).get(typename F::Item{});
    }

    template <class F>
    void set(F, std::size_t index, const typename F::Item::Value& value) const
    {
        item<F>(index).set(typename F::Item{}, value);
    }

    bool get(AnyBit bit) const { return bit.offset < size() && (bytes_[bit.offset] & bit.mask) != 0; }

    /// The view as a bitmap: bit n is bit n % 8 of byte n / 8.
    bool test_bit(std::size_t number) const { return get(BitAt(number)); }
    void set_bit(std::size_t number, bool value = true) const
    {
        const AnyBit bit = BitAt(number);
        if (bit.offset >= size()) return;
        Byte& byte = bytes_[bit.offset];
        byte = static_cast<Byte>(value ? byte | bit.mask : byte & ~bit.mask);
    }

    /// A copy of the record that starts here, filled up with zeros if the view is shorter.
    template <class R>
    R as() const
    {
        R record;
        record.view().assign(bytes_);
        return record;
    }

    /// Copies as much of `source` as fits to the start, and leaves the rest alone.
    void assign(ByteSpan source) const { std::copy_n(source.data(), std::min(source.size(), size()), data()); }

private:
    static constexpr AnyBit BitAt(std::size_t number)
    {
        return {number / 8, static_cast<std::uint8_t>(1U << number % 8)};
    }

    /// The view, moved so that element `index` lies where the first one does.
    template <class F>
    constexpr BasicView item(std::size_t index) const
    {
        return index < F::count ? sub(index * F::stride) : BasicView{};
    }

    std::span<Byte> bytes_;
};

using View = BasicView<const std::uint8_t>;
using MutableView = BasicView<std::uint8_t>;

/// `N` bytes as they travel, zeroed at first. A record type derives from it and adds only static field descriptions,
/// so it stays trivially copyable, without alignment, and exactly `N` bytes long.
template <std::size_t N>
struct Record {
    static constexpr std::size_t kSize = N;

    std::array<std::uint8_t, N> bytes{};

    std::uint8_t* data() { return bytes.data(); }
    const std::uint8_t* data() const { return bytes.data(); }
    static constexpr std::uint32_t size() { return N; }
    void clear() { bytes.fill(0); }

    View view() const { return ByteSpan(bytes); }
    MutableView view() { return MutableByteSpan(bytes); }

    /// The bytes of one field.
    template <class F>
    View view(F field) const
    {
        return view().sub(OffsetOf(field), F::size);
    }
    template <class F>
    MutableView view(F field)
    {
        return view().sub(OffsetOf(field), F::size);
    }

    template <class F>
    typename F::Value get(F field) const
    {
        return F::Load(data() + OffsetOf(field));
    }

    template <class F>
    void set(F field, const typename F::Value& value)
    {
        F::Store(data() + OffsetOf(field), value);
    }

    /// An element of an `Array` or `Repeated`. An index past the last reads as zero, and writing there does nothing.
    template <class F>
    typename F::Item::Value get(F field, std::size_t index) const
    {
        return view().sub(0, OffsetOf(field) + F::size).get(field, index);
    }

    template <class F>
    void set(F field, std::size_t index, const typename F::Item::Value& value)
    {
        view().sub(0, OffsetOf(field) + F::size).set(field, index, value);
    }

    bool get(AnyBit bit) const { return view().get(bit); }

    friend bool operator==(const Record&, const Record&) = default;

private:
    template <class F>
    static constexpr std::size_t OffsetOf(F)
    {
        static_assert(F::end <= N, "the field lies outside the record");
        return F::offset;
    }
};

}  // namespace wire
