#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "pi/export.h"

namespace PI {

/// Estimates the time that one long job has left, from samples of its progress. It starts at a minute or more for each
/// remaining percent, takes the average rate from the third sample on, and later mixes in the latest rate.
/// Times are milliseconds of NowSteady. Nothing here takes a lock.
class PI_API CETR {
public:
    static constexpr std::uint64_t kNotSet = std::numeric_limits<std::uint64_t>::max();

    CETR() = default;
    /// A job that starts at `time`, with its first sample.
    CETR(std::uint64_t id, std::int32_t percentage, std::uint64_t time);

    /// Records a sample and updates the estimate. One that does not advance replaces the samples that are not below it;
    /// a negative one is ignored.
    void Compute(std::int32_t percentage, std::uint64_t time);

    std::uint64_t GetID() const;

    /// The estimate, as RemainingTimeToString writes it.
    void GetETR(std::string& text) const;

    /// Hours, minutes and seconds: "01:30:00". Empty below a second, and "> 99:59:59" from 100 hours on.
    static std::string RemainingTimeToString(std::uint64_t milliseconds);

    static std::uint64_t NowSteady();

    /// Gives a sample to the job's tracker, which is appended if there is none, and returns the tracker's position.
    /// For a job that is known and `paused`, it records nothing and takes the time since the last call off the job.
    static std::size_t Add(std::vector<CETR>& trackers, std::uint64_t id, std::int32_t percentage, bool paused,
                           std::uint64_t time);

    static void Remove(std::vector<CETR>& trackers, std::uint64_t id);

    std::uint64_t m_ID = 0;
    std::uint64_t m_StartTime = kNotSet;
    std::uint64_t m_LastTime = kNotSet;
    std::uint64_t m_RemainingTime = kNotSet;
    std::vector<std::int32_t> m_PercentageComplete;  ///< strictly ascending
    std::vector<std::uint64_t> m_TimeStamps;         ///< one for each percentage
};

}  // namespace PI
