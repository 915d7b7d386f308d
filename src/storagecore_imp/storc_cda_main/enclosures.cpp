// Finding the controller's storage enclosures.
#include "storc_cda_main/internal.h"
#include "syscore/debug.h"

using Parameters = wire::SENSE_BUS_PARAMETERS;

namespace {

StorageEnclosureRecord ReadEnclosure(PCDA cda, std::uint16_t number)
{
    StorageEnclosureRecord enclosure;
    Parameters& reply = enclosure.sense_bus_parameters_buffer;
    if (!BmicRead(cda, {wire::Bmic::kSenseBusParameters, number}, reply.view())) return enclosure;

    if (const unsigned long long length = reply.get(Parameters::total_length); length > Parameters::kSize) {
        SC_LOG_INFO("Warning! CDA Sense Bus Parameters Buffer not large enough: expecting %llu but was %llu\n",
                    static_cast<unsigned long long>(Parameters::kSize), length);
    }

    const bool has_long_map = reply.get(Parameters::device_map) != 0;
    enclosure.devices = Parameters::device_map.Read(
        reply.view(), has_long_map ? WholeBytesOfBits(reply.get(Parameters::device_map_bits)) : wire::kDeviceNumbers);
    enclosure.present = reply.get(Parameters::bInquiryValid) || reply.get(Parameters::bay_count) != 0 ||
                        reply.get(Parameters::expander_count) != 0;
    ClearUnpublished(reply, reply.get(Parameters::fixed_length), Parameters::path_long_connector_names,
                     Parameters::extra_active_paths, Parameters::extra_present_paths);
    return enclosure;
}

}  // namespace

bool SA_RequestStorageEnclosureInfo(PCDA cda)
{
    return Ensure(cda, CachedItem::kEnclosures, [cda] {
        const auto identify = CachedIdentifyController(cda);
        if (!identify) {
            SC_LOG_ERROR("Identify ctrl failed\n");
            return false;
        }
        unsigned left = identify->get(wire::IDENTIFY_CONTROLLER::enclosure_count);
        for (std::uint16_t number = 0; number < kMaxStorageEnclosuresSupported && left > 0; ++number) {
            cda->se_record_list[number] = ReadEnclosure(cda, number);
            if (cda->se_record_list[number].present) --left;
        }
        return true;
    });
}
