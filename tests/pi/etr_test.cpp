/*
 * Checks the estimate of a job's remaining time. Samples of percentage and time in milliseconds go
 * through CETR::Add, which finds the job's tracker in a list by its ID or appends one, and the
 * tracker derives a start time and a remaining time from them. Since each estimate builds on the
 * samples kept so far, their order matters.
 */
#include "pi/etr.h"

#include <gmock/gmock.h>

#include "support/trace_folder.h"

namespace PI {
namespace {

using testing::ElementsAre;
using Samples = std::vector<std::pair<std::int32_t, std::uint64_t>>;

CETR Track(const Samples& samples)
{
    std::vector<CETR> trackers;
    // The ID is always 1, so all samples reach the same tracker, which is then the first in the
    // list.
    for (const auto& [percentage, time] : samples) CETR::Add(trackers, 1, percentage, false, time);
    return trackers.at(0);
}

/// A second for each percent from 0 to 8, and then one sample more.
Samples NineAnd(std::int32_t percentage, std::uint64_t time)
{
    Samples samples;
    for (std::int32_t step = 0; step < 9; ++step) samples.emplace_back(step, step * 1000);
    samples.emplace_back(percentage, time);
    return samples;
}

TEST(RemainingTime, FollowsTheSamples)
{
    // A first sample counts a minute for each percent left: 60 * 60'000 = 3'600'000. From the
    // third on the average since the start applies: in "start backdated" 12'000 ms for 12 % leave
    // 88 * 1'000 = 88'000, and 100 is added. With ten samples the average still holds at 32 %, but
    // at 40 % it would give 114'100 instead of the recent rate's 116'484.
    const struct {
        const char* what;
        Samples samples;
        std::uint64_t start, remaining;
    } cases[] = {
        {"first sample", {{40, 5}}, 5, 3'600'000},
        {"no progress known", {{-1, 5}}, 5, CETR::kNotSet},
        {"complete at once", {{100, 5}}, 5, 60'000},
        {"complete twice", {{100, 5}, {100, 6}}, 5, 0},
        {"second sample", {{10, 0}, {20, 100'000}}, 0, 8'000'000},
        {"average", {{10, 0}, {20, 100'000}, {30, 200'000}}, 0, 466'700},
        {"start backdated", {{10, 50'000}, {11, 51'000}, {12, 52'000}}, 40'000, 88'100},
        {"third sample repeated", {{1, 50'000}, {2, 60'000}, {3, 70'000}, {3, 100'000}}, 40'000, 1'940'100},
        {"begun anew", {{10, 0}, {20, 100}, {0, 900'000}}, 900'000, 6'000'000},
        {"ten samples, too early", NineAnd(32, 64'000), 0, 136'100},
        {"recent rate", NineAnd(40, 76'000), 0, 116'484},
    };
    for (const auto& c : cases) {
        const CETR job = Track(c.samples);
        EXPECT_EQ(job.m_StartTime, c.start) << c.what;
        EXPECT_EQ(job.m_RemainingTime, c.remaining) << c.what;
    }

    // Here Compute is called without Add, so it has to set the start time itself.
    CETR unstarted;
    unstarted.Compute(50, 100'000);
    EXPECT_EQ(unstarted.m_StartTime, 40'000U);
}

TEST(RemainingTime, ASetbackReplacesTheLaterSamplesAndIsTraced)
{
    // Must exist before the samples are added, or their messages would not be caught.
    const TraceFolder traces;
    // 15 is below 20, so the sample of 20 goes and that of 10 stays. 85 percent left at a minute
    // each are 5'100'000 ms, or 01:25:00.
    const CETR job = Track({{10, 1}, {20, 2}, {15, 3}});
    EXPECT_THAT(job.m_PercentageComplete, ElementsAre(10, 15));
    EXPECT_THAT(job.m_TimeStamps, ElementsAre(1, 3));

    std::string text;
    job.GetETR(text);
    EXPECT_EQ(text, "01:25:00");
    EXPECT_THAT(traces.Messages("veklog.txt"),
                ElementsAre("m_StartTime: 1 m_LastTime: 1 timeStamp: 2 m_RemainingTime: 4800000",
                            "m_StartTime: 1 m_LastTime: 3 timeStamp: 3 m_RemainingTime: 5100000",
                            testing::MatchesRegex("ETR: 01:25:00 SteadyClock: [0-9]+")));
}

TEST(RemainingTime, APauseDoesNotCountAsWork)
{
    std::vector<CETR> jobs;
    EXPECT_EQ(CETR::Add(jobs, 7, 10, true, 1000), 0U);
    EXPECT_EQ(CETR::Add(jobs, 8, -1, false, 1000), 1U);
    CETR::Add(jobs, 7, 20, false, 3000);

    // The last sample was at 3'000, so the pause of 7'000 moves the start from 1'000 to 8'000. The
    // 99 is not recorded.
    EXPECT_EQ(CETR::Add(jobs, 7, 99, true, 10'000), 0U);
    EXPECT_EQ(jobs[0].m_StartTime, 8000U);
    EXPECT_THAT(jobs[0].m_PercentageComplete, ElementsAre(10, 20));

    CETR::Add(jobs, 8, 0, true, 10'000);  // before its first sample
    EXPECT_EQ(jobs[1].m_StartTime, 10'000U);
    CETR::Add(jobs, 8, 50, false, 10'500);
    EXPECT_EQ(jobs[1].m_RemainingTime, 3'000'000U);

    // A second tracker with ID 7 shows that Remove takes out every match, not just the first.
    jobs.push_back(jobs[0]);
    CETR::Remove(jobs, 7);
    EXPECT_THAT(jobs, ElementsAre(testing::Property(&CETR::GetID, 8)));
}

TEST(RemainingTime, ReadsAsAClock)
{
    // Less than a second gives no text. 359'999'999 ms is the last value within 99:59:59; one more
    // passes the limit.
    const std::pair<std::uint64_t, const char*> cases[] = {{999, ""},
                                                           {1000, "00:00:01"},
                                                           {359'999'999, "99:59:59"},
                                                           {360'000'000, "> 99:59:59"},
                                                           {CETR::kNotSet, "> 99:59:59"}};
    for (const auto& [time, text] : cases) EXPECT_EQ(CETR::RemainingTimeToString(time), text);
}

}  // namespace
}  // namespace PI
