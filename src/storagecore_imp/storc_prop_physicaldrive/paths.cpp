// The paths over which a device reaches the controller.
#include "storagecore/controller.h"
#include "storagecore/physical_device_paths.h"
#include "storc_cda_main/cached.h"
#include "storc_common/location.h"
#include "syscore/debug.h"

using Identify = wire::IDENTIFY_PHYSICAL_DRIVE;

// Answers 0 when there is no identify data, so a caller cannot tell an unknown device from one
// without paths.
std::uint8_t SA_GetPhysicalDevicePathCount(PCDA cda, std::uint16_t pd_number)
{
    const auto identify = CachedDriveIdentify(cda, pd_number);
    return identify ? PathCount(*identify) : 0;
}

std::uint32_t SA_GetPhysicalDevicePathInfo(PCDA cda, std::uint16_t pd_number)
{
    const auto identify = CachedDriveIdentify(cda, pd_number);
    // This 0 has to come before the assertion and the packing, as both dereference the identify
    // data.
    if (!identify) return 0;
    SA_ASSERT(HasValidActivePath(*identify), "active_path_index < 8",
              "Invalid active path index (%u) in identify for pd %u", identify->get(Identify::bActivePathNumber),
              pd_number);
    return path_info::Pack(ActivePaths(*identify), identify->get(Identify::failed_paths));
}

bool SA_PhysicalDeviceIsMultiPath(PCDA cda, std::uint16_t pd_number)
{
    const auto identify = CachedDriveIdentify(cda, pd_number);
    if (!identify) return false;
    // A path works when it is present and has not failed. With present 0b0011 and failed 0b0010
    // only 0b0001 is left, one path, so the device does not count as multipath.
    const unsigned working = identify->get(Identify::present_paths) & ~identify->get(Identify::failed_paths);
    return std::popcount(working) > 1;
}

std::uint8_t SA_GetPhysicalDevicePhyMap(PCDA cda, std::uint16_t pd_number, SA_PATH_MAP_TYPE map_type)
{
    const auto identify = CachedDriveIdentify(cda, pd_number);
    if (!identify) return 0;
    switch (map_type) {
        case SA_PATH_MAP_TYPE::kActive:
            SA_ASSERT(HasValidActivePath(*identify),
                      "pd_record_base->identify_physical_drive_buffer.bActivePathNumber < 8",
                      "Active path number is out of range");
            return ActivePaths(*identify);
        case SA_PATH_MAP_TYPE::kPresent: return PresentPaths(*identify);
        case SA_PATH_MAP_TYPE::kFailed: return identify->get(Identify::failed_paths);
    }
    // Reached only when map_type holds a value outside the three enumerators, since each of their
    // cases returns.
    SC_LOG_ERROR("Invalid map_type parameter.\n");
    return 0;
}

char* SA_GetPhysicalDevicePathName(PCDA cda, std::uint16_t pd_number, std::uint8_t path, SA_LOCATION_FORMAT format,
                                   char* buffer, std::size_t size)
{
    // Every exit hands back the caller's own pointer, so the return value does not tell whether a
    // name was written.
    TextResult text(buffer, size);
    if (!SA_ASSERT(text, "path_name_buffer && buffer_size > 0", "Invalid buffer for device path")) return buffer;
    const auto identify = CachedDriveIdentify(cda, pd_number);
    if (!identify || path >= PathCount(*identify)) return buffer;

    Location location = PathLocation(cda, *identify, path);
    // Only a drive is given a bay. This must be settled before the size check below, because the
    // room needed depends on whether there is a bay.
    if (SA_PhysicalDeviceType(cda, pd_number) == SA_PHYSICAL_DEVICE_TYPE::kDrive) {
        location.bay = identify->get(Identify::bay_number);
    }
    // The text is appended only if the buffer can hold the whole location, so a short buffer does
    // not receive a name that is cut off.
    if (size >= LocationTextSize(format, location.bay.has_value())) AppendLocation(text, location, format);
    return buffer;
}
