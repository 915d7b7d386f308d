// A device's own phys, and the controller's phys that lead to it.
#include <climits>

#include "storagecore/features.h"
#include "storagecore/physical_device_paths.h"
#include "storagecore/physical_drive.h"
#include "storc_cda_main/cached.h"
#include "syscore/debug.h"

using Identify = wire::IDENTIFY_PHYSICAL_DRIVE;

namespace {

// The reply packs two phy numbers into one word: the lowest in the bits below this shift, the
// highest from this bit up.
constexpr unsigned kHighestPhyShift = 16;

/// This phy number and all above it ask for the first phy that has a connector.
constexpr std::uint32_t kFirstPhyWithConnector = 0xFFFF;

/// A device may count more phys than the reply has room for.
std::size_t DescribedPhys(const Identify& identify)
{
    return std::min<std::size_t>(identify.get(Identify::phy_count), wire::kPhysPerDevice);
}

/// For kAnyPhyNumber: the first valid rate, or else that of the last phy.
template <class Rates>
std::uint8_t RateOf(const Identify& identify, Rates rates, std::uint16_t phy_number)
{
    // A specific number is used as an index without a check here, so the caller must already have
    // compared it with DescribedPhys.
    if (phy_number != kAnyPhyNumber) return identify.get(rates, phy_number);
    std::uint8_t rate = 0;
    // The search ends at the first valid rate. A device that describes no phys leaves the rate at
    // 0.
    for (std::size_t phy = 0; phy < DescribedPhys(identify) && !wire::link_rate::IsValid(rate); ++phy) {
        rate = identify.get(rates, phy);
    }
    return rate;
}

}  // namespace

std::uint16_t SA_GetPhysicalDevicePHYCount(PCDA cda, std::uint16_t pd_number)
{
    // This is the count as the device reports it, not limited to kPhysPerDevice. Whoever uses it
    // to index the per-phy tables must clamp it first, as SpeedToController does.
    return CachedDriveIdentify(cda, pd_number).ValueOr(Identify::phy_count, 0);
}

std::uint32_t SA_GetPhysicalDeviceControllerPhyNumbers(PCDA cda, std::uint16_t pd_number)
{
    const auto identify = CachedDriveIdentify(cda, pd_number);
    // Without identify data the map is empty, the loop does not run and the result is
    // kUnknownControllerPhys.
    const wire::View map = identify.ValueOr(Identify::controller_phy_map, {});

    // Starting from the unknown value lets std::min take the first phy found, and leaves that
    // value as the answer when no bit is set. With bits 4 to 7 set, the result is 4 | 7 << 16, or
    // 0x00070004.
    std::uint32_t lowest = kUnknownControllerPhys;
    std::uint32_t highest = 0;
    for (std::uint32_t phy = 0; phy < CHAR_BIT * map.size(); ++phy) {
        if (!map.test_bit(phy)) continue;
        lowest = std::min(lowest, phy);
        // Phys are visited in ascending order, so the last assignment is the highest.
        highest = phy;
    }
    return lowest | highest << kHighestPhyShift;
}

std::uint32_t SA_GetPhysicalDevicePhyLinkRate(PCDA cda, std::uint16_t pd_number, std::uint16_t phy_number)
{
    const auto identify = CachedDriveIdentify(cda, pd_number);
    if (!identify) return 0;

    // The link type follows from the drive's basic information, not from the phy, so all phys of a
    // device report the same type.
    const bool nvme = (SA_GetPhysicalDriveBasicInfo(cda, pd_number) & pd_info::kNvme) != 0;
    const SA_LINK_TYPE type = nvme ? SA_LINK_TYPE::kPcie : SA_LINK_TYPE::kSas;
    const bool exists = phy_number == kAnyPhyNumber || phy_number < DescribedPhys(*identify);
    SA_ASSERT(exists, "phy_number == kAnyPhyNumber || phy_number < phy_count", "Invalid phy number parameter");
    SA_ASSERT(exists, "phy_number == kAnyPhyNumber || phy_number < phy_count", "Invalid phy number param");
    // A phy that does not exist still reports the link type, with all three rates 0. A device
    // without identify data gives a plain 0 instead.
    if (!exists) return link_info::Pack(type, 0, 0, 0);

    return link_info::Pack(type, RateOf(*identify, Identify::negotiated_physical_link_rates, phy_number),
                           RateOf(*identify, Identify::negotiated_link_rates, phy_number),
                           RateOf(*identify, Identify::maximum_link_rates, phy_number));
}

std::uint32_t SA_GetPhysicalDevicePhyConnectorIndex(PCDA cda, std::uint16_t pd_number, std::uint32_t phy_number)
{
    const auto identify = CachedDriveIdentify(cda, pd_number);
    if (!identify || !SA_ControllerSupportsMixedMode(cda)) return kUnknownPhyConnector;

    const bool any_phy = phy_number >= kFirstPhyWithConnector;
    // The index goes into the per-path connector table, so it is held below that table's size as
    // well as below the number of described phys. A specific phy number past either limit matches
    // nothing and ends as kUnknownPhyConnector.
    for (std::size_t phy = 0; phy < std::min(DescribedPhys(*identify), wire::kNumberedPathsPerDevice); ++phy) {
        const std::uint8_t connector = identify->get(Identify::path_connector_numbers, phy);
        if ((any_phy || phy == phy_number) && connector != kInvalidConnectorNumber) return connector;
    }
    return any_phy ? phy_number : kUnknownPhyConnector;
}

std::uint8_t _SA_GetPhysicalDevicePhyConnectedDeviceType(PCDA cda, std::uint16_t pd_number, std::uint16_t phy_number)
{
    const auto identify = CachedDriveIdentify(cda, pd_number);
    if (!identify) return kUnknownConnectedDeviceType;
    if (!SA_ASSERT(phy_number < DescribedPhys(*identify), "phy_number < phy_count", "Invalid phy number parameter")) {
        return kUnknownConnectedDeviceType;
    }
    const std::uint8_t type = identify->get(Identify::attached_device_types, phy_number);
    // Codes above the last known type are folded into the unknown value, so callers can compare
    // the result with the attached_device codes directly.
    return type <= wire::attached_device::kLast ? type : kUnknownConnectedDeviceType;
}
