// The start of the storage core, and the life of a controller data area.
#include <new>

#include "storagecore/editable_configuration.h"
#include "storagecore/utils.h"
#include "storc_cda_main/cached.h"
#include "syscore/debug.h"

using wire::IDENTIFY_CONTROLLER;

namespace {

constexpr std::uint32_t kShortestSupportedIdentify = 276;

struct PciGeneration {
    std::uint16_t vendor_id;
    std::uint16_t device_id;
    std::uint8_t generation;
};

constexpr auto kGenerationsByPciId = std::to_array<PciGeneration>({
    {0x103C, 0x028D, 4},
    {0x9005, 0x0290, 5},
    {0x9005, 0x028D, 6},
    {0x9005, 0x028F, 7},
});

constexpr std::uint8_t kGenerationWithFeaturePages = 8;

/// Each generation made its replies longer. The first row that both lengths reach counts.
struct LengthGeneration {
    std::uint32_t identify_length;
    std::uint32_t parameters_length;
    std::uint8_t generation;
};

constexpr auto kGenerationsByLength = std::to_array<LengthGeneration>({
    {317, 207, 5},
    {293, 0, 4},
    {292, 0, 3},
    {290, 0, 2},
    {0, 0, 1},
});

std::uint8_t GenerationOf(const IDENTIFY_CONTROLLER& identify, const wire::CONTROLLER_PARAMETERS& parameters)
{
    for (const PciGeneration& row : kGenerationsByPciId) {
        if (identify.get(IDENTIFY_CONTROLLER::pci_vendor_id) == row.vendor_id &&
            identify.get(IDENTIFY_CONTROLLER::pci_device_id) == row.device_id) {
            return row.generation;
        }
    }
    if (identify.get(IDENTIFY_CONTROLLER::has_feature_pages)) return kGenerationWithFeaturePages;

    const auto reached = [&](const LengthGeneration& row) {
        return identify.get(IDENTIFY_CONTROLLER::dwFixedStructureLength) >= row.identify_length &&
               parameters.get(wire::CONTROLLER_PARAMETERS::dwTotalStructureLength) >= row.parameters_length;
    };
    return std::ranges::find_if(kGenerationsByLength, reached)->generation;
}

SA_INITIALIZE_RESULT __SA_InitializeCDA(PCDA cda)
{
    const CdaLock lock(cda);
    const bool answered_at_once = SA_ASSERT(SA_RequestIdentifyControllerBuffer(cda),
                                            "SA_RequestIdentifyControllerBuffer(cda)", "Controller ID Failed");
    if (!answered_at_once && !SA_RequestIdentifyControllerBuffer(cda)) return SA_INITIALIZE_RESULT::kIdentifyFailed;

    const IDENTIFY_CONTROLLER& identify = cda->identify_controller_buffer;
    if (identify.get(IDENTIFY_CONTROLLER::dwFixedStructureLength) < kShortestSupportedIdentify ||
        !SA_RequestSenseControllerParametersBuffer(cda)) {
        SC_LOG_ERROR("Device not a supported controller\n");
        return SA_INITIALIZE_RESULT::kUnsupportedController;
    }

    cda->generation = GenerationOf(identify, cda->sense_controller_parameters_buffer);
    SA_RequestSenseCacheConfigStatusBuffer(cda);
    return SA_INITIALIZE_RESULT::kSuccess;
}

template <class Record, std::size_t Count>
void Reset(std::array<Record, Count>& records)
{
    for (Record& record : records) record = Record();
}

void ResetCaches(CDA& cda)
{
    const CdaLock lock(&cda);
    Reset(cda.pd_record_list);
    Reset(cda.ld_record_list);
    Reset(cda.array_record_list);
    Reset(cda.se_record_list);
    cda.valid_bits = {};
}

/// Leaves an area that owns nothing and that every function refuses, since it cannot be locked.
void Release(CDA& cda)
{
    cda.marker = 0;
    cda.descriptor.reset();
    cda.event_queue_mutex.reset();
    cda.cda_lock.reset();
}

}  // namespace

void InitializeStorageCore()
{
    SA_ASSERT(SA_IsHostLittleEndian(), "SA_IsHostLittleEndian()", "%s", "Unsupported endianness");
}

void UnInitializeStorageCore() {}
void InitializeDiagCore() {}
void UnInitializeDiagCore() {}

std::size_t SA_GetCDASize() { return sizeof(CDA); }

SA_INITIALIZE_RESULT SA_InitializeCDA(PCDA cda, const DeviceDescriptor* descriptor)
{
    if (!cda || !descriptor) return SA_INITIALIZE_RESULT::kInvalidArgument;
    syscore::OwnedDescriptor copy(SC_CopyDeviceDescriptor(descriptor));
    if (!copy) return SA_INITIALIZE_RESULT::kInvalidArgument;

    new (cda) CDA;
    cda->descriptor = std::move(copy);
    cda->cda_lock = syscore::CreateMutex();
    cda->event_queue_mutex = syscore::CreateMutex();
    if (!cda->cda_lock || !cda->event_queue_mutex) {
        Release(*cda);
        return SA_INITIALIZE_RESULT::kNoMutex;
    }
    return __SA_InitializeCDA(cda);
}

SA_INITIALIZE_RESULT SA_ReInitializeCDA(PCDA cda)
{
    const CdaLock lock(cda);
    if (!lock) return SA_INITIALIZE_RESULT::kInvalidArgument;
    ResetCaches(*cda);
    return __SA_InitializeCDA(cda);
}

SA_INITIALIZE_RESULT SA_UnInitializeCDA(PCDA cda)
{
    if (cda && cda->marker == CDA::kMarker) {
        ResetCaches(*cda);
        SA_DestroyEditableConfiguration(cda);
        Release(*cda);
    }
    return SA_INITIALIZE_RESULT::kSuccess;
}
