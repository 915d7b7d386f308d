// The controller's names, revisions and memories.
#include <algorithm>

#include "storagecore/controller.h"
#include "storagecore/features.h"
#include "storc_cda_main/cached.h"
#include "storc_common/text_result.h"
#include "syscore/debug.h"

namespace {

using Identify = wire::IDENTIFY_CONTROLLER;
using Subsystem = wire::SENSE_SUBSYSTEM_PARAMETERS;
using Cache = wire::CACHE_CONFIG_STATUS;
using Manufacturing = wire::MANUFACTURING_DATA;

constexpr TextRule kVendorRule{
    kControllerVendorIDSize,
    {"buffer != NULL", "Destination for ctrl vendor ID NULL"},
    {"buffer_size > sizeof(cda->identify_controller_buffer.sVendorID)",
     "Destination for ctrl vendor ID not large enough"},
};
constexpr TextRule kProductRule{
    kControllerProductIDSize,
    {"buffer != NULL", "Destination for ctrl product ID NULL"},
    {"buffer_size > sizeof(cda->identify_controller_buffer.sProductID)",
     "Destination for ctrl product ID not large enough"},
};
constexpr TextRule kFamilyRule{
    kControllerFamilyIDSize,
    {"buffer != NULL", "Destination for ctrl family ID NULL"},
    {"buffer_size > sizeof(cda->identify_controller_buffer.sFamilyID)",
     "Destination for ctrl family ID not large enough"},
};
constexpr TextRule kSerialNumberRule{
    kControllerSerialNumberSize,
    {"buffer != NULL", "Destination for ctrl serial number NULL"},
    {"buffer_size > sizeof(cda->sense_subsystem_parameters_buffer.sControllerSerialNumber)",
     "Destination for ctrl serial number not large enough"},
};
constexpr TextRule kWwnRule{
    kControllerWWNSize,
    {"buffer != NULL", "Destination for ctrl WWN NULL"},
    {"buffer_size > 2*sizeof(cda->sense_subsystem_parameters_buffer.bPortName)",
     "Destination for ctrl WWN not large enough"},
};
constexpr TextRule kRevisionRule{
    kControllerHardwareRevisionSize,
    {"buffer != NULL", "Destination for ctrl hardware revision NULL"},
    {"buffer_size > 1", "Destination for ctrl hardware revision not large enough"},
};
constexpr TextRule kMinorRevisionRule{
    kMinGetControllerHardwareMinorRevisionBufferLength,
    {"buffer != NULL", "Destination for ctrl hardware minor revision NULL"},
    {"buffer_size >= kMinGetControllerHardwareMinorRevisionBufferLength",
     "Destination for ctrl hardware minor revision not large enough"},
};

Locked<Manufacturing> CachedManufacturingData(PCDA cda)
{
    return Cached(cda, SA_RequestManufacturingData, &CDA::manufacturing_data_buffer);
}

_SA_MANUFACTURING_DATA Decode(const Manufacturing& raw)
{
    _SA_MANUFACTURING_DATA data;
    std::ranges::copy(raw.get(Manufacturing::first_code), data.first_code.begin());
    std::ranges::copy(raw.get(Manufacturing::first_text), data.first_text.begin());
    std::ranges::copy(raw.get(Manufacturing::second_text), data.second_text.begin());
    std::ranges::copy(raw.get(Manufacturing::second_code), data.second_code.begin());
    data.third_code = raw.get(Manufacturing::third_code);
    std::ranges::copy(raw.get(Manufacturing::part_number), data.part_number.begin());
    return data;
}

}  // namespace

char* SA_GetControllerVendorID(PCDA cda, char* buffer, std::size_t size)
{
    TextResult text(buffer, size, kVendorRule);
    if (text) text.AppendTrimmed(CachedIdentifyController(cda).ValueOr(Identify::sVendorID, {}));
    return buffer;
}

char* SA_GetControllerProductID(PCDA cda, char* buffer, std::size_t size)
{
    TextResult text(buffer, size, kProductRule);
    if (text) text.AppendTrimmed(CachedIdentifyController(cda).ValueOr(Identify::sProductID, {}));
    return buffer;
}

char* SA_GetControllerFamilyID(PCDA cda, char* buffer, std::size_t size)
{
    const CdaLock lock(cda);
    TextResult text(buffer, size, kFamilyRule);
    if (text && SA_ControllerSupportsFamilyID(cda)) {
        text.AppendTrimmed(CachedIdentifyController(cda).ValueOr(Identify::sFamilyID, {}));
    }
    return buffer;
}

SA_ADAPTER_TYPE SA_GetControllerAdapterType(PCDA cda, char* buffer, std::size_t size)
{
    using enum SA_ADAPTER_TYPE;
    if (!SA_GetControllerProductID(cda, buffer, size) || size == 0) return kUnknown;
    switch (buffer[0]) {
        case 'P': return kPerformanceRaid;
        case 'H': return kHba;
        case 'B': return kBasicRaid;
        default: return kUnknown;
    }
}

char* SA_GetControllerSerialNumber(PCDA cda, char* buffer, std::size_t size)
{
    TextResult text(buffer, size, kSerialNumberRule);
    if (!text) return buffer;
    const auto subsystem = CachedSubsystemParameters(cda);
    const std::string_view field = subsystem.ValueOr(Subsystem::sControllerSerialNumber, {});
    text.Append({field.begin(), std::ranges::find_if_not(field, IsPrintable)});
    return buffer;
}

char* SA_GetControllerWWN(PCDA cda, char* buffer, std::size_t size)
{
    TextResult text(buffer, size, kWwnRule);
    if (text) text.AppendHex(CachedSubsystemParameters(cda).ValueOr(Subsystem::bPortName, {}));
    return buffer;
}

std::uint64_t SA_GetControllerRawWWN(PCDA cda)
{
    return CachedSubsystemParameters(cda).ValueOr(Subsystem::raw_port_name, 0);
}

char* SA_GetControllerHardwareRevision(PCDA cda, char* buffer, std::size_t size)
{
    TextResult text(buffer, size, kRevisionRule);
    if (!text) return buffer;
    const auto letter = static_cast<char>(CachedIdentifyController(cda).ValueOr(Identify::hardware_revision, 0));
    if (letter >= 'A' && letter <= 'Z') text.Append({&letter, 1});
    return buffer;
}

char* SA_GetControllerHardwareMinorRevision(PCDA cda, char* buffer, std::size_t size)
{
    const auto identify = CachedIdentifyController(cda);
    if (!identify || !SA_ControllerSupportsHardwareMinorRevision(cda)) return buffer;
    TextResult(buffer, size, kMinorRevisionRule).AppendNumber(identify->get(Identify::hardware_minor_revision));
    return buffer;
}

std::uint16_t SA_GetControllerMemorySizeMB(PCDA cda)
{
    return CachedIdentifyController(cda).ValueOr(Identify::memory_size_mb, 0);
}

std::uint16_t SA_GetControllerFlashSizeMB(PCDA cda)
{
    constexpr std::uint16_t kByGeneration[] = {0, 0, 0, 0, 16, 16, 16, 32};
    const auto identify = CachedIdentifyController(cda);
    return identify ? kByGeneration[std::min<std::size_t>(cda->generation, std::size(kByGeneration) - 1)] : 0;
}

std::uint16_t SA_GetControllerTotalCacheSize(PCDA cda)
{
    return CachedCacheConfigStatus(cda).ValueOr(Cache::total_size, 0);
}

std::uint16_t SA_GetControllerBatteryBackedCacheSize(PCDA cda)
{
    const auto cache = CachedCacheConfigStatus(cda);
    if (!cache) return 0;
    return static_cast<std::uint16_t>(
        std::max(cache->get(Cache::total_size) - cache->get(Cache::non_battery_backed_size), 0));
}

std::uint32_t SA_GetControllerSpinupParameter(PCDA cda, SA_SPINUP_PARAMETER which)
{
    const auto identify = CachedIdentifyController(cda);
    if (!identify || !SA_ASSERT(identify->Publishes(Identify::second_spinup_parameter),
                                "cda->identify_controller_buffer.dwFixedStructureLength > 361",
                                "Spinup params are not published by this ctrl")) {
        return 0;
    }
    switch (which) {
        case SA_SPINUP_PARAMETER::kFirst: return identify->get(Identify::first_spinup_parameter);
        case SA_SPINUP_PARAMETER::kSecond: return identify->get(Identify::second_spinup_parameter);
    }
    return 0;
}

bool SA_GetControllerManufacturingData(PCDA cda, _SA_MANUFACTURING_DATA* data)
{
    const CdaLock lock(cda);
    if (!data || _SA_GetControllerOEMID(cda) != 0) return false;
    const auto raw = CachedManufacturingData(cda);
    *data = raw ? Decode(*raw) : _SA_MANUFACTURING_DATA{};
    return static_cast<bool>(raw);
}

void* SA_GetControllerOEMManufacturingData(PCDA cda, std::uint8_t* oem_id, std::uint8_t* oem_format)
{
    if (!oem_id || !oem_format) return nullptr;
    const auto raw = CachedManufacturingData(cda);
    if (!raw) return nullptr;

    *oem_id = _SA_GetControllerOEMID(cda);
    *oem_format = *oem_id != 0 ? raw->get(Manufacturing::oem_format) : 0;
    if (*oem_id != 0) return syscore::Allocate<Manufacturing>(*raw).release();
    return syscore::Allocate<_SA_MANUFACTURING_DATA>(Decode(*raw)).release();
}
