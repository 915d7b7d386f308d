#pragma once

#include <cstdint>
#include <string>

/// Stores a little-endian number, and grows `bytes` if need be.
inline void Put(std::string& bytes, std::size_t offset, std::size_t size, std::uint64_t number)
{
    if (bytes.size() < offset + size) bytes.resize(offset + size);
    for (std::size_t i = 0; i < size; ++i) bytes[offset + i] = static_cast<char>(number >> 8 * i);
}
