#include "sysc_info.h"

#include <algorithm>
#include <boost/endian/arithmetic.hpp>
#include <cstring>

#include "syscore/memory.h"

namespace syscore {
namespace {

struct DescriptorHeader {
    boost::endian::little_uint16_t total_length;
};

struct RecordHeader {
    SC_DEVICE_PROPERTY type;
    boost::endian::little_uint16_t length;
};
static_assert(sizeof(RecordHeader) == 3);

template <typename Header>
Header Load(const void* bytes)
{
    Header header;
    std::memcpy(&header, bytes, sizeof header);
    return header;
}

/// Returns the position after the header.
template <typename Header>
std::byte* Store(std::byte* position, const Header& header)
{
    std::memcpy(position, &header, sizeof header);
    return position + sizeof header;
}

std::span<const std::byte> BytesOf(const DeviceDescriptor* descriptor)
{
    return {reinterpret_cast<const std::byte*>(descriptor), SC_GetDeviceDescriptorSize(descriptor)};
}

OwnedDescriptor AsDescriptor(OwnedArray<std::byte> bytes)
{
    return OwnedDescriptor(reinterpret_cast<DeviceDescriptor*>(bytes.release()));
}

}  // namespace

std::size_t DescriptorLength(std::span<const DescriptorRecord> records)
{
    std::size_t length = sizeof(DescriptorHeader);
    for (const auto& record : records) length += sizeof(RecordHeader) + record.data.size();
    return length;
}

OwnedDescriptor BuildDescriptor(std::span<const DescriptorRecord> records)
{
    OwnedArray<std::byte> bytes(DescriptorLength(records));
    if (!bytes) return nullptr;
    std::byte* position = Store(bytes.data(), DescriptorHeader{static_cast<std::uint16_t>(bytes.size())});
    for (const auto& [type, data] : records) {
        position = Store(position, RecordHeader{type, static_cast<std::uint16_t>(data.size())});
        position = std::ranges::copy(data, position).out;
    }
    return AsDescriptor(std::move(bytes));
}

std::optional<std::span<const std::byte>> FindRecord(const DeviceDescriptor* descriptor, SC_DEVICE_PROPERTY type)
{
    const auto bytes = BytesOf(descriptor);
    std::size_t offset = sizeof(DescriptorHeader);
    while (offset + sizeof(RecordHeader) <= bytes.size()) {
        const auto header = Load<RecordHeader>(&bytes[offset]);
        offset += sizeof header;
        if (header.length > bytes.size() - offset) break;
        if (header.type == type) return bytes.subspan(offset, header.length);
        offset += header.length;
    }
    return std::nullopt;
}

}  // namespace syscore

using namespace syscore;

std::uint16_t SC_GetDeviceSystemPropertySize(const DeviceDescriptor* descriptor, SC_DEVICE_PROPERTY type)
{
    const auto record = FindRecord(descriptor, type);
    return record ? static_cast<std::uint16_t>(record->size()) : 0;
}

SC_PROPERTY_RESULT SC_GetDeviceSystemProperty(const DeviceDescriptor* descriptor, SC_DEVICE_PROPERTY type, void* buffer,
                                              std::uint32_t size)
{
    auto* const destination = static_cast<std::byte*>(buffer);
    std::fill_n(destination, size, std::byte{});
    const auto record = FindRecord(descriptor, type);
    if (!record) return SC_PROPERTY_RESULT::kAbsent;
    if (record->size() > size) return SC_PROPERTY_RESULT::kWrongSize;
    std::ranges::copy(*record, destination);
    return SC_PROPERTY_RESULT::kSuccess;
}

SC_PROPERTY_RESULT SC_ChangeDeviceSystemProperty(DeviceDescriptor* descriptor, SC_DEVICE_PROPERTY type,
                                                 const void* data, std::uint32_t size)
{
    const auto record = FindRecord(descriptor, type);
    if (!record) return SC_PROPERTY_RESULT::kAbsent;
    if (record->size() != size) return SC_PROPERTY_RESULT::kWrongSize;
    std::copy_n(static_cast<const std::byte*>(data), size, const_cast<std::byte*>(record->data()));
    return SC_PROPERTY_RESULT::kSuccess;
}

std::uint16_t SC_GetDeviceDescriptorSize(const DeviceDescriptor* descriptor)
{
    if (!descriptor) return 0;
    return Load<DescriptorHeader>(descriptor).total_length;
}

DeviceDescriptor* SC_CopyDeviceDescriptor(const DeviceDescriptor* descriptor)
{
    const auto bytes = BytesOf(descriptor);
    if (bytes.size() < sizeof(DescriptorHeader)) return nullptr;
    OwnedArray<std::byte> copy(bytes.size());
    if (copy) std::ranges::copy(bytes, copy.data());
    return AsDescriptor(std::move(copy)).release();
}

void SC_DestroyDeviceDescriptor(DeviceDescriptor* descriptor) { _SA_free(descriptor); }

SC_PROTOCOL _SC_GetDeviceProtocol(const DeviceDescriptor* descriptor)
{
    return GetProperty<SC_PROTOCOL>(descriptor, kDevicePropertyProtocol).value_or(SC_PROTOCOL::kNone);
}
