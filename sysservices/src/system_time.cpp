#include "vekx/system_time.h"

#include <sys/sysinfo.h>

#include <chrono>
#include <ctime>

#include "vek/process.h"

namespace VEKX {
namespace {

constexpr std::uint64_t kMillisecondsPerSecond = 1000;
constexpr std::uint32_t kTmBaseYear = 1900;
constexpr std::uint32_t kDaysPerWeek = 7;
constexpr std::uint32_t kLastNumberedWeek = 4;
constexpr std::uint32_t kLongestMonth = 31;
constexpr std::uint32_t kFebruary = 2;
constexpr std::uint32_t kLeapDay = 29;
constexpr std::time_t kNoTime = -1;
constexpr int kUndetermined = -1;

/// The date's clock time on a day of its own month, or of one that many months later. Day 0 is the day before the 1st.
std::tm BrokenDown(const CSystemDate& date, std::uint32_t months_later, std::uint32_t day, int is_dst)
{
    std::tm time{};
    time.tm_year = static_cast<int>(date.m_Year - kTmBaseYear);
    time.tm_mon = static_cast<int>(date.m_Month - 1 + months_later);
    time.tm_mday = static_cast<int>(day);
    time.tm_hour = static_cast<int>(date.m_Hour);
    time.tm_min = static_cast<int>(date.m_Minute);
    time.tm_sec = static_cast<int>(date.m_Second);
    time.tm_isdst = is_dst;
    return time;
}

void StoreDay(const std::tm& time, CSystemDate& date)
{
    date.m_Year = time.tm_year + kTmBaseYear;
    date.m_Month = time.tm_mon + 1;
    date.m_Day = time.tm_mday;
    date.m_DayOfWeek = time.tm_wday;
}

void StoreClock(const std::tm& time, CSystemDate& date)
{
    date.m_Hour = time.tm_hour;
    date.m_Minute = time.tm_min;
    date.m_Second = time.tm_sec;
    date.m_IsDST = time.tm_isdst;
}

/// Whether no year has this day in this month.
bool IsPastMonthEnd(const CSystemDate& date)
{
    using namespace std::chrono;
    if (date.m_Day > kLongestMonth) return true;
    if (date.m_Day == 0 || date.m_Month == 0 || date.m_Month > static_cast<unsigned>(December)) return false;
    return !month_day(month(date.m_Month), day(date.m_Day)).ok();
}

std::time_t SecondsOn(const CSystemDate& date, std::uint32_t months_later, std::uint32_t day)
{
    std::tm time = BrokenDown(date, months_later, day, kUndetermined);
    return std::mktime(&time);
}

std::time_t SecondsOnFirstOfNextMonth(const CSystemDate& date) { return SecondsOn(date, 1, 1); }

std::uint32_t DaysBetween(std::uint32_t weekday, std::uint32_t later_weekday)
{
    return later_weekday - weekday + (later_weekday < weekday ? kDaysPerWeek : 0);
}

}  // namespace

std::uint64_t CSystemTime::Now() { return VEK::now(); }

std::uint64_t CSystemTime::UpTime()
{
    struct sysinfo statistics {};
    return sysinfo(&statistics) == 0 ? statistics.uptime * kMillisecondsPerSecond : 0;
}

void CSystemTime::GetDate(std::uint64_t ms, CSystemDate& date)
{
    const auto seconds = static_cast<std::time_t>(ms / kMillisecondsPerSecond);
    std::tm local{};
    if (!localtime_r(&seconds, &local)) return;
    StoreDay(local, date);
    StoreClock(local, date);
}

void CSystemTime::GetTime(const CSystemDate& date, std::uint64_t& ms)
{
    std::time_t seconds = IsPastMonthEnd(date) ? SecondsOnFirstOfNextMonth(date) : SecondsOn(date, 0, date.m_Day);
    if (seconds == kNoTime && date.m_Month == kFebruary && date.m_Day == kLeapDay) {
        seconds = SecondsOnFirstOfNextMonth(date);
    }
    if (seconds != kNoTime) ms = seconds * kMillisecondsPerSecond;
}

void CSystemTime::GetDateByWeek(const CSystemDate& rule, CSystemDate& out)
{
    const bool from_the_end = rule.m_WeekOfMonth > kLastNumberedWeek;
    std::tm local = from_the_end ? BrokenDown(rule, 1, 0, rule.m_IsDST) : BrokenDown(rule, 0, 1, rule.m_IsDST);

    // The day is counted in UTC, where no clock change can push it over midnight.
    std::tm calendar = local;
    calendar.tm_hour = calendar.tm_min = calendar.tm_sec = 0;
    if (timegm(&calendar) == kNoTime || std::mktime(&local) == kNoTime) return;

    CSystemDate found = rule;
    StoreDay(calendar, found);
    StoreClock(local, found);
    if (from_the_end) {
        found.m_Day -= DaysBetween(rule.m_DayOfWeek, found.m_DayOfWeek);
    } else {
        found.m_Day += DaysBetween(found.m_DayOfWeek, rule.m_DayOfWeek) + kDaysPerWeek * (rule.m_WeekOfMonth - 1);
    }
    found.m_DayOfWeek = rule.m_DayOfWeek;
    out = found;
}

}  // namespace VEKX
