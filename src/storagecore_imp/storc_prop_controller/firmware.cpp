// The versions of firmware and driver, and the errors that the firmware remembers.
#include "storagecore/controller.h"
#include "storc_cda_main/cached.h"
#include "storc_common/flag_table.h"
#include "storc_common/text_result.h"
#include "syscore/debug.h"

namespace {

using Identify = wire::IDENTIFY_CONTROLLER;
using Subsystem = wire::SENSE_SUBSYSTEM_PARAMETERS;

constexpr TextRule kVersionRule{
    1,
    {"buffer != NULL", "Destination for ctrl firmware version NULL"},
    {"buffer_size > 0", "Destination for ctrl firmware version not large enough"},
};
constexpr TextRule kTimeStampRule{
    kControllerCompileTimeStampSize,
    {"buffer != NULL", "Destination for ctrl firmware compile time stamp NULL"},
    {"buffer_size > sizeof(cda->identify_controller_buffer.sFirmwareCompileTimeStamp)",
     "Destination for ctrl firmware compile time stamp not large enough"},
};
constexpr TextRule kDriverVersionRule{
    kControllerDriverVersionSize,
    {"buffer != NULL", "Destination for ctrl driver version NULL"},
    {"buffer_size > sizeof(cda->sense_subsystem_parameters_buffer.sDriverVersion)",
     "Destination for ctrl driver version not large enough"},
};

constexpr FlagRow kAdditionalErrors[] = {
    {Identify::first_hardware_error, 0x1},  {Identify::second_hardware_error, 0x2},
    {Identify::third_hardware_error, 0x4},  {Identify::fourth_hardware_error, 0x8},
    {Identify::fifth_hardware_error, 0x10}, {Identify::locked_up_last_boot, kAdditionalErrorLockup},
};

bool HasLongVersions(const Identify& identify)
{
    return identify.IsExtended() && identify.get(Identify::has_long_firmware_versions);
}

template <class Short, class Long>
char* GetVersion(PCDA cda, char* buffer, std::size_t size, Short short_field, Long long_field, const char* function)
{
    TextResult text(buffer, size, kVersionRule, function);
    if (!text) return buffer;
    const auto identify = CachedIdentifyController(cda);
    if (!identify) return buffer;

    const bool is_long = HasLongVersions(*identify);
    const std::size_t length = is_long ? Long::size : Short::size;
    if (SA_ASSERT_IN(function, size > length, "buffer_size > firmware_str_len",
                     "Destination for ctrl firmware version not large enough (%zu for a length of %zu)", size,
                     length)) {
        text.AppendTrimmed(is_long ? identify->get(long_field) : identify->get(short_field));
    }
    return buffer;
}

template <class Field>
std::uint32_t GetStamp(PCDA cda, Field field)
{
    const auto identify = CachedIdentifyController(cda);
    return identify && identify->Publishes(field) ? identify->get(field) : 0;
}

}  // namespace

char* SA_GetControllerFirmwareVersion(PCDA cda, char* buffer, std::size_t size)
{
    return GetVersion(cda, buffer, size, Identify::running_firmware, Identify::long_running_firmware, __func__);
}

char* SA_GetControllerPendingFirmwareVersion(PCDA cda, char* buffer, std::size_t size)
{
    return GetVersion(cda, buffer, size, Identify::pending_firmware, Identify::long_pending_firmware, __func__);
}

std::uint16_t SA_GetControllerFirmwareBuildNumber(PCDA cda)
{
    const auto identify = CachedIdentifyController(cda);
    return identify && !HasLongVersions(*identify) ? identify->get(Identify::firmware_build_number) : 0;
}

char* SA_GetControllerFirmwareCompileTimeStamp(PCDA cda, char* buffer, std::size_t size)
{
    TextResult text(buffer, size, kTimeStampRule);
    if (text) text.Append(CachedIdentifyController(cda).ValueOr(Identify::sFirmwareCompileTimeStamp, {}));
    return buffer;
}

std::uint32_t SA_GetControllerFirmwareComparisonStamp(PCDA cda)
{
    return GetStamp(cda, Identify::firmware_comparison_stamp);
}

std::uint32_t SA_GetControllerPendingFirmwareComparisonStamp(PCDA cda)
{
    return GetStamp(cda, Identify::pending_firmware_comparison_stamp);
}

char* SA_GetControllerDriverVersion(PCDA cda, char* buffer, std::size_t size)
{
    TextResult text(buffer, size, kDriverVersionRule);
    if (!text) return buffer;
    const auto subsystem = CachedSubsystemParameters(cda);
    if (subsystem.ValueOr(Subsystem::dwTotalStructureLength, 0) > Subsystem::sDriverVersion.offset) {
        text.AppendTrimmed(subsystem->get(Subsystem::sDriverVersion));
    }
    return buffer;
}

std::uint8_t SA_GetControllerPlatformNVRAMRevision(PCDA cda)
{
    return CachedSubsystemParameters(cda).ValueOr(Subsystem::platform_nvram_revision, kUnknownNVRAMRevision);
}

std::uint8_t SA_GetControllerNVRAMErrors(PCDA cda)
{
    const auto identify = CachedIdentifyController(cda);
    if (!identify) return kNVRAMErrorsUnreadable;
    return identify->HasExtendedFlags() ? identify->get(Identify::nvram_errors) : kNVRAMErrorsNotReported;
}

std::uint8_t _SA_GetControllerAdditionalError(PCDA cda)
{
    const auto identify = CachedIdentifyController(cda);
    return identify ? static_cast<std::uint8_t>(CollectFlags(identify->view(), kAdditionalErrors)) : 0;
}

std::uint32_t _SA_GetControllerLastLockupCode(PCDA cda)
{
    constexpr std::uint8_t kSeeLongCode = 0xFF;
    const auto identify = CachedIdentifyController(cda);
    if (!identify.ValueOr(Identify::locked_up_last_boot, false)) return 0;
    const std::uint8_t code = identify->get(Identify::short_lockup_code);
    return code == kSeeLongCode ? identify->get(Identify::lockup_code) : code;
}
