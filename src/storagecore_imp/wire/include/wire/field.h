// The kinds of field that a record is described with. A field is an empty object whose type says where its value lies;
// records and views (record.h) do the reading and writing.
#pragma once

#include <algorithm>
#include <boost/endian/conversion.hpp>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>
#include <type_traits>

namespace wire {

using ByteSpan = std::span<const std::uint8_t>;
using MutableByteSpan = std::span<std::uint8_t>;
using Order = boost::endian::order;

/// The bytes that a field occupies. Every kind adds its `Value`, and `Load` and `Store` on the field's first byte.
template <std::size_t Offset, std::size_t Size>
struct Extent {
    static constexpr std::size_t offset = Offset;
    static constexpr std::size_t size = Size;
    static constexpr std::size_t end = Offset + Size;
};

/// An integer, an enumeration or a whole sub-record. `Size` may be less than the type's, as for a 24-bit number.
template <class T, std::size_t Offset, Order ByteOrder = Order::little, std::size_t Size = sizeof(T)>
struct Field : Extent<Offset, Size> {
    static_assert(!std::is_same_v<T, bool>, "use Flag or Bit");
    using Value = T;

    static T Load(const std::uint8_t* at)
    {
        if constexpr (std::is_class_v<T>) {
            T record;
            std::memcpy(record.data(), at, Size);
            return record;
        } else {
            return boost::endian::endian_load<T, Size, ByteOrder>(at);
        }
    }

    static void Store(std::uint8_t* at, const T& value)
    {
        if constexpr (std::is_class_v<T>) {
            std::memcpy(at, value.data(), Size);
        } else {
            boost::endian::endian_store<T, Size, ByteOrder>(at, value);
        }
    }
};

template <class T, std::size_t Offset, std::size_t Size = sizeof(T)>
using BigEndian = Field<T, Offset, Order::big, Size>;

/// A byte that is true when it is not 0, and is written as 1.
template <std::size_t Offset>
struct Flag : Extent<Offset, 1> {
    using Value = bool;
    static bool Load(const std::uint8_t* at) { return *at != 0; }
    static void Store(std::uint8_t* at, bool value) { *at = value ? 1 : 0; }
};

/// The place of any `Bit` as a value, so that a table can hold it.
struct AnyBit {
    std::size_t offset = 0;
    std::uint8_t mask = 0;
};

/// Bit `Number` of the little-endian word that starts at `Offset`.
template <std::size_t Offset, unsigned Number>
struct Bit : Extent<Offset + Number / 8, 1> {
    using Value = bool;
    static constexpr auto mask = static_cast<std::uint8_t>(1U << Number % 8);

    static bool Load(const std::uint8_t* at) { return (*at & mask) != 0; }
    static void Store(std::uint8_t* at, bool value)
    {
        *at = static_cast<std::uint8_t>(value ? *at | mask : *at & ~mask);
    }
    constexpr operator AnyBit() const { return {Bit::offset, mask}; }  // NOLINT(google-explicit-constructor)
};

/// `Count` bits from bit `First` of the little-endian word that starts at `Offset`, shifted down.
template <std::size_t Offset, unsigned First, unsigned Count, class T = std::uint8_t>
struct Bits : Extent<Offset + First / 8, (First % 8 + Count + 7) / 8> {
    static_assert(Count > 0 && Count <= 32 && Count <= 8 * sizeof(T));
    using Value = T;

    static T Load(const std::uint8_t* at) { return static_cast<T>((Word::Load(at) & kMask) >> kShift); }
    static void Store(std::uint8_t* at, T value)
    {
        Word::Store(at, (Word::Load(at) & ~kMask) | (static_cast<std::uint64_t>(value) << kShift & kMask));
    }

private:
    using Word = Field<std::uint64_t, 0, Order::little, (First % 8 + Count + 7) / 8>;
    static constexpr unsigned kShift = First % 8;
    static constexpr std::uint64_t kMask = ((std::uint64_t{1} << Count) - 1) << kShift;
};

/// Raw bytes. The value read points into the record; a value written is cut to size or padded with zeros.
template <std::size_t Offset, std::size_t Size>
struct Bytes : Extent<Offset, Size> {
    using Value = ByteSpan;
    static ByteSpan Load(const std::uint8_t* at) { return {at, Size}; }
    static void Store(std::uint8_t* at, ByteSpan value)
    {
        const std::size_t count = std::min(value.size(), Size);
        std::fill_n(std::copy_n(value.data(), count, at), Size - count, 0);
    }
};

/// Fixed-width text, which need not be terminated. The value read points into the record, ends before the first NUL
/// and is not trimmed; a value written is cut to size or filled up with `Padding`.
template <std::size_t Offset, std::size_t Size, char Padding = '\0'>
struct Text : Extent<Offset, Size> {
    using Value = std::string_view;
    static std::string_view Load(const std::uint8_t* at)
    {
        const std::string_view whole(reinterpret_cast<const char*>(at), Size);
        return whole.substr(0, whole.find('\0'));
    }
    static void Store(std::uint8_t* at, std::string_view value)
    {
        char* text = reinterpret_cast<char*>(at);
        const std::size_t count = value.copy(text, Size);
        std::fill_n(text + count, Size - count, Padding);
    }
};

/// `Count` fields like `Element`, one after the other. The element's own offset is that of the first.
template <class Element, std::size_t Count, std::size_t Stride = Element::size>
struct Repeated : Extent<Element::offset, (Count - 1) * Stride + Element::size> {
    using Item = Element;
    static constexpr std::size_t count = Count;
    static constexpr std::size_t stride = Stride;
};

/// `Count` little-endian integers, enumerations or sub-records.
template <class T, std::size_t Offset, std::size_t Count>
using Array = Repeated<Field<T, Offset>, Count>;

template <std::size_t Offset>
using U8 = Field<std::uint8_t, Offset>;
template <std::size_t Offset>
using U16 = Field<std::uint16_t, Offset>;
template <std::size_t Offset>
using U32 = Field<std::uint32_t, Offset>;
template <std::size_t Offset>
using U64 = Field<std::uint64_t, Offset>;

}  // namespace wire
