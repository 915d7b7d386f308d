// The identification LEDs, which the controller reads and writes all at once.
#include <limits>

#include "storagecore/physical_drive_operations.h"
#include "storc_cda_main/bmic.h"
#include "storc_common/enumerate.h"
#include "syscore/debug.h"
#include "wire/drive_commands.h"

using Leds = wire::IDENTIFICATION_LEDS;

struct _SA_IDENTIFICATION_LED_INFO {
    Leds leds;
    PCDA cda = nullptr;  ///< Null when the states could not be read: writing blank ones would darken every drive.
};

namespace {

/// Only the states of the devices below this number are taken from the controller.
constexpr std::size_t kReportedStates = 256;

constexpr std::uint32_t kLongestDurationSeconds = std::numeric_limits<std::uint32_t>::max() / Leds::kTicksPerSecond;

bool HasState(const _SA_IDENTIFICATION_LED_INFO* info, std::uint16_t pd_number, const char* function)
{
    return SA_ASSERT_IN(function, info && pd_number < info->leds.states().size(),
                        "(pd_number != kInvalidPDNumber) && "
                        "(pd_number < status_struct->maint_op.wMaximumPhysicalDevicesSupported)",
                        "Invalid pd number");
}

bool IsLit(const Leds& leds, std::uint16_t pd_number) { return Leds::IsLit(leds.states().bytes()[pd_number]); }

}  // namespace

_SA_IDENTIFICATION_LED_INFO* SA_GetIdentificationLEDInfo(PCDA cda)
{
    auto info = syscore::Allocate<_SA_IDENTIFICATION_LED_INFO>();
    if (!info) {
        SC_LOG_ERROR("Unable to alloc struct for LED status\n");
        return nullptr;
    }
    if (!BmicRead(cda, {wire::Bmic::kSenseIdentificationLeds}, info->leds.view())) {
        SC_LOG_ERROR("Sense Drive LEDs failed\n");
        return info.release();
    }

    info->cda = cda;
    if (info->leds.get(Leds::structure_length) >= Leds::kSize) {
        SC_LOG_INFO("LED information struct size is too small.\n");
    }
    std::ranges::fill(info->leds.states().sub(kReportedStates).bytes(), Leds::kDark);
    return info.release();
}

void SA_DestroyIdentificationLEDInfo(_SA_IDENTIFICATION_LED_INFO* info) { _SA_free(info); }

std::uint16_t SA_EnumerateIdentificationLEDPhysicalDrives(const _SA_IDENTIFICATION_LED_INFO* info,
                                                          std::uint16_t previous)
{
    if (!info) return kInvalidPDNumber;
    return NextNumber(previous, info->leds.states().size(),
                      [info](std::uint16_t pd_number) { return IsLit(info->leds, pd_number); });
}

std::uint32_t SA_GetPhysicalDriveIdentificationLEDStatus(const _SA_IDENTIFICATION_LED_INFO* info,
                                                         std::uint16_t pd_number)
{
    if (!HasState(info, pd_number, __func__) || !IsLit(info->leds, pd_number)) return 0;
    return SA_GetRemainingIdentificationLEDDurationSeconds(info);
}

std::uint32_t SA_GetRemainingIdentificationLEDDurationSeconds(const _SA_IDENTIFICATION_LED_INFO* info)
{
    if (!info) return 0;
    const std::uint32_t duration = info->leds.get(Leds::duration);
    return (duration - std::min(info->leds.get(Leds::elapsed), duration)) / Leds::kTicksPerSecond;
}

void SA_SetPhysicalDriveIdentificationLEDStatus(_SA_IDENTIFICATION_LED_INFO* info, std::uint16_t pd_number, bool on)
{
    if (HasState(info, pd_number, __func__)) info->leds.states().bytes()[pd_number] = on ? Leds::kLit : Leds::kDark;
}

bool SA_WriteIdentificationLEDStatus(_SA_IDENTIFICATION_LED_INFO* info, std::uint32_t seconds)
{
    if (!info || !info->cda) return false;
    const std::uint32_t ticks = std::min(seconds, kLongestDurationSeconds) * Leds::kTicksPerSecond;
    info->leds.set(Leds::duration, std::max<std::uint32_t>(ticks, 1));
    info->leds.set(Leds::elapsed, 0);
    info->leds.set(Leds::legacy_states, {});
    return BmicWrite(info->cda, {wire::Bmic::kSetIdentificationLeds}, info->leds.view());
}
