// Small adapters between the storage core's procedural interface and the scans.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "storagecore/physical_drive.h"

namespace ESXI_Vaduderez {

/// The text that `getter(arguments..., buffer, Size)` fills in.
template <std::size_t Size, class Getter, class... Arguments>
std::string ReadText(Getter&& getter, Arguments... arguments)
{
    std::array<char, Size + 1> buffer{};
    getter(arguments..., buffer.data(), Size);
    return buffer.data();
}

/// The WWID that `getter` gives for a device, in hexadecimal.
template <class Getter>
std::string ReadWWID(Getter&& getter, PCDA cda, std::uint16_t device)
{
    return ReadText<kWWIDTextBufferLength>(
        [&](char* buffer, std::size_t size) { getter(cda, device, buffer, size, /*as_text=*/true); });
}

/// All the numbers that `next(arguments..., previous)` enumerates.
template <class Enumerator, class... Arguments>
std::vector<std::uint16_t> Enumerate(Enumerator&& next, Arguments... arguments)
{
    std::vector<std::uint16_t> numbers;
    for (auto n = next(arguments..., kInvalidNumber); n != kInvalidNumber; n = next(arguments..., n))
        numbers.push_back(n);
    return numbers;
}

template <auto Destroy>
struct DestroyWith {
    template <class Record>
    void operator()(Record* record) const
    {
        Destroy(record);
    }
};

/// Owns a record that the storage core allocated, and hands it to its `Destroy` function in the end.
template <auto Destroy, class Record>
using Destroyed = std::unique_ptr<Record, DestroyWith<Destroy>>;

}  // namespace ESXI_Vaduderez
