#include "pi/etr.h"

#include <algorithm>
#include <boost/format.hpp>
#include <chrono>

#include "vek/trace.h"

// The arithmetic is unsigned and wraps around.

namespace PI {
namespace {

constexpr std::uint64_t kMinute = 60'000;
constexpr std::int32_t kComplete = 100;

constexpr std::size_t kSamplesForAverage = 3;
constexpr std::size_t kSamplesForRecentRate = 10;
constexpr std::int32_t kPercentageForRecentRate = 33;
constexpr std::size_t kRecentSteps = 5;

/// Drops the samples that are not below the new one. True if there were none.
bool Record(CETR& job, std::int32_t percentage, std::uint64_t time)
{
    const std::size_t kept =
        std::ranges::lower_bound(job.m_PercentageComplete, percentage) - job.m_PercentageComplete.begin();
    const bool advanced = kept == job.m_PercentageComplete.size();
    job.m_PercentageComplete.resize(kept);
    job.m_TimeStamps.resize(kept);
    job.m_PercentageComplete.push_back(percentage);
    job.m_TimeStamps.push_back(time);
    return advanced;
}

/// The job may have run before it was first seen. The step from the second sample to the third tells for how long.
void BackdateStart(CETR& job)
{
    const std::vector<std::uint64_t>& times = job.m_TimeStamps;
    job.m_StartTime = std::min(job.m_StartTime, times[1] - (times[2] - times[1]) * job.m_PercentageComplete[1]);
}

/// Milliseconds for one percent, over the last steps.
std::uint64_t RecentRate(const CETR& job)
{
    const std::size_t from = job.m_TimeStamps.size() - 1 - kRecentSteps;
    const std::uint64_t progress = job.m_PercentageComplete.back() - job.m_PercentageComplete[from];
    return (job.m_TimeStamps.back() - job.m_TimeStamps[from]) / progress + 1;
}

/// As of the last sample.
std::uint64_t Estimate(const CETR& job)
{
    const std::size_t samples = job.m_TimeStamps.size();
    const std::uint64_t done = job.m_PercentageComplete.back();
    const std::uint64_t elapsed = job.m_TimeStamps.back() - job.m_StartTime;
    if (samples < kSamplesForAverage) return (kComplete - done) * std::max(elapsed, kMinute);

    const std::uint64_t by_average = kComplete * (elapsed / done + 1) - elapsed;
    if (samples < kSamplesForRecentRate || done < kPercentageForRecentRate) return by_average;
    return (by_average + RecentRate(job) * done) * (kComplete - done) / kComplete;
}

void SkipPause(CETR& job, std::uint64_t time)
{
    job.m_StartTime = job.m_TimeStamps.empty() ? time : job.m_StartTime + (time - job.m_LastTime);
    job.m_LastTime = time;
}

}  // namespace

CETR::CETR(std::uint64_t id, std::int32_t percentage, std::uint64_t time) : m_ID(id), m_StartTime(time)
{
    Compute(percentage, time);
}

void CETR::Compute(std::int32_t percentage, std::uint64_t time)
{
    if (m_StartTime == kNotSet) m_StartTime = time - kMinute;
    if (percentage < 0) return;
    if (percentage >= kComplete && m_RemainingTime > kMinute) {
        m_RemainingTime = kMinute;
        return;
    }

    const bool is_first = m_PercentageComplete.empty();
    const bool advanced = Record(*this, percentage, time);
    if (!is_first && percentage == 0) m_StartTime = time;  // the job has begun anew
    if (advanced && m_TimeStamps.size() == kSamplesForAverage) BackdateStart(*this);
    m_RemainingTime = Estimate(*this);

    if (!is_first) {
        VEKTrace(VEK::kTraceData, "m_StartTime: %s m_LastTime: %s timeStamp: %s m_RemainingTime: %s")
            << m_StartTime << (advanced ? m_LastTime : time) << time << m_RemainingTime;
    }
    m_LastTime = time;
}

std::uint64_t CETR::GetID() const { return m_ID; }

void CETR::GetETR(std::string& text) const
{
    text = RemainingTimeToString(m_RemainingTime);
    VEKTrace(VEK::kTraceData, "ETR: %s SteadyClock: %s") << text << NowSteady();
}

std::string CETR::RemainingTimeToString(std::uint64_t milliseconds)
{
    using namespace std::chrono_literals;
    constexpr auto kTooLong = 100h;

    const auto left =
        std::chrono::floor<std::chrono::seconds>(std::chrono::duration<std::uint64_t, std::milli>(milliseconds));
    if (left == 0s) return {};
    if (left >= kTooLong) return "> 99:59:59";

    const std::chrono::hh_mm_ss clock(left);
    return (boost::format("%02d:%02d:%02d") % clock.hours().count() % clock.minutes().count() % clock.seconds().count())
        .str();
}

std::uint64_t CETR::NowSteady()
{
    return std::chrono::floor<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

std::size_t CETR::Add(std::vector<CETR>& trackers, std::uint64_t id, std::int32_t percentage, bool paused,
                      std::uint64_t time)
{
    const std::size_t position = std::ranges::find(trackers, id, &CETR::m_ID) - trackers.begin();
    if (position == trackers.size()) {
        trackers.emplace_back(id, percentage, time);
    } else if (paused) {
        SkipPause(trackers[position], time);
    } else {
        trackers[position].Compute(percentage, time);
    }
    return position;
}

void CETR::Remove(std::vector<CETR>& trackers, std::uint64_t id)
{
    std::erase_if(trackers, [id](const CETR& tracker) { return tracker.m_ID == id; });
}

}  // namespace PI
