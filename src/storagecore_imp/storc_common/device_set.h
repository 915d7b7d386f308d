#pragma once

#include "storagecore/types.h"
#include "storc_common/enumerate.h"
#include "wire/device_map.h"

static_assert(wire::kDeviceNumbers == kMaxPhysicalDrivesSupported);

/// A device map to compute with and to walk. A number beyond the supported ones is never in it.
class DeviceSet {
public:
    DeviceSet() = default;
    DeviceSet(const wire::DeviceMap& map) : map_(map) {}  // NOLINT(google-explicit-constructor)
    explicit DeviceSet(std::span<const std::uint16_t> numbers)
    {
        for (const std::uint16_t number : numbers) Add(number);
    }

    const wire::DeviceMap& map() const { return map_; }

    bool Has(std::size_t number) const { return number < map_.size() && map_[number]; }
    bool Overlaps(const DeviceSet& other) const { return (map_ & other.map_).any(); }
    bool Empty() const { return map_.none(); }
    std::uint16_t Count() const { return static_cast<std::uint16_t>(map_.count()); }

    void Add(std::size_t number)
    {
        if (number < map_.size()) map_[number] = true;
    }

    void Remove(std::size_t number)
    {
        if (number < map_.size()) map_[number] = false;
    }

    void operator|=(const DeviceSet& other) { map_ |= other.map_; }
    DeviceSet operator|(const DeviceSet& other) const { return map_ | other.map_; }
    DeviceSet operator&(const DeviceSet& other) const { return map_ & other.map_; }
    DeviceSet Without(const DeviceSet& other) const { return map_ & ~other.map_; }
    bool operator==(const DeviceSet&) const = default;

    DeviceSet Below(std::size_t end) const
    {
        const std::size_t excess = map_.size() - std::min(end, map_.size());
        return map_ << excess >> excess;
    }

    /// The step of an enumerator: the lowest number after `previous`.
    std::uint16_t Next(std::uint16_t previous) const
    {
        return NextNumber(previous, map_.size(), [this](std::uint16_t number) { return map_[number]; });
    }

    /// Walks the numbers in ascending order.
    NumberIterator<DeviceSet> begin() const { return NumberIterator(*this); }
    std::default_sentinel_t end() const { return {}; }

private:
    wire::DeviceMap map_;
};
