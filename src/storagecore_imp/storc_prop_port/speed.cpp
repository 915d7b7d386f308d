// How much a connector carries over all of its phys. Speeds are in tenths of Gbit/s.
#include <bit>

#include "storagecore/controller.h"
#include "storagecore/physical_device_paths.h"
#include "storagecore/physical_drive.h"
#include "storagecore/port.h"
#include "storc_cda_main/cached.h"

namespace {

/// Of one lane, by link-rate code.
using LaneSpeeds = std::array<std::uint32_t, wire::link_rate::kLast - wire::link_rate::kFirst + 1>;
// The entries follow the order of the link-rate codes, starting at kFirst. An entry of 15 means
// 1.5 Gbit/s.
constexpr LaneSpeeds kSasSpeeds{15, 30, 60, 120, 225};
constexpr LaneSpeeds kPcieSpeeds{25, 50, 80, 160, 320};

std::uint32_t LaneSpeed(SA_LINK_TYPE type, std::uint8_t rate)
{
    // Must come before the subtraction, which would otherwise produce an index outside the table.
    if (!wire::link_rate::IsValid(rate)) return 0;
    return (type == SA_LINK_TYPE::kPcie ? kPcieSpeeds : kSasSpeeds)[rate - wire::link_rate::kFirst];
}

std::uint32_t MaximumSpeed(PCDA cda, std::uint16_t connector_index)
{
    _SA_CONNECTOR_INFO info;
    if (!SA_GetControllerConnectorInfo(cda, connector_index, &info)) return 0;
    // Uses the connector's own rate and phys, so nothing needs to be attached. Four phys at 120
    // give 480, that is 48 Gbit/s.
    return LaneSpeed(SA_LINK_TYPE::kSas, info.link_rate) * std::popcount(info.phy_map);
}

/// Picks one rate out of a link's information.
using RateOfLink = std::uint8_t (&)(std::uint32_t);

std::uint32_t SpeedToController(PCDA cda, std::uint16_t pd_number, RateOfLink rate_of)
{
    // The reported count may exceed the phys that are described, and the per-phy getters below
    // cover only those.
    const auto phys = std::min<std::size_t>(SA_GetPhysicalDevicePHYCount(cda, pd_number), wire::kPhysPerDevice);
    std::uint32_t speed = 0;
    for (std::uint16_t phy = 0; phy < phys; ++phy) {
        const std::uint8_t peer = _SA_GetPhysicalDevicePhyConnectedDeviceType(cda, pd_number, phy);
        // Only links that end at the controller count. Links to other devices, such as those
        // between an expander and its drives, do not add to what the connector carries.
        if (peer != wire::attached_device::kController) continue;
        const std::uint32_t link = SA_GetPhysicalDevicePhyLinkRate(cda, pd_number, phy);
        speed += LaneSpeed(link_info::Type(link), rate_of(link));
    }
    return speed;
}

std::uint32_t SpeedOfLinks(PCDA cda, std::uint16_t connector_index, RateOfLink rate_of)
{
    // This index would gather the devices whose connector is not known.
    if (connector_index == kInvalidConnectorIndex) return 0;

    // Keeps the set of devices and their connectors steady while the sum is built.
    const CdaLock lock(cda);
    std::uint32_t speed = 0;
    for (const std::uint16_t device : Enumerate(SA_EnumerateControllerAllPhysicalDevices, cda)) {
        if (SA_GetConnectorIndexOfPhysicalDrive(cda, device) != connector_index) continue;
        speed += SpeedToController(cda, device, rate_of);
    }
    return speed;
}

}  // namespace

std::uint32_t SA_GetConnectorAggregateSpeedGbps(PCDA cda, std::uint16_t connector_index, SA_CONNECTOR_SPEED_KIND kind)
{
    using connector_speed::Pack;
    using enum SA_CONNECTOR_SPEED_KIND;
    // The two negotiated kinds add up the links of attached devices and so find a speed of 0 on an
    // empty connector, while the maximum comes from the connector itself.
    switch (kind) {
        case kNegotiated: return Pack(SpeedOfLinks(cda, connector_index, link_info::NegotiatedRate));
        case kNegotiatedPhysical: return Pack(SpeedOfLinks(cda, connector_index, link_info::PhysicalRate));
        case kMaximum: return Pack(MaximumSpeed(cda, connector_index));
    }
    return 0;
}
