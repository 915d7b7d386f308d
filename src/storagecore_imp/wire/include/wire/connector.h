// The controller's connectors, and how it discovers the devices behind each.
#pragma once

#include "unconfirmed_values.h"
#include "wire/record.h"

namespace wire {

/// There are two groups of connectors, the internal and the external ones.
inline constexpr std::size_t kConnectorsPerGroup = 8;
inline constexpr std::size_t kConnectorNumbers = 2 * kConnectorsPerGroup;

struct PORT_RECORD : Record<12> {
    static constexpr U64<0> phy_map{};  ///< one bit for each controller phy
    static constexpr Text<8, 2> name{};
};

struct CONNECTOR_RECORD : Record<32> {
    static constexpr Bytes<0, 8> sas_address{};
    static constexpr U8<8> number{};
    static constexpr U8<9> current_mode{};    ///< 0 RAID, 1 HBA, 2 mixed
    static constexpr U8<10> allowed_modes{};  ///< 0 allows every mode
    static constexpr Bit<10, 0> allows_raid{};
    static constexpr Bit<10, 1> allows_hba{};
    static constexpr Bit<10, 2> allows_mixed{};
    static constexpr U8<11> link_rate{};
    static constexpr Bit<12, 0> boot_connector{};
    static constexpr U64<13> active_phy_map{};
};

/// The tables of one group of connectors in the reply to Bmic::kSenseSubsystemParameters.
template <std::size_t Ports, std::size_t Connectors, std::size_t LongNames>
struct ConnectorGroup {
    static constexpr Array<PORT_RECORD, Ports, kConnectorsPerGroup> ports{};
    static constexpr Array<CONNECTOR_RECORD, Connectors, kConnectorsPerGroup> connectors{};
    static constexpr Repeated<Text<LongNames, 8>, kConnectorsPerGroup> long_names{};
};

using InternalConnectors = ConnectorGroup<496, 708, 1584>;
using ExternalConnectors = ConnectorGroup<592, 964, 1648>;

/// The data of Bmic::kConnectorDiscovery. The tables are indexed by connector number.
struct CONNECTOR_DISCOVERY_CONFIGURATION : Record<98> {
    static constexpr std::size_t kEntrySize = 6;

    static constexpr U8<0> bConnectorCount{};
    static constexpr Repeated<U8<2>, kConnectorNumbers, kEntrySize> protocols{};
    static constexpr Repeated<U8<4>, kConnectorNumbers, kEntrySize> phys_per_target{};  ///< for direct attach
};

/// Fields of the backplane discovery-protocol page, at their places in the row of feature pages.
namespace page_backplane_discovery_protocol {
/// By connector number: bit n allows protocol n.
inline constexpr Array<std::uint8_t, unconfirmed::kAllowedProtocolsOffset, kConnectorNumbers> bAllowedProtocols{};

/// Bit n allows links of 2^n lanes.
inline constexpr Bits<unconfirmed::kAllowedLinkWidthsOffset, 0, 3> allowed_link_widths{};
}  // namespace page_backplane_discovery_protocol

}  // namespace wire
