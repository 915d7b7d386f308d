#include "storc_config_controller/timestamps.h"

#include "syscore/debug.h"
#include "syscore/memory.h"
#include "syscore/platform.h"

namespace {

syscore::Owned<std::tm> LocalTime()
{
    const std::time_t now = std::time(nullptr);
    return syscore::Owned<std::tm>(SA_localtime_s(&now));
}

/// The value, moved to the field that starts at `first_bit`.
constexpr std::uint32_t At(unsigned first_bit, int value) { return static_cast<std::uint32_t>(value) << first_bit; }

}  // namespace

std::uint32_t __SA_GenerateLogicalDriveSignature(std::uint16_t ld_number)
{
    constexpr unsigned kSecond = 0, kMinute = 6, kHour = 12, kDay = 17, kMonth = 22, kDrive = 26;
    const auto now = LocalTime();
    if (!SA_ASSERT(now, "local_time != NULL", "Failed to get local time for ld signature")) return 0;
    return At(kDrive, ld_number) | At(kMonth, now->tm_mon) | At(kDay, now->tm_mday) | At(kHour, now->tm_hour) |
           At(kMinute, now->tm_min) | At(kSecond, now->tm_sec);
}

std::uint32_t __SA_GenerateTimestamp()
{
    constexpr unsigned kMinute = 0, kHour = 6, kDay = 11, kMonth = 16, kYear = 20;
    constexpr int kFirstYear = 1900;
    const auto now = LocalTime();
    if (!now) return 0;
    return At(kYear, kFirstYear + now->tm_year) | At(kMonth, now->tm_mon + 1) | At(kDay, now->tm_mday) |
           At(kHour, now->tm_hour) | At(kMinute, now->tm_min);
}
