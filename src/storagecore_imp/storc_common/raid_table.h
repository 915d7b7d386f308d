// What each RAID level asks of an array and makes of its drives.
#pragma once

#include <array>

#include "storagecore/types.h"
#include "wire/logical_drive_config.h"

struct RaidRule {
    static constexpr std::uint16_t kAnyCount = 0xFFFF;

    SA_RAID_LEVEL level;
    std::uint16_t min_drives;  ///< Of each parity group, where there are groups.
    std::uint16_t max_drives;
    std::uint8_t copies;         ///< Of every block. The drives come in multiples of this.
    std::uint8_t parity_drives;  ///< Of each parity group.
    bool has_groups;
    wire::FaultTolerance fault_tolerance;
};

// clang-format off
inline constexpr std::array<RaidRule, 9> kRaidTable{{
    // level                              min  max                  copies parity groups
    {SA_RAID_LEVEL::kRaid0,               1,   RaidRule::kAnyCount, 1,     0,     false, wire::FaultTolerance::kNone},
    {SA_RAID_LEVEL::kRaid1,               2,   2,                   2,     0,     false, wire::FaultTolerance::kMirror},
    {SA_RAID_LEVEL::kRaid10,              4,   RaidRule::kAnyCount, 2,     0,     false, wire::FaultTolerance::kMirror},
    {SA_RAID_LEVEL::kRaid5,               3,   RaidRule::kAnyCount, 1,     1,     false, wire::FaultTolerance::kParity},
    {SA_RAID_LEVEL::kRaid50,              3,   RaidRule::kAnyCount, 1,     1,     true,  wire::FaultTolerance::kParity},
    {SA_RAID_LEVEL::kRaid6,               4,   RaidRule::kAnyCount, 1,     2,     false, wire::FaultTolerance::kDoubleParity},
    {SA_RAID_LEVEL::kRaid60,              4,   RaidRule::kAnyCount, 1,     2,     true,  wire::FaultTolerance::kDoubleParity},
    {SA_RAID_LEVEL::kTripleMirror,        3,   3,                   3,     0,     false, wire::FaultTolerance::kTripleMirror},
    {SA_RAID_LEVEL::kStripedTripleMirror, 6,   RaidRule::kAnyCount, 3,     0,     false, wire::FaultTolerance::kTripleMirror},
}};
// clang-format on

inline constexpr std::uint8_t kMinParityGroups = 2;

/// Null for a code that is no RAID level.
constexpr const RaidRule* FindRaidRule(SA_RAID_LEVEL level)
{
    for (const RaidRule& rule : kRaidTable) {
        if (rule.level == level) return &rule;
    }
    return nullptr;
}

constexpr bool IsParityLevel(SA_RAID_LEVEL level)
{
    const RaidRule* rule = FindRaidRule(level);
    return rule && rule->parity_drives != 0;
}

constexpr bool HasParityGroups(SA_RAID_LEVEL level)
{
    const RaidRule* rule = FindRaidRule(level);
    return rule && rule->has_groups;
}

/// The drives that one full stripe spans. 0 for a level with parity groups that is given none.
constexpr std::uint16_t StripeWidth(std::uint16_t data_drives, SA_RAID_LEVEL level, std::uint8_t parity_groups)
{
    const RaidRule* rule = FindRaidRule(level);
    if (!rule) return data_drives;
    const unsigned divisor = rule->has_groups ? parity_groups : rule->copies;
    return static_cast<std::uint16_t>(divisor == 0 ? 0 : data_drives / divisor);
}
