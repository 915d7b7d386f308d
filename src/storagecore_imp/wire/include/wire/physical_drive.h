// What the controller tells about one physical device: a drive, an expander or an enclosure processor.
#pragma once

#include "wire/record.h"

namespace wire {

inline constexpr std::size_t kPathsPerDevice = 8;
inline constexpr std::size_t kPhysPerDevice = 256;

/// Only the first paths of a device carry a connector number.
inline constexpr std::size_t kNumberedPathsPerDevice = 4;

/// In place of a connector, box or bay number that the controller does not know.
inline constexpr std::uint8_t kNoNumber = 0xFF;

/// In place of a short connector name that the controller does not know.
inline constexpr std::string_view kNoConnectorName = "??";

/// In a 32-bit block count: the count stands in the 64-bit field.
inline constexpr std::uint32_t kSeeExtendedTotalBlocks = 0xFFFFFFFF;

/// The rotational speed of a device that does not rotate.
inline constexpr std::uint32_t kSolidStateSpeed = 1;

enum class DeviceType : std::uint8_t {
    kNone = 0,
    kSata = 1,
    kSas = 2,
    kOtherDrive3 = 3,
    kOtherDrive4 = 4,
    kExpander = 5,
    kEnclosureProcessor = 6,
    kOtherDevice7 = 7,
    kOtherDevice8 = 8,
    kNvme = 9,
    kOtherInterface = 10,
    kUnknown = 0xFF,
};

/// The values of `last_failure_reason` that have a status of their own.
namespace failure_reason {
inline constexpr std::uint8_t kHotRemoved = 20;
inline constexpr std::uint8_t kDisabled = 55;
inline constexpr std::uint8_t kEraseAborted = 76;
}  // namespace failure_reason

/// The codes of a link's rate. Each stands for one SAS and one PCIe generation.
namespace link_rate {
inline constexpr std::uint8_t kFirst = 8;  ///< 1.5 Gbit/s on SAS
inline constexpr std::uint8_t k6Gbps = 10;
inline constexpr std::uint8_t k12Gbps = 11;
inline constexpr std::uint8_t kLast = 12;  ///< 22.5 Gbit/s on SAS

constexpr bool IsValid(std::uint8_t code) { return code >= kFirst && code <= kLast; }
}  // namespace link_rate

/// What a phy of the device is attached to.
namespace attached_device {
inline constexpr std::uint8_t kController = 7;
inline constexpr std::uint8_t kLast = 9;
}  // namespace attached_device

/// Reply to Bmic::kIdentifyPhysicalDrive.
struct IDENTIFY_PHYSICAL_DRIVE : Record<3072> {
    // Identity
    static constexpr Text<12, 40, ' '> sDriveModel{};
    static constexpr Text<52, 40, ' '> sDriveSerialNumber{};
    static constexpr Text<92, 8, ' '> sDriveFirmwareRevision{};
    static constexpr Text<1764, 8, ' '> sMinimumGoodFirmwareRevision{};
    static constexpr Text<2560, 48, ' '> sFullLengthDeviceModel{};
    static constexpr Text<2560, 8, ' '> vendor_id{};    ///< the start of the full-length model
    static constexpr Text<2568, 40, ' '> product_id{};  ///< the rest of it
    static constexpr Field<DeviceType, 120> device_type{};
    static constexpr U32<116> rotational_speed{};
    static constexpr Bytes<142, 20> bWWID{};
    static constexpr Bytes<2015, 16> bDeviceUniqueID{};
    static constexpr U8<2608> oem_id{};
    static constexpr U16<2610> first_pci_value{};   ///< of an NVMe drive
    static constexpr U16<2612> second_pci_value{};  ///< of an NVMe drive

    // Size
    static constexpr U16<2> block_size{};
    static constexpr U32<4> total_blocks{};
    static constexpr U32<8> reserved_blocks{};
    static constexpr U64<122> extended_total_blocks{};
    static constexpr U8<1763> lun_count{};  ///< 0 counts as 1
    static constexpr U8<1795> physical_block_exponent{};

    // Condition
    static constexpr Flag<101> stamped{};
    static constexpr U8<102> last_failure_reason{};
    static constexpr Bit<103, 0> present_and_operational{};
    static constexpr Bit<103, 1> not_a_disk{};
    static constexpr Bit<104, 0> smart_supported{};
    static constexpr Bit<104, 1> smart_errors_in_factory_log{};
    static constexpr Bit<104, 2> smart_enabled{};
    static constexpr Bit<104, 3> smart_errors_since_power_on{};
    static constexpr Bit<104, 4> on_external_connector{};
    static constexpr Bit<104, 5> data_drive{};
    static constexpr Bit<104, 6> hot_spare{};
    static constexpr Bit<104, 7> write_cache_enabled_on_spin_up{};
    static constexpr Bit<106, 5> no_multi_initiator{};
    static constexpr Bit<106, 6> write_cache_enabled{};
    static constexpr Bit<106, 7> write_cache_changeable{};
    static constexpr Bit<107, 3> smart_overheated{};
    static constexpr Bit<107, 5> virtual_ram_disk{};
    static constexpr Bit<107, 6> ncq_supported{};
    static constexpr Bit<107, 7> ncq_enabled{};
    static constexpr Flag<1221> not_supported_for_configuration{};
    static constexpr U16<2558> unsupported_reasons{};

    static constexpr Bit<1222, 0> in_zoned_bay{};
    static constexpr Bit<1222, 1> has_overheated{};
    static constexpr Bit<1222, 2> known_bad_firmware{};
    static constexpr Bit<1222, 3> offline{};
    static constexpr Bit<1222, 4> erase_running{};
    static constexpr Bit<1222, 5> solid_state{};
    static constexpr Bit<1222, 6> unsupported_metadata{};
    static constexpr Bit<1222, 7> lowest_with_known_bad_firmware{};
    static constexpr Bit<1222, 8> behind_sas_switch{};
    static constexpr Bit<1222, 9> smart_worn_out{};
    static constexpr Bit<1222, 10> has_wear_gauge{};
    static constexpr Bit<1222, 14> rpi_capable{};
    static constexpr Bit<1222, 15> immediate_firmware_update{};

    static constexpr Bit<1932, 0> power_cycled_for_recovery{};
    static constexpr Bit<1932, 1> encrypted{};
    static constexpr Bit<1932, 2> spare_rebuilds_disabled{};
    static constexpr Bit<1932, 3> write_buffer_mode_d{};
    static constexpr Bit<1932, 4> write_buffer_mode_e{};
    static constexpr Bit<1932, 5> write_buffer_mode_7{};
    static constexpr Bit<1932, 6> write_buffer_mode_5{};
    static constexpr Bit<1932, 7> masked_with_invalid_ccm{};
    static constexpr Bit<1932, 8> hba_drive{};
    static constexpr Bit<1932, 9> primary_boot_volume{};
    static constexpr Bit<1932, 10> secondary_boot_volume{};
    static constexpr Bit<1932, 11> host_aware_smr{};
    static constexpr Bit<1932, 12> host_managed_smr{};
    static constexpr Bit<1932, 13> device_managed_smr{};
    static constexpr Bit<1932, 14> exposed_to_host{};
    static constexpr Bit<1932, 15> on_boot_connector{};

    // Temperature, wear and carrier
    static constexpr U8<1792> current_temperature{};
    static constexpr U8<1793> temperature_threshold{};
    static constexpr U8<1794> maximum_temperature{};
    static constexpr U16<1858> power_on_hours{};
    static constexpr Bits<1860, 0, 15, std::uint16_t> endurance_used{};  ///< in hundredths of a percent
    static constexpr Bit<1860, 15> endurance_exhausted{};
    static constexpr U8<1863> carrier_authentication{};
    static constexpr U8<1864> carrier_application_version{};

    // Sanitizing
    static constexpr Bit<1866, 0> sanitize_overwrite{};
    static constexpr Bit<1866, 1> sanitize_block_erase{};
    static constexpr Bit<1866, 2> sanitize_crypto_erase{};
    static constexpr Bit<1866, 4> sanitize_unrestricted{};
    static constexpr Bit<1866, 5> sanitize_vendor_verified{};
    static constexpr Bit<1866, 6> sanitize_after_power_loss{};
    static constexpr Bit<1866, 7> sanitize_unsupported{};
    static constexpr Bits<2552, 0, 2> sanitize_lock_support{};
    static constexpr Bits<2552, 2, 4> sanitize_lock{};

    // Self-encryption
    static constexpr U32<2554> sed_flags{};
    static constexpr Bit<2554, 0> self_encrypting{};
    static constexpr Bit<2554, 5> sed_locked{};
    static constexpr Bit<2554, 9> sed_factory_state{};
    static constexpr Bit<2554, 10> sed_blocks_clearing_ccm{};
    static constexpr Bit<2554, 11> sed_owned{};
    static constexpr Bit<2554, 12> sed_foreign{};
    static constexpr Bit<2554, 19> sed_failed{};

    // Place, on the active path
    static constexpr Text<112, 2> connector_name{};
    static constexpr U8<114> box_number{};
    static constexpr U8<115> bay_number{};
    static constexpr U8<1220> enclosure_number{};
    static constexpr U8<1946> connector_mode{};  ///< 0 RAID, 1 HBA, 2 mixed
    static constexpr Text<2543, 8> box_connector_name{};

    // Paths: the maps have one bit a path
    static constexpr U8<1736> present_paths{};
    static constexpr U8<1737> failed_paths{};
    static constexpr U8<1738> bActivePathNumber{};
    static constexpr U8<2551> extra_active_paths{};
    static constexpr U8<2553> extra_present_paths{};
    static constexpr Repeated<Text<1739, 2>, kPathsPerDevice> path_connector_names{};
    static constexpr Array<std::uint8_t, 1755, kPathsPerDevice> path_box_numbers{};
    static constexpr Array<std::uint8_t, 1947, kNumberedPathsPerDevice> path_connector_numbers{};
    static constexpr Repeated<Text<1951, 8>, kPathsPerDevice> path_long_connector_names{};

    // Phys
    static constexpr Bytes<162, 32> controller_phy_map{};  ///< one bit for each controller phy that leads here
    static constexpr U16<194> phy_count{};
    static constexpr Array<std::uint8_t, 196, kPhysPerDevice> attached_device_types{};
    static constexpr Array<std::uint8_t, 1224, kPhysPerDevice> negotiated_link_rates{};
    static constexpr Array<std::uint8_t, 2031, kPhysPerDevice> maximum_link_rates{};
    static constexpr Array<std::uint8_t, 2287, kPhysPerDevice> negotiated_physical_link_rates{};
};

}  // namespace wire
