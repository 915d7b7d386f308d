#pragma once

#include <cstdint>

#include "vekx/export.h"

namespace VEKX {

/// A date and a clock time in the time zone of the process.
struct CSystemDate {
    std::uint32_t m_Year = 0;         ///< in full, such as 2024
    std::uint32_t m_Month = 0;        ///< 1 is January
    std::uint32_t m_Day = 0;          ///< of the month, from 1
    std::uint32_t m_DayOfWeek = 0;    ///< 0 is Sunday
    std::uint32_t m_WeekOfMonth = 0;  ///< for GetDateByWeek: the 1st to 4th m_DayOfWeek of the month; above 4, the last
    std::uint32_t m_Hour = 0;
    std::uint32_t m_Minute = 0;
    std::uint32_t m_Second = 0;
    std::int32_t m_IsDST = 0;  ///< positive in summer time, negative when not determined
};

/// Calendar arithmetic in local time. A function that cannot convert its input leaves its output as it was.
class VEKX_API CSystemTime {
public:
    /// Milliseconds since the epoch; 0 when the clock cannot be read.
    static std::uint64_t Now();

    /// Milliseconds since boot, in whole seconds; 0 when the system cannot tell.
    static std::uint64_t UpTime();

    /// Fills every field but m_WeekOfMonth from a time in milliseconds since the epoch.
    static void GetDate(std::uint64_t ms, CSystemDate& date);

    /// The way back, from year, month, day and clock time. A day past the month's end means the first of the next.
    static void GetTime(const CSystemDate& date, std::uint64_t& ms);

    /// Finds the day that m_DayOfWeek and m_WeekOfMonth of `rule` name in its month. The clock time and m_IsDST are
    /// those of `rule` as they read on the month's first day or, for the last week, on its last.
    static void GetDateByWeek(const CSystemDate& rule, CSystemDate& out);
};

}  // namespace VEKX
