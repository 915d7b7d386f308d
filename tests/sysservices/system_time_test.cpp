/*
 * Checks the conversions between epoch milliseconds and local calendar dates, the search for the
 * nth weekday of a month, and the two clocks. The calendar tests share a fixture that pins the
 * time zone, which belongs to the whole process, and a test that needs summer time switches it in
 * its body. Dates are flattened into arrays, so that one comparison covers eight fields and a
 * failure prints them together.
 */
#include "vekx/system_time.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <ctime>

namespace {

using VEKX::CSystemDate;
using VEKX::CSystemTime;

/// Year, month, day, day of the week, week of the month, hour, minute and second.
using Fields = std::array<std::uint32_t, 8>;

// Leaves out m_IsDST, so a test that cares about it checks it separately.
Fields FieldsOf(const CSystemDate& d)
{
    return {d.m_Year, d.m_Month, d.m_Day, d.m_DayOfWeek, d.m_WeekOfMonth, d.m_Hour, d.m_Minute, d.m_Second};
}

class Calendar : public testing::Test {
protected:
    // Starting from UTC makes the expected dates independent of the machine's own zone. Setting it
    // again afterwards keeps a test's switch from reaching the tests that follow.
    Calendar() { UseZone("UTC0"); }
    ~Calendar() override { UseZone("UTC0"); }

    static void UseZone(const char* zone)
    {
        setenv("TZ", zone, 1);
        // The C library may go on using the old zone until tzset reads TZ again.
        tzset();
    }

    /// One hour east of UTC, with summer time from the last Sunday of March to the last of October.
    static constexpr const char* kCentralEurope = "CET-1CEST,M3.5.0,M10.5.0/3";
};

TEST_F(Calendar, GetDateTruncatesAndLeavesTheWeekAlone)
{
    // Both fields start with values that no conversion yields here, so the checks can tell a field
    // that was written from one that was left alone.
    CSystemDate date{.m_WeekOfMonth = 9, .m_IsDST = -1};
    CSystemTime::GetDate(999, date);
    EXPECT_EQ(FieldsOf(date), (Fields{1970, 1, 1, 4, 9, 0, 0, 0}));
    EXPECT_EQ(date.m_IsDST, 0);
}

TEST_F(Calendar, LocalSummerTimeGoesThereAndBack)
{
    UseZone(kCentralEurope);
    CSystemDate date;
    CSystemTime::GetDate(1'719'790'205'678, date);  // 30 June 2024, 23:30:05.678 UTC
    EXPECT_EQ(FieldsOf(date), (Fields{2024, 7, 1, 1, 0, 1, 30, 5}));
    EXPECT_GT(date.m_IsDST, 0);

    // If the flag counted, 01:30:05 would be taken as winter time, and the result would be an hour
    // later, 1'719'793'805'000.
    date.m_IsDST = 0;  // not read
    std::uint64_t ms = 0;
    CSystemTime::GetTime(date, ms);
    EXPECT_EQ(ms, 1'719'790'205'000U);
}

TEST_F(Calendar, ADayPastTheMonthsEndIsTheFirstOfTheNext)
{
    using Day = std::array<std::uint32_t, 3>;
    // Any excess gives the first of the next month, not a carry of the surplus days: 30 February
    // 2023 becomes 1 March, where plain mktime arithmetic would give 2 March. Day 0 does step
    // back, to the last day of the month before.
    const std::pair<Day, Day> kCases[] = {
        {{2023, 4, 31}, {2023, 5, 1}},  {{2023, 2, 29}, {2023, 3, 1}},  {{2023, 2, 30}, {2023, 3, 1}},
        {{2024, 2, 31}, {2024, 3, 1}},  {{2024, 2, 29}, {2024, 2, 29}}, {{2023, 12, 31}, {2023, 12, 31}},
        {{2023, 12, 32}, {2024, 1, 1}}, {{2023, 1, 300}, {2023, 2, 1}}, {{2023, 3, 0}, {2023, 2, 28}},
    };
    for (const auto& [given, expected] : kCases) {
        std::uint64_t ms = 0;
        CSystemTime::GetTime({.m_Year = given[0], .m_Month = given[1], .m_Day = given[2], .m_Hour = 13}, ms);
        CSystemDate date;
        CSystemTime::GetDate(ms, date);
        EXPECT_EQ((Day{date.m_Year, date.m_Month, date.m_Day}), expected);
        EXPECT_EQ(date.m_Hour, 13U);
    }
}

TEST_F(Calendar, AFailedConversionLeavesTheTimeAlone)
{
    std::uint64_t ms = 42;
    // One second before the epoch is -1, the value mktime also returns for an error.
    CSystemTime::GetTime({.m_Year = 1969, .m_Month = 12, .m_Day = 31, .m_Hour = 23, .m_Minute = 59, .m_Second = 59},
                         ms);
    EXPECT_EQ(ms, 42U);
}

TEST_F(Calendar, FindsTheNthAndTheLastWeekday)
{
    // Weeks from 5 up mean the last such weekday: December 2024 has Fridays on 6, 13, 20 and 27,
    // so week 5 finds the 27th. The week comes back as it was given, even 7.
    const Fields kCases[] = {
        {2024, 3, 10, 0, 2, 8, 15, 30}, {2024, 3, 1, 5, 1, 0, 0, 0},  {2024, 3, 28, 4, 4, 0, 0, 0},
        {2024, 12, 27, 5, 5, 0, 0, 0},  {2025, 2, 28, 5, 5, 0, 0, 0}, {2024, 2, 29, 4, 7, 23, 59, 59},
    };
    for (const Fields& row : kCases) {
        CSystemDate found;
        CSystemTime::GetDateByWeek({row[0], row[1], 0, row[3], row[4], row[5], row[6], row[7]}, found);
        EXPECT_EQ(FieldsOf(found), row);
    }
}

TEST_F(Calendar, AClockChangeDoesNotMoveTheDay)
{
    UseZone(kCentralEurope);
    const struct {
        CSystemDate rule;
        // The expected day of the month.
        std::uint32_t day;
    } kCases[] = {
        // The month's last day has 23 hours, then 25.
        {{.m_Year = 2024, .m_Month = 3, .m_DayOfWeek = 0, .m_WeekOfMonth = 5, .m_Minute = 30, .m_IsDST = -1}, 31},
        {{.m_Year = 2021, .m_Month = 10, .m_DayOfWeek = 0, .m_WeekOfMonth = 5, .m_Hour = 23, .m_IsDST = -1}, 31},
        // Half past midnight in summer time is still the day before in winter.
        {{.m_Year = 2024, .m_Month = 3, .m_DayOfWeek = 0, .m_WeekOfMonth = 2, .m_Minute = 30, .m_IsDST = 1}, 10},
    };
    for (const auto& row : kCases) {
        CSystemDate found;
        CSystemTime::GetDateByWeek(row.rule, found);
        EXPECT_EQ(found.m_Month, row.rule.m_Month);
        EXPECT_EQ(found.m_Day, row.day);
    }
}

TEST(Clocks, CountMillisecondsSinceTheEpochAndSinceBoot)
{
    constexpr double kSlack = 60'000;
    timespec since_boot{};
    ASSERT_EQ(clock_gettime(CLOCK_BOOTTIME, &since_boot), 0);
    EXPECT_NEAR(static_cast<double>(CSystemTime::UpTime()), static_cast<double>(since_boot.tv_sec * 1000), kSlack);
    EXPECT_EQ(CSystemTime::UpTime() % 1000, 0U);
    EXPECT_NEAR(static_cast<double>(CSystemTime::Now()), static_cast<double>(std::time(nullptr) * 1000), kSlack);
}

}  // namespace
