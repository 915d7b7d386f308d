// The controller's connectors and the expanders behind them. A connector's *index* counts the internal ones from 0 and
// then the external ones; its *number* is the controller's own.
#pragma once

#include <array>

#include "storagecore/types.h"

enum class SA_CONNECTOR_LOCATION : std::uint32_t { kInternal = 0, kExternal = 1 };

struct _SA_CONNECTOR_INFO {
    SA_CONNECTOR_LOCATION location = SA_CONNECTOR_LOCATION::kInternal;
    std::uint32_t boot_connector = 0;
    std::uint64_t phy_map = 0;  ///< One bit for each controller phy.
    std::array<std::uint8_t, 8> sas_address{};
    std::uint8_t connector_number = 0;
    char name[9]{};
    SA_CONNECTOR_MODE current_mode = SA_CONNECTOR_MODE::kUnknown;
    SA_CONNECTOR_MODE pending_mode = SA_CONNECTOR_MODE::kUnknown;
    std::uint32_t raid_mode_allowed = 0;
    std::uint32_t hba_mode_allowed = 0;
    std::uint32_t mixed_mode_allowed = 0;
    std::uint8_t link_rate = 0;  ///< The controller's code: 8 to 12 are 1.5 to 22.5 Gbit/s.
    std::uint64_t active_phy_map = 0;
    std::uint32_t active_phy_map_valid = 0;
};
static_assert(sizeof(_SA_CONNECTOR_INFO) == 72);

enum class SA_CONNECTOR_SPEED_KIND : std::uint8_t {
    kNegotiated = 0,          ///< Summed over the links to the devices that are attached.
    kNegotiatedPhysical = 1,  ///< Likewise.
    kMaximum = 2,             ///< The connector's own rate on all of its phys.
};

/// The parts of SA_GetConnectorAggregateSpeedGbps.
namespace connector_speed {
constexpr std::uint32_t Pack(std::uint32_t tenths) { return tenths == 0 ? 0 : tenths << 16 | 1; }
constexpr std::uint32_t TenthsOfGbps(std::uint32_t speed) { return speed >> 16; }
}  // namespace connector_speed

// The discovery protocols are the controller's 0, 1, 2, 6 and 7.
inline constexpr std::uint8_t kDirectAttachDiscoveryProtocol = 7;
inline constexpr std::uint8_t kUnknownDiscoveryProtocol = 0xFF;
inline constexpr std::uint8_t kUnknownDirectAttachTargetCount = 0xFF;

struct SA_DISCOVERY_CONFIGURATION {
    std::uint8_t protocol;
    std::uint8_t direct_attach_targets;  ///< 1, 2, 4 or 8; 0 when it does not apply.

    bool operator==(const SA_DISCOVERY_CONFIGURATION&) const = default;
};

enum class SA_GET_DISCOVERY_CONFIGURATION : std::uint8_t {
    kSuccess = 0,
    kNullArgument = 1,
    kNotSupported = 2,
    kNoSuchConnector = 3,
    kReadFailed = 4,
};

SC_BEGIN_INTERFACE

/// On failure `*info` has its default values, so a missing connector is in the unknown mode and has no phys.
bool SA_GetControllerConnectorInfo(PCDA cda, std::uint16_t connector_index, _SA_CONNECTOR_INFO* info);

bool SA_ConnectorCurrentModeIsRAID(PCDA cda, std::uint16_t connector_index);
bool SA_ConnectorCurrentModeIsHBA(PCDA cda, std::uint16_t connector_index);
bool SA_ConnectorCurrentModeIsMixed(PCDA cda, std::uint16_t connector_index);
bool SA_ConnectorCurrentModeIsUnknown(PCDA cda, std::uint16_t connector_index);
bool SA_ConnectorPendingModeIsRAID(PCDA cda, std::uint16_t connector_index);
bool SA_ConnectorPendingModeIsHBA(PCDA cda, std::uint16_t connector_index);
bool SA_ConnectorPendingModeIsMixed(PCDA cda, std::uint16_t connector_index);
bool SA_ConnectorPendingModeIsUnknown(PCDA cda, std::uint16_t connector_index);
bool SA_ConnectorIsBootConnector(PCDA cda, std::uint16_t connector_index);
std::uint8_t SA_GetConnectorPhyCount(PCDA cda, std::uint16_t connector_index);
/// See connector_speed. 0 without a link.
std::uint32_t SA_GetConnectorAggregateSpeedGbps(PCDA cda, std::uint16_t connector_index, SA_CONNECTOR_SPEED_KIND kind);

/// Or kInvalidConnectorNumber.
std::uint8_t _SA_GetConnectorNumberFromIndex(PCDA cda, std::uint16_t connector_index);
/// Or kInvalidConnectorIndex.
std::uint16_t _SA_GetConnectorIndexFromNumber(PCDA cda, std::uint8_t connector_number);

/// Bit n allows protocol n.
std::uint8_t SA_GetConnectorDiscoveryProtocolSupport(PCDA cda, std::uint16_t connector_index);
/// The numbers of targets, of 1, 2, 4 and 8, into which the connector can be split, ORed together.
std::uint8_t SA_GetConnectorDirectAttachTargetCountSupport(PCDA cda, std::uint16_t connector_index);
/// The numbers of lanes, of 1, 2 and 4, that a link may have, ORed together.
std::uint8_t _SA_GetConnectorAllowedLinkWidths(PCDA cda);

SA_GET_DISCOVERY_CONFIGURATION SA_GetConnectorActiveDiscoveryConfiguration(PCDA cda, std::uint16_t connector_index,
                                                                           SA_DISCOVERY_CONFIGURATION* configuration);
SA_GET_DISCOVERY_CONFIGURATION SA_GetConnectorPendingDiscoveryConfiguration(PCDA cda, std::uint16_t connector_index,
                                                                            SA_DISCOVERY_CONFIGURATION* configuration);
/// Never has a number of targets.
SA_GET_DISCOVERY_CONFIGURATION SA_GetConnectorDefaultDiscoveryConfiguration(PCDA cda, std::uint16_t connector_index,
                                                                            SA_DISCOVERY_CONFIGURATION* configuration);

// Expanders have device numbers, and these getters are the same as those of a physical drive.

std::uint16_t SA_EnumerateControllerExpanders(PCDA cda, std::uint16_t previous);
char* SA_GetExpanderWWID(PCDA cda, std::uint16_t pd_number, char* buffer, std::size_t size, bool as_text);
char* SA_GetExpanderLocation(PCDA cda, std::uint16_t pd_number, SA_LOCATION_FORMAT format, char* buffer,
                             std::size_t size);
char* SA_GetExpanderModel(PCDA cda, std::uint16_t pd_number, char* buffer, std::size_t size);
char* SA_GetExpanderFirmwareVersion(PCDA cda, std::uint16_t pd_number, char* buffer, std::size_t size);

SC_END_INTERFACE
