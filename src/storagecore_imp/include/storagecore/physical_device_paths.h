// The paths and phys over which a drive, an expander or an enclosure processor reaches the controller. What cannot be
// read is 0 unless stated.
#pragma once

#include "storagecore/types.h"

/// As a phy number: whichever phy has a link.
inline constexpr std::uint16_t kAnyPhyNumber = 0xFFFE;

inline constexpr std::uint32_t kUnknownControllerPhys = 0xFFFFFFFF;
inline constexpr std::uint32_t kUnknownPhyConnector = 0xFFFFFFFF;
inline constexpr std::uint8_t kUnknownConnectedDeviceType = 0xFF;

enum class SA_PATH_MAP_TYPE : std::uint8_t { kActive = 1, kPresent = 2, kFailed = 3 };

/// The parts of the path information of a device or an enclosure. Each has one bit a path.
namespace path_info {
constexpr std::uint32_t Pack(std::uint8_t active, std::uint8_t failed) { return active | failed << 8U; }
constexpr std::uint8_t Active(std::uint32_t info) { return info & 0xFF; }
constexpr std::uint8_t Failed(std::uint32_t info) { return info >> 8 & 0xFF; }
}  // namespace path_info

enum class SA_LINK_TYPE : std::uint8_t { kUnavailable = 0, kSas = 1, kPcie = 2 };

/// The parts of SA_GetPhysicalDevicePhyLinkRate. The rates are the controller's codes, of which 8 to 12 mean a link.
namespace link_info {
constexpr std::uint32_t Pack(SA_LINK_TYPE type, std::uint8_t physical, std::uint8_t negotiated, std::uint8_t maximum)
{
    return physical | negotiated << 8U | maximum << 16U | std::uint32_t{ToUnderlying(type)} << 28U;
}
constexpr std::uint8_t PhysicalRate(std::uint32_t info) { return info & 0xFF; }
constexpr std::uint8_t NegotiatedRate(std::uint32_t info) { return info >> 8 & 0xFF; }
constexpr std::uint8_t MaximumRate(std::uint32_t info) { return info >> 16 & 0xFF; }
constexpr SA_LINK_TYPE Type(std::uint32_t info) { return static_cast<SA_LINK_TYPE>(info >> 28); }
}  // namespace link_info

SC_BEGIN_INTERFACE

/// Failed paths count too.
std::uint8_t SA_GetPhysicalDevicePathCount(PCDA cda, std::uint16_t pd_number);
/// See path_info.
std::uint32_t SA_GetPhysicalDevicePathInfo(PCDA cda, std::uint16_t pd_number);
/// Whether more than one path works.
bool SA_PhysicalDeviceIsMultiPath(PCDA cda, std::uint16_t pd_number);
/// One bit a path.
std::uint8_t SA_GetPhysicalDevicePhyMap(PCDA cda, std::uint16_t pd_number, SA_PATH_MAP_TYPE map_type);
/// As SA_GetPhysicalDriveLocation, for one path.
char* SA_GetPhysicalDevicePathName(PCDA cda, std::uint16_t pd_number, std::uint8_t path, SA_LOCATION_FORMAT format,
                                   char* buffer, std::size_t size);

std::uint16_t SA_GetPhysicalDevicePHYCount(PCDA cda, std::uint16_t pd_number);
/// The lowest controller phy that leads to the device, and the highest in the high 16 bits; or kUnknownControllerPhys.
std::uint32_t SA_GetPhysicalDeviceControllerPhyNumbers(PCDA cda, std::uint16_t pd_number);
/// See link_info. Takes kAnyPhyNumber.
std::uint32_t SA_GetPhysicalDevicePhyLinkRate(PCDA cda, std::uint16_t pd_number, std::uint16_t phy_number);
/// The controller's connector *number*, or kUnknownPhyConnector. A phy number of 0xFFFF or more asks for the first phy
/// that has a connector, and is itself the result when none has.
std::uint32_t SA_GetPhysicalDevicePhyConnectorIndex(PCDA cda, std::uint16_t pd_number, std::uint32_t phy_number);
/// The controller's code, 0 to 9, or kUnknownConnectedDeviceType.
std::uint8_t _SA_GetPhysicalDevicePhyConnectedDeviceType(PCDA cda, std::uint16_t pd_number, std::uint16_t phy_number);

SC_END_INTERFACE
