// How the controller finds the devices behind a connector.
#include <bit>
#include <climits>

#include "storagecore/features.h"
#include "storagecore/port.h"
#include "storc_cda_main/cached.h"
#include "syscore/debug.h"

using Discovery = wire::CONNECTOR_DISCOVERY_CONFIGURATION;
namespace discovery_page = wire::page_backplane_discovery_protocol;

namespace {

/// Bit n stands for protocol n.
constexpr std::uint8_t kKnownProtocols = 0b1100'0111;

// Each width is also its own bit in the mask of allowed widths, which is why
// SA_GetConnectorDirectAttachTargetCountSupport can test them with a plain AND.
constexpr std::array<std::uint8_t, 3> kLinkWidths{1, 2, 4};
constexpr unsigned kMostDirectAttachTargets = 8;

/// One of the three configurations that a controller keeps.
struct Source {
    // The bit in the controller's support mask that must be set before this configuration is
    // requested.
    std::uint8_t support_bit;
    bool (&request)(PCDA);
    // The member of CDA in which the configuration is cached; it has to belong to the same
    // configuration as the request function.
    Discovery CDA::*slot;
    bool has_target_count;
};

constexpr Source kActive{discovery_support::kReadActive, SA_RequestConnectorActiveDiscoveryConfigurationBuffer,
                         &CDA::active_discovery_configuration, true};
constexpr Source kPending{discovery_support::kReadPending, SA_RequestConnectorPendingDiscoveryConfigurationBuffer,
                          &CDA::pending_discovery_configuration, true};
// The default configuration is marked as having no target count, so direct_attach_targets keeps
// its default for it.
constexpr Source kDefault{discovery_support::kReadDefault, SA_RequestConnectorDefaultDiscoveryConfigurationBuffer,
                          &CDA::default_discovery_configuration, false};

bool Includes(std::uint8_t protocols, std::uint8_t protocol)
{
    // Protocol numbers come from the controller and can be 8 or more. They are refused before the
    // shift, as the mask has only eight bits.
    return protocol < CHAR_BIT && (protocols >> protocol & 1) != 0;
}

// Accepts 1, 2, 4 and 8. Zero has no bit set and is refused as well.
bool IsTargetCount(std::uint8_t count) { return std::has_single_bit(count) && count <= kMostDirectAttachTargets; }

// Eight phys at 2 per target give 4 targets. Twelve at 2 give 6, which is not a power of two and
// is reported as unknown. A width of 0 gives 0 and must be caught before the division.
std::uint8_t TargetCount(std::uint8_t phys, std::uint8_t phys_per_target)
{
    if (phys_per_target == 0) return 0;
    const std::uint8_t count = phys / phys_per_target;
    return IsTargetCount(count) ? count : kUnknownDirectAttachTargetCount;
}

// Common to the three public readers, which differ only in the Source they pass. The checks run
// from the cheapest to the one that may need a request to the controller, and each failure has its
// own code.
SA_GET_DISCOVERY_CONFIGURATION __SA_GetConnectorDiscoveryProtocol(PCDA cda, std::uint16_t connector_index,
                                                                  const Source& source,
                                                                  SA_DISCOVERY_CONFIGURATION* configuration)
{
    using enum SA_GET_DISCOVERY_CONFIGURATION;
    if (!configuration) return kNullArgument;
    // Held over all the steps below, since the number, the phy count and the configuration have to
    // describe the same state.
    const CdaLock lock(cda);
    const std::uint8_t number = _SA_GetConnectorNumberFromIndex(cda, connector_index);
    // The number indexes the per-connector tables further down, so it must be in range. This also
    // catches the invalid number returned for an unknown index.
    if (number >= wire::kConnectorNumbers) return kNoSuchConnector;
    if ((SA_GetControllerConnectorDiscoveryConfigurationSupport(cda) & source.support_bit) == 0) return kNotSupported;
    const auto discovery = Cached(cda, source.request, source.slot);
    if (!discovery) return kReadFailed;

    const std::uint8_t connectors = discovery->get(Discovery::bConnectorCount);
    SA_ASSERT(connector_index < connectors, "connector_index < request_buffer->bConnectorCount",
              "Connector index (%u) does not match discovery configuration buffer connector count (%u)",
              connector_index, connectors);

    const std::uint8_t protocol = discovery->get(Discovery::protocols, number);
    *configuration = {.protocol = Includes(kKnownProtocols, protocol) ? protocol : kUnknownDiscoveryProtocol};
    // Phys per target matter only for direct attach. The phy count is looked up by index, the
    // table entry by number.
    if (source.has_target_count && protocol == kDirectAttachDiscoveryProtocol) {
        configuration->direct_attach_targets = TargetCount(SA_GetConnectorPhyCount(cda, connector_index),
                                                           discovery->get(Discovery::phys_per_target, number));
    }
    return kSuccess;
}

}  // namespace

std::uint8_t SA_GetConnectorDiscoveryProtocolSupport(PCDA cda, std::uint16_t connector_index)
{
    const auto pages = CachedFeaturePages(cda);
    const std::uint8_t number = _SA_GetConnectorNumberFromIndex(cda, connector_index);
    if (!pages) return 0;

    const std::uint8_t allowed = pages->get(discovery_page::bAllowedProtocols, number);
    SA_ASSERT((allowed & ~kKnownProtocols) == 0,
              "!(~allowed_protocols_mask & "
              "cda->sense_feature.page_backplane_discovery_protocol.bAllowedProtocols[connector_number])",
              "No connector discovery protocols supported on connector %d/%d (index/number)", connector_index, number);
    // Bits outside the known protocols are dropped, so callers see only those they can name. The
    // result is a mask, not a single protocol.
    return allowed & kKnownProtocols;
}

// The result is a mask in which each possible target count is its own bit, or 0 if the connector
// does not allow direct attach.
std::uint8_t SA_GetConnectorDirectAttachTargetCountSupport(PCDA cda, std::uint16_t connector_index)
{
    const CdaLock lock(cda);
    if (!Includes(SA_GetConnectorDiscoveryProtocolSupport(cda, connector_index), kDirectAttachDiscoveryProtocol)) {
        return 0;
    }

    const std::uint8_t phys = SA_GetConnectorPhyCount(cda, connector_index);
    const std::uint8_t allowed_widths = _SA_GetConnectorAllowedLinkWidths(cda);
    std::uint8_t counts = 0;
    for (const std::uint8_t lanes : kLinkWidths) {
        const std::uint8_t targets = phys / lanes;
        // A width counts only if it is allowed and divides the phys without remainder. With 8 phys
        // and all three widths allowed, the counts are 8, 4 and 2, giving the mask 0x0E. The
        // counts can be combined with OR because IsTargetCount admits only single bits.
        if ((allowed_widths & lanes) != 0 && phys % lanes == 0 && IsTargetCount(targets)) counts |= targets;
    }
    return counts;
}

std::uint8_t _SA_GetConnectorAllowedLinkWidths(PCDA cda)
{
    // Without feature pages no width is allowed, so no target count is offered either.
    return CachedFeaturePages(cda).ValueOr(discovery_page::allowed_link_widths, 0);
}

SA_GET_DISCOVERY_CONFIGURATION SA_GetConnectorActiveDiscoveryConfiguration(PCDA cda, std::uint16_t connector_index,
                                                                           SA_DISCOVERY_CONFIGURATION* configuration)
{
    return __SA_GetConnectorDiscoveryProtocol(cda, connector_index, kActive, configuration);
}

SA_GET_DISCOVERY_CONFIGURATION SA_GetConnectorPendingDiscoveryConfiguration(PCDA cda, std::uint16_t connector_index,
                                                                            SA_DISCOVERY_CONFIGURATION* configuration)
{
    return __SA_GetConnectorDiscoveryProtocol(cda, connector_index, kPending, configuration);
}

// Unlike the active and pending readers, this one does not fill in a target count, even for direct
// attach.
SA_GET_DISCOVERY_CONFIGURATION SA_GetConnectorDefaultDiscoveryConfiguration(PCDA cda, std::uint16_t connector_index,
                                                                            SA_DISCOVERY_CONFIGURATION* configuration)
{
    return __SA_GetConnectorDiscoveryProtocol(cda, connector_index, kDefault, configuration);
}
