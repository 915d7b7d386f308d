// The records inside a descriptor, for the code that builds and decodes descriptors.
#pragma once

#include <bit>
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

#include "syscore/descriptor.h"

namespace syscore {

static_assert(std::endian::native == std::endian::little, "descriptor records are copied to and from native values");

struct DescriptorRecord {
    SC_DEVICE_PROPERTY type;
    std::span<const std::byte> data;
};

/// Refers to `value`, which has to outlive the record.
template <typename T>
DescriptorRecord ValueRecord(SC_DEVICE_PROPERTY type, const T& value)
{
    return {type, std::as_bytes(std::span(&value, 1))};
}

inline DescriptorRecord TextRecord(SC_DEVICE_PROPERTY type, std::string_view text)
{
    return {type, std::as_bytes(std::span(text))};
}

inline constexpr std::size_t kMaxDescriptorLength = 0xFFFF;

std::size_t DescriptorLength(std::span<const DescriptorRecord> records);
/// The records' DescriptorLength must not exceed kMaxDescriptorLength. Null when out of memory.
OwnedDescriptor BuildDescriptor(std::span<const DescriptorRecord> records);

/// The data of the first record of a type. Nothing for a null descriptor, or for a record that overruns it.
std::optional<std::span<const std::byte>> FindRecord(const DeviceDescriptor* descriptor, SC_DEVICE_PROPERTY type);

}  // namespace syscore
