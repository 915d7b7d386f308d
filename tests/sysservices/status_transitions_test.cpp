#include "vekx/status_transitions.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

using namespace VEKX;

/// An event id and its severity.
using Event = std::pair<std::uint32_t, std::uint32_t>;

constexpr Event kNone{77, 77};

Event LookUp(decltype(FindStatusTransitionLD) find, std::int32_t from, std::int32_t to)
{
    CStateChangeEvent event{kNone.first, kNone.second};
    const bool found = find({from, to}, event);
    const Event result{event.m_EventID, event.m_Severity};
    EXPECT_EQ(found, result != kNone);
    return result;
}

TEST(StatusTransitions, LogicalDrivesReportEveryRealChange)
{
    constexpr std::int32_t kStatuses[] = {40093, 40094, 40095, 40242};
    constexpr Event kEvents[4][4] = {
        {kNone, {10412, 4}, {10414, 4}, {10413, 3}},
        {{10415, 2}, kNone, {10418, 4}, {10417, 3}},
        {{10423, 2}, {10424, 3}, kNone, {10425, 3}},
        {{10419, 2}, {10420, 3}, {10422, 4}, kNone},
    };
    for (int from = 0; from < 4; ++from) {
        for (int to = 0; to < 4; ++to) {
            EXPECT_EQ(LookUp(FindStatusTransitionLD, kStatuses[from], kStatuses[to]), kEvents[from][to]);
        }
    }
    EXPECT_EQ(logicalDriveStatusMap.size(), 12U);
}

TEST(StatusTransitions, PhysicalDrivesReportByGroup)
{
    constexpr std::pair<std::int32_t, int> kStatusAndGroup[] = {
        {40099, 0}, {40180, 0}, {40095, 1}, {40181, 1}, {40097, 2}, {40178, 2}, {40098, 2}, {40179, 2},
        {40096, 3}, {40177, 3}, {40093, 4}, {40176, 4}, {40261, 5}, {40034, 5}, {40307, 6}, {40308, 6},
    };
    constexpr std::uint32_t kEvents[7][7] = {
        {10277, 10451, 10452, 10453, 10454, 10485, 10745}, {10455, 10456, 10457, 10458, 10459, 10497, 10747},
        {10460, 10461, 10462, 10463, 10464, 10498, 10749}, {10465, 10466, 10467, 10468, 10469, 10506, 10751},
        {10470, 10471, 10472, 10473, 10474, 10505, 10753}, {10499, 10500, 10501, 10504, 10503, 10502, 10798},
        {10762, 10763, 10764, 10767, 10766, 10765, 10769},
    };
    constexpr std::uint32_t kSeverities[] = {2, 4, 2, 2, 2, 3, 2};
    for (const auto& [from, from_group] : kStatusAndGroup) {
        for (const auto& [to, to_group] : kStatusAndGroup) {
            EXPECT_EQ(LookUp(FindStatusTransitionPD, from, to),
                      Event(kEvents[from_group][to_group], kSeverities[to_group]));
        }
    }
    EXPECT_EQ(physicalDriveStatusMap.size(), 256U);
    EXPECT_EQ(LookUp(FindStatusTransitionPD, 40242, 40093), kNone);
}

}  // namespace
