// What the controller tells about one storage enclosure: a box or a backplane.
#pragma once

#include "wire/device_map.h"
#include "wire/physical_drive.h"

namespace wire {

/// How many enclosure processors, and how many expanders, a reply can list.
inline constexpr std::size_t kListedDevicesPerEnclosure = 16;

/// Reply to Bmic::kSenseBusParameters.
struct SENSE_BUS_PARAMETERS : Record<1537> {
    static constexpr U32<412> total_length{};

    /// The fields from `path_long_connector_names` to `extra_present_paths` exist only as far as this reaches.
    static constexpr U32<482> fixed_length{};

    // Identity
    static constexpr Bytes<0, 36> BOX_INQUIRY_DATA{};
    static constexpr Text<8, 8, ' '> sVendorID{};
    static constexpr Text<16, 16, ' '> sProductID{};
    static constexpr Flag<36> bInquiryValid{};
    static constexpr Text<268, 40, ' '> sChassisSerialNumber{};
    static constexpr U8<325> backplane_interface{};

    // Place and condition
    static constexpr U8<105> box_number{};
    static constexpr Bytes<107, 21> status{};
    static constexpr Bit<128, 0> external{};
    static constexpr Bit<128, 1> internal{};
    static constexpr Bit<107, 1> temperature_critical{};
    static constexpr Bit<107, 3> power_supply_failed{};
    static constexpr Bit<107, 4> temperature_warning{};
    static constexpr Bit<108, 0> fan_degraded{};
    static constexpr Bit<108, 1> fan_failed{};
    static constexpr Bit<109, 0> reports_temperature{};
    static constexpr Bit<109, 1> reports_fans{};
    static constexpr Bit<109, 3> reports_power_supplies{};
    static constexpr Bits<128, 13, 2> cabling_faults{};

    // Devices
    static constexpr MapField<405, 216> device_map{};
    static constexpr U16<418> device_map_bits{};
    static constexpr U8<266> bay_count{};
    static constexpr U8<267> expander_count{};
    static constexpr U8<324> sep_count{};
    static constexpr Array<std::uint16_t, 341, kListedDevicesPerEnclosure> sep_numbers{};
    static constexpr Array<std::uint16_t, 373, kListedDevicesPerEnclosure> expander_numbers{};

    // Paths, under the same names as those of a drive
    static constexpr U8<423> present_paths{};
    static constexpr U8<424> failed_paths{};
    static constexpr U8<425> bActivePathNumber{};
    static constexpr Repeated<Text<426, 2>, kPathsPerDevice> path_connector_names{};
    static constexpr Array<std::uint8_t, 442, kPathsPerDevice> path_box_numbers{};
    static constexpr Repeated<Text<1210, 8>, kPathsPerDevice> path_long_connector_names{};
    static constexpr U8<1274> extra_active_paths{};
    static constexpr U8<1275> extra_present_paths{};

    // A UBM backplane
    static constexpr Bytes<1276, 73> ubmBackplaneInfo{};
    static constexpr U8<1276> ubm_major_version{};
    static constexpr U8<1277> ubm_minor_version{};
    static constexpr U16<1278> ubm_pci_vendor_id{};
    static constexpr U32<1280> ubm_manager_device_code{};
    static constexpr Text<1284, 32> sPartNumber{};
    static constexpr Text<1316, 32> sProductString{};
};

}  // namespace wire
