// Setting the controller's clock.
#include <utility>

#include "storagecore/controller_operations.h"
#include "storc_cda_main/bmic.h"
#include "storc_cda_main/cda.h"
#include "syscore/platform.h"

using Time = wire::CONTROLLER_TIME;

namespace {

constexpr int kFirstYear = 1900;  ///< Of a std::tm.
constexpr int kLastYear = 9999;   ///< That four digits can hold.
constexpr int kYearsPerCentury = 100;

// The tens digit goes into the high four bits and the units into the low four, so 59 becomes 0x59.
// This holds for 0 to 99 alone, which is why Pack splits the year in two.
constexpr std::uint8_t PackedBcd(int value) { return static_cast<std::uint8_t>(value / 10 << 4 | value % 10); }

Time Pack(const std::tm& local)
{
    const int year = kFirstYear + local.tm_year;
    Time record;
    record.set(Time::start_tag, Time::kStartTag);
    record.set(Time::time_length, Time::kTimeLength);
    record.set(Time::hour, PackedBcd(local.tm_hour));
    record.set(Time::minute, PackedBcd(local.tm_min));
    record.set(Time::second, PackedBcd(local.tm_sec));
    record.set(Time::month, PackedBcd(local.tm_mon + 1));
    record.set(Time::day, PackedBcd(local.tm_mday));
    // For 2024, tm_year is 124 and year is 2024, so the record gets 0x20 here and 0x24 below.
    record.set(Time::century, PackedBcd(year / kYearsPerCentury));
    record.set(Time::year, PackedBcd(year % kYearsPerCentury));
    record.set(Time::end_tag, Time::kEndTag);
    return record;
}

}  // namespace

bool SA_SetControllerTime(PCDA cda, std::uint64_t time)
{
    const CdaLock lock(cda);
    // A value that time_t cannot hold is refused, as the cast would turn it into another moment.
    if (!std::in_range<std::time_t>(time)) return false;
    const auto moment = static_cast<std::time_t>(time);
    const syscore::Owned<std::tm> local(SA_localtime_s(&moment));
    // From the year 10000 on, the century would be 100 or more, and its tens no longer one decimal
    // digit.
    if (!local || local->tm_year > kLastYear - kFirstYear) return false;

    const Time record = Pack(*local);
    if (!BmicWrite(cda, {wire::Bmic::kSetTime}, record.view())) return false;
    Invalidate(cda, CachedItem::kControllerParameters);  // The clock is read from them.
    return true;
}
