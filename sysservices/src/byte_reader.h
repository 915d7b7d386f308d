#pragma once

#include <climits>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string_view>

namespace VEKX {

/// Where something lies in a record.
struct Field {
    std::uint64_t offset;
    std::uint64_t size;
};

/// A view of bytes that came from a disk or a file. Whatever would reach outside it throws std::out_of_range.
class ByteReader {
public:
    explicit ByteReader(std::string_view bytes) : m_Bytes(bytes) {}

    std::string_view Bytes(Field field) const
    {
        if (field.offset > m_Bytes.size() || field.size > m_Bytes.size() - field.offset) {
            throw std::out_of_range("field outside its record");
        }
        return m_Bytes.substr(field.offset, field.size);
    }

    ByteReader Slice(Field field) const { return ByteReader(Bytes(field)); }

    /// One entry of a table whose entries have `size` bytes each.
    ByteReader Entry(std::uint32_t index, std::uint32_t size) const
    {
        return Slice({std::uint64_t{index} * size, size});
    }

    /// An unsigned little-endian number as wide as the field, which must fit the type.
    template <class Unsigned = std::uint64_t>
    Unsigned Number(Field field) const
    {
        const std::string_view bytes = Bytes(field);
        std::uint64_t number = 0;
        for (auto byte = bytes.rbegin(); byte != bytes.rend(); ++byte) {
            number = number << CHAR_BIT | static_cast<unsigned char>(*byte);
        }
        return static_cast<Unsigned>(number);
    }

    /// The text from `offset` up to the NUL that must end it.
    std::string_view Text(std::uint64_t offset) const
    {
        const std::size_t end = m_Bytes.find('\0', offset);
        if (end == std::string_view::npos) throw std::out_of_range("text without an end");
        return m_Bytes.substr(offset, end - offset);
    }

private:
    std::string_view m_Bytes;
};

}  // namespace VEKX
