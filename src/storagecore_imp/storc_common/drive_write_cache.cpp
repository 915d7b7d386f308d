#include "storc_common/drive_write_cache.h"

#include <algorithm>

#include "storagecore/features.h"

using Policy = SA_DRIVE_WRITE_CACHE_POLICY;
using Usage = SA_DRIVE_WRITE_CACHE_USAGE;

namespace {

constexpr unsigned kPolicyMask = 0x3;

constexpr unsigned ShiftOf(Usage usage)
{
    constexpr unsigned kBitsPerUsage = 2;
    return kBitsPerUsage * ToUnderlying(usage);
}

}  // namespace

bool HasDrivesOfUsage(PCDA cda, Usage usage)
{
    const auto any_connector = [cda](SA_CONNECTOR_MODE mode) {
        return _SA_AnyConnectorSupportsOperatingMode(cda, mode);
    };
    switch (usage) {
        case Usage::kConfigured:
            return any_connector(SA_CONNECTOR_MODE::kRaid) || any_connector(SA_CONNECTOR_MODE::kMixed);
        case Usage::kUnconfigured: return any_connector(SA_CONNECTOR_MODE::kMixed);
        case Usage::kHba: return any_connector(SA_CONNECTOR_MODE::kHba);
        default: return false;
    }
}

Policy PolicyOfDriveType(PCDA cda, DriveWriteCachePolicies policies, std::uint8_t drive_type, Usage usage)
{
    const std::size_t types = std::min<std::size_t>(policies.size(), _SA_GetControllerDriveWriteCacheTypeCount(cda));
    if (drive_type >= types || !HasDrivesOfUsage(cda, usage)) return Policy::kInvalid;
    const auto policy = static_cast<Policy>(policies[drive_type] >> ShiftOf(usage) & kPolicyMask);
    const bool valid = policy != Policy::kUnchanged || _SA_ControllerSupportsDriveWriteCacheUnchangedPolicy(cda);
    return valid ? policy : Policy::kInvalid;
}

Policy CommonPolicyOfConfiguredDrives(PCDA cda, DriveWriteCachePolicies policies)
{
    const Policy first = PolicyOfDriveType(cda, policies, 0, Usage::kConfigured);
    if (first != Policy::kEnabled && first != Policy::kDisabled) return Policy::kInvalid;
    for (std::uint8_t type = 1; type < _SA_GetControllerDriveWriteCacheTypeCount(cda); ++type) {
        if (PolicyOfDriveType(cda, policies, type, Usage::kConfigured) != first) return Policy::kInvalid;
    }
    return first;
}

std::uint8_t WithPolicy(std::uint8_t policies, Usage usage, Policy policy)
{
    const unsigned others = policies & ~(kPolicyMask << ShiftOf(usage));
    return static_cast<std::uint8_t>(others | unsigned{ToUnderlying(policy)} << ShiftOf(usage));
}
