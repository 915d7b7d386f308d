// How long a solid-state drive will last, if it goes on wearing as it has so far.

#include "model/physical_drive.h"
#include "storagecore/physical_drive.h"
#include "text.h"
#include "vekx/system_time.h"

namespace ESXI_Vaduderez {
namespace {

// Serves only drives that report no wear yet, as the life a new drive is expected to have.
constexpr std::uint64_t kDefaultLifeHours = 43829;  ///< Five years.
constexpr std::uint64_t kWornOutPercent = 100;
constexpr double kHoursPerDay = 24;
constexpr std::uint64_t kMillisecondsPerHour = 3'600'000;

// Both terms are in milliseconds, so the hours are converted before they are added to the current
// time.
std::string DateAfter(std::uint64_t now, std::uint64_t hours)
{
    VEKX::CSystemDate date;
    VEKX::CSystemTime::GetDate(now + hours * kMillisecondsPerHour, date);
    return Format("%4d-%02d-%02d", date.m_Year, date.m_Month, date.m_Day);
}

}  // namespace

void CVizirAzidodaZeviPhysicalDrive::EstimateLifetime(std::uint64_t now)
{
    // With 16% worn after 16384 hours, 84% is left: 1024 hours a percent give 86016 hours, and the
    // daily wear gives the same 3584 days.
    const std::uint64_t hours = m_PowerOnHours;
    const std::uint64_t wear = m_Utilization;
    if (hours == 0) return;
    if (wear == 0 || wear == kUnknownUtilization) {
        // A drive already past the default life gets a date one hour from now, so the subtraction
        // cannot wrap below zero.
        m_EstimatedEndOfLife = DateAfter(now, hours < kDefaultLifeHours ? kDefaultLifeHours - hours : 1);
        return;
    }
    if (wear > kWornOutPercent) return;

    const std::uint64_t left = kWornOutPercent - wear;
    const double wear_per_day = kHoursPerDay * (static_cast<double>(wear) / static_cast<double>(hours));
    m_RemainingDays = static_cast<std::uint64_t>(static_cast<double>(left) / wear_per_day);
    // Integer division by the smaller number would give 0, so the larger is divided: 6% in 2 hours
    // is 3% an hour, and 94% lasts 31 hours.
    m_RemainingHours = wear >= hours ? left / (wear / hours) : hours / wear * left;
    if (m_RemainingHours != 0) m_EstimatedEndOfLife = DateAfter(now, m_RemainingHours);
}

}  // namespace ESXI_Vaduderez
