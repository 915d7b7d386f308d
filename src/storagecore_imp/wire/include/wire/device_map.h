// Sets of physical devices, and the places where replies keep them.
#pragma once

#include <bitset>

#include "wire/record.h"

namespace wire {

/// Drives, expanders and enclosure processors share the numbers below this one.
inline constexpr std::size_t kDeviceNumbers = 384;

/// The length of the maps that controllers had before they could address more than 128 devices.
inline constexpr std::size_t kShortMapBytes = 16;

/// One bit per device number.
using DeviceMap = std::bitset<kDeviceNumbers>;

constexpr std::size_t MapBytes(std::size_t devices) { return (devices + 7) / 8; }

inline DeviceMap ToDeviceMap(View bitmap)
{
    DeviceMap map;
    const std::size_t devices = std::min(kDeviceNumbers, 8 * bitmap.size());
    for (std::size_t device = 0; device < devices; ++device) {
        if (bitmap.test_bit(device)) map.set(device);
    }
    return map;
}

/// Overwrites the whole of `bitmap`. Devices for which it has no bit are dropped.
inline void StoreDeviceMap(MutableView bitmap, const DeviceMap& map)
{
    for (std::size_t device = 0; device < 8 * bitmap.size(); ++device) {
        bitmap.set_bit(device, device < kDeviceNumbers && map[device]);
    }
}

/// For a `MapField` that has no short map to fall back on.
inline constexpr std::size_t kNoShortMap = std::dynamic_extent;

/// A device map that lies where the u16 at `Pointer` says, counted from the start of the reply. A pointer of 0 means
/// the short map at `ShortMap`. As a plain field it is the pointer itself.
template <std::size_t Pointer, std::size_t ShortMap = kNoShortMap>
struct MapField : U16<Pointer> {
    static constexpr std::size_t short_map = ShortMap;

    /// The map's bytes for a controller with room for `devices` devices, as far as they lie inside the reply.
    template <class Byte>
    static BasicView<Byte> Locate(BasicView<Byte> reply, std::size_t devices = kDeviceNumbers)
    {
        const std::size_t length = MapBytes(std::min(devices, kDeviceNumbers));
        const std::size_t position = reply.get(U16<Pointer>{});
        return position != 0 ? reply.sub(position, length) : reply.sub(ShortMap, std::min(length, kShortMapBytes));
    }

    static DeviceMap Read(View reply, std::size_t devices = kDeviceNumbers)
    {
        return ToDeviceMap(Locate(reply, devices));
    }

    static void Write(MutableView reply, const DeviceMap& map, std::size_t devices = kDeviceNumbers)
    {
        StoreDeviceMap(Locate(reply, devices), map);
    }
};

}  // namespace wire
