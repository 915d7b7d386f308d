// The enclosures of a controller, and the devices in each.
#include <functional>

#include "storagecore/enclosure.h"
#include "storagecore/sep.h"
#include "storc_prop_enclosure/box.h"
#include "syscore/debug.h"

using Box = wire::SENSE_BUS_PARAMETERS;
using Identify = wire::IDENTIFY_PHYSICAL_DRIVE;

namespace {

DeviceSet DrivesOf(const StorageEnclosureRecord& enclosure)
{
    return enclosure.devices.Below(enclosure.sense_bus_parameters_buffer.get(Box::device_map_bits));
}

/// A number of 0 ends the list early.
template <class List>
std::uint16_t NextListedDevice(const Box& box, List list, std::size_t count, std::uint16_t previous)
{
    std::array<std::uint16_t, List::count> numbers{};
    std::size_t length = 0;
    count = std::min(count, numbers.size());
    for (; length < count && box.get(list, length) != 0; ++length) numbers[length] = box.get(list, length);
    return NextDistinct(std::span(numbers).first(length), previous);
}

/// For an enclosure that does not list its SEPs.
std::uint16_t NextSepInBox(PCDA cda, const Box& box, std::uint16_t previous)
{
    const auto seps = Enumerate(SA_EnumerateControllerSEPs, cda);
    if (previous != kInvalidPDNumber && !seps.Contains(previous)) return kInvalidPDNumber;
    const auto is_in_box = [&](std::uint16_t sep) {
        const auto identify = CachedDriveIdentify(cda, sep);
        return identify && identify->get(Identify::box_number) == box.get(Box::box_number);
    };
    return seps.Find(is_in_box, previous);
}

std::uint32_t SepCount(PCDA cda, const Box& box)
{
    const std::uint8_t listed = box.get(Box::sep_count);
    return listed != 0 ? listed : Enumerate(NextSepInBox, cda, std::cref(box)).Count();
}

}  // namespace

std::uint16_t SA_EnumerateControllerStorageEnclosures(PCDA cda, std::uint16_t previous)
{
    const auto enclosures = Cached(cda, SA_RequestStorageEnclosureInfo, &CDA::se_record_list);
    if (!enclosures) return kInvalidEnclosureNumber;
    return NextNumber(previous, enclosures->size(),
                      [&](std::uint16_t se_number) { return (*enclosures)[se_number].present; });
}

std::uint16_t SA_EnumerateStorageEnclosurePhysicalDrives(PCDA cda, std::uint16_t se_number, std::uint16_t previous)
{
    const auto enclosure = FindEnclosure(cda, se_number);
    return enclosure ? DrivesOf(*enclosure).Next(previous) : kInvalidPDNumber;
}

std::uint16_t SA_EnumerateStorageEnclosureSEPs(PCDA cda, std::uint16_t se_number, std::uint16_t previous)
{
    const auto box = FindBox(cda, se_number);
    if (!box) return kInvalidPDNumber;

    const std::uint8_t count = box->get(Box::sep_count);
    if (!SA_ASSERT(count > 0, "sep_count > 0", "Zero SEP count for enclosure %u", se_number)) {
        return NextSepInBox(cda, *box, previous);
    }
    return NextListedDevice(*box, Box::sep_numbers, count, previous);
}

std::uint16_t SA_EnumerateStorageEnclosureExpanders(PCDA cda, std::uint16_t se_number, std::uint16_t previous)
{
    const auto box = FindBox(cda, se_number);
    if (!box) return kInvalidPDNumber;
    return NextListedDevice(*box, Box::expander_numbers, box->get(Box::expander_count), previous);
}

std::uint16_t SA_GetStorageEnclosurePDNumber(PCDA cda, std::uint16_t se_number, std::uint16_t bay_number)
{
    const CdaLock lock(cda);
    return Enumerate(SA_EnumerateStorageEnclosurePhysicalDrives, cda, se_number).Find([&](std::uint16_t pd_number) {
        const auto identify = CachedDriveIdentify(cda, pd_number);
        return identify && identify->get(Identify::bay_number) == bay_number;
    });
}

std::uint32_t SA_GetStorageEnclosureDeviceCount(PCDA cda, std::uint16_t se_number, SA_ENCLOSURE_DEVICE_COUNT type)
{
    using enum SA_ENCLOSURE_DEVICE_COUNT;
    const auto enclosure = FindEnclosure(cda, se_number);
    if (!enclosure) return 0;

    const Box& box = enclosure->sense_bus_parameters_buffer;
    switch (type) {
        case kBays: return box.get(Box::bay_count);
        case kDrives: return DrivesOf(*enclosure).Count();
        case kSeps: return SepCount(cda, box);
        case kExpanders: return box.get(Box::expander_count);
    }
    return 0;
}
