#pragma once

#include "unconfirmed_values.h"
#include "wire/device_map.h"
#include "wire/states.h"

namespace wire {

/// Reply to IDENTIFY CONTROLLER. A controller with feature pages states most capabilities there instead.
struct IDENTIFY_CONTROLLER : Record<1024> {
    // Layout
    static constexpr U32<196> dwTotalStructureLength{};
    static constexpr U32<240> dwFixedStructureLength{};
    static constexpr Bit<186, 4> has_extended_fields{};
    static constexpr Bit<268, 31> has_feature_pages{};

    // Identity
    static constexpr Text<200, 8, ' '> sVendorID{};
    static constexpr Text<208, 16, ' '> sProductID{};
    static constexpr Text<389, 32, ' '> sFamilyID{};
    static constexpr U8<40> hardware_revision{};  ///< a capital letter
    static constexpr U8<556> hardware_minor_revision{};
    static constexpr U16<143> memory_size_mb{};
    static constexpr U8<189> short_slot_number{};  ///< 0xFF: unknown
    static constexpr U16<453> slot_number{};       ///< 0xFFFF: unknown
    static constexpr U32<357> first_spinup_parameter{};
    static constexpr U32<361> second_spinup_parameter{};

    // Firmware
    static constexpr Text<5, 4, ' '> running_firmware{};
    static constexpr Text<9, 4, ' '> pending_firmware{};
    static constexpr U16<190> firmware_build_number{};
    static constexpr Text<244, 24> sFirmwareCompileTimeStamp{};
    static constexpr Bit<289, 5> has_long_firmware_versions{};
    static constexpr Text<325, 32> long_running_firmware{};
    static constexpr Text<455, 32> long_pending_firmware{};
    static constexpr U32<487> pending_firmware_comparison_stamp{};
    static constexpr U32<491> firmware_comparison_stamp{};

    // PCI
    static constexpr U8<290> pcie_generation{};
    static constexpr U8<291> pcie_width{};
    static constexpr U16<365> pci_device_id{};
    static constexpr U16<367> pci_vendor_id{};
    static constexpr U16<369> pci_subsystem_device_id{};
    static constexpr U16<371> pci_subsystem_vendor_id{};
    static constexpr U32<373> pci_max_link_rate{};
    static constexpr U32<377> pci_max_link_width{};

    // Inventory
    static constexpr U16<152> max_logical_drives{};
    static constexpr U16<154> configured_logical_drives{};
    static constexpr U16<156> max_physical_devices{};  ///< also the number of bits in every device map
    static constexpr U16<158> max_drives_per_logical_drive{};
    static constexpr U8<160> enclosure_count{};
    static constexpr MapField<162> drives_present{};
    static constexpr MapField<166> other_devices_present{};

    // Strip sizes
    static constexpr U32<192> max_full_stripe_mb{};
    /// Without parity, for RAID 5 and for RAID 6; each may be kNoStripLimit.
    static constexpr Array<std::uint16_t, 228, 3> max_strip_blocks{};
    static constexpr Bit<289, 0> has_min_strip_sizes{};
    static constexpr Array<std::uint16_t, 385, 2> min_strip_blocks{};  ///< without and with parity

    // State
    static constexpr Field<OperatingMode, 292> current_mode{};
    static constexpr Bit<133, 3> first_hardware_error{};
    static constexpr Bit<133, 2> second_hardware_error{};
    static constexpr Bit<133, 1> third_hardware_error{};
    static constexpr Bit<134, 1> fourth_hardware_error{};
    static constexpr Bit<134, 0> fifth_hardware_error{};
    static constexpr Bit<184, 3> locked_up_last_boot{};
    static constexpr U8<188> short_lockup_code{};  ///< 0xFF: see lockup_code
    static constexpr U32<224> lockup_code{};
    static constexpr Bit<235, 3> drives_misplaced{};
    static constexpr Bit<235, 4> drive_positions_changed{};
    static constexpr Bits<268, 0, 2> nvram_errors{};
    static constexpr Bit<268, 8> bad_zmr_mode{};
    static constexpr Bit<268, 27> cache_warning{};
    static constexpr Bit<289, 4> disk_needs_firmware_downgrade{};
    static constexpr U32<527> reboot_reasons{};

    // Encryption
    static constexpr U32<282> encryption_flags{};
    static constexpr Bit<282, 0> encryption_enabled{};
    static constexpr Bit<282, 2> local_key_management{};
    static constexpr Bit<282, 3> encryption_blocks_changes{};
    static constexpr Bit<282, 10> key_cache_on{};
    static constexpr Bit<282, 11> encryption_configured{};
    static constexpr Bit<282, 12> user_password_set{};
    static constexpr Bit<282, 14> firmware_locked{};
    static constexpr Bit<282, 16> recovery_question_set{};
    static constexpr Bit<282, 18> rekey_blocked{};
    static constexpr Bit<282, 19> plaintext_volumes_allowed{};
    static constexpr Bits<282, 20, 4> encryption_state{};
    static constexpr Bit<282, 27> remote_key_set{};
    static constexpr U32<540> managed_sed_flags{};
    static constexpr Bit<540, 0> managed_sed_on{};
    static constexpr Bit<540, 1> managed_sed_local_key{};
    static constexpr Bit<540, 2> managed_sed_remote_key{};
    static constexpr Bit<540, 3> adapter_password_in_use{};

    // Capabilities
    static constexpr U8<117> raid6_signature{};  ///< kFirstRaid6Signature to kLastRaid6Signature: RAID 6 is supported
    static constexpr Bit<118, 0> drive_erase{};
    static constexpr Bit<118, 2> queue_depth{};
    static constexpr Bit<118, 4> advanced_expansion{};
    static constexpr Bit<118, 5> advanced_expansion_enabled{};
    static constexpr Bit<118, 6> split_mirror{};
    static constexpr Bit<118, 7> split_mirror_enabled{};
    static constexpr Bit<119, 3> raid50{};
    static constexpr Bit<119, 5> raid60{};
    static constexpr Bit<121, 1> cache_retention{};
    static constexpr Bit<121, 2> cache_retention_enabled{};
    static constexpr Bit<122, 2> logical_drive_move{};
    static constexpr Bit<122, 3> logical_drive_move_enabled{};
    static constexpr Bit<122, 6> split_mirror_backup{};
    static constexpr Bit<122, 7> split_mirror_backup_enabled{};
    static constexpr Bit<123, 0> n_way_mirror{};
    static constexpr Bit<123, 1> n_way_mirror_enabled{};
    static constexpr U8<124> lu_cache_raid_levels{};  ///< lu_cache_level:: bits
    static constexpr Bit<124, 7> lu_cache_enabled{};
    static constexpr U8<125> lu_cache_policy_level{};  ///< 1: write-through; 2: write-back as well
    static constexpr Bit<126, 1> encryption{};
    static constexpr Bit<126, 2> key_manager_conversion{};
    static constexpr Bit<126, 6> persistent_key_cache{};
    static constexpr U8<128> power_modes{};  ///< PowerMode bits; any value but 0 also offers the survival mode
    static constexpr Bit<145, 5> drive_write_cache{};
    static constexpr Bit<145, 6> extended_drive_map{};
    static constexpr Bit<184, 0> no_parity_raid{};
    static constexpr Bit<184, 14> drive_write_cache_fixed{};
    static constexpr Bit<184, 22> expansion_ability{};
    static constexpr Bit<184, 25> mode_in_parameters{};
    static constexpr Bit<184, 26> software_raid{};
    static constexpr Bit<184, 27> no_battery_write_cache{};
    static constexpr Bit<187, 4> boot_volumes{};
    static constexpr Bit<268, 9> drives_over_2tb{};
    static constexpr Bit<268, 12> wear_gauges{};
    static constexpr Bit<268, 14> carrier_authentication{};
    static constexpr Bit<268, 15> predictive_spare_rebuild{};
    static constexpr Bit<268, 17> io_bypass{};
    static constexpr Bit<268, 18> auto_replace_spares{};
    static constexpr Bit<268, 22> resync_and_rollback{};
    static constexpr Bit<268, 23> rapid_initialization{};
    static constexpr Bit<268, unconfirmed::kIdentifyNonParityRapidInitializationBit> non_parity_rapid_initialization{};
    static constexpr Bit<268, 29> rapid_rebuild{};
    static constexpr Bit<268, 30> flexible_latency{};

    // Capabilities that count only when IsExtended()
    static constexpr Bit<286, 2> over_provisioning{};
    static constexpr Bit<286, 3> clear_configuration{};
    static constexpr Bit<286, 5> rarividu_mode{};
    static constexpr Bit<286, 7> cache_operations{};
    static constexpr Bit<287, 3> drive_sanitize{};
    static constexpr Bit<287, 4> connector_modes{};
    static constexpr Bit<287, 7> long_connector_names{};
    static constexpr Bit<289, 1> long_box_connector_names{};

    static constexpr std::uint16_t kNoStripLimit = 0xFFFF;
    static constexpr std::uint8_t kFirstRaid6Signature = 0xC0;
    static constexpr std::uint8_t kLastRaid6Signature = 0xC9;

    /// Older firmware ends the fixed part before the later fields, and keeps its device maps in their place.
    template <class F>
    bool Publishes(F) const
    {
        return get(dwFixedStructureLength) > F::offset;
    }

    /// Whether the flags from byte 268 on count.
    bool HasExtendedFlags() const { return get(has_extended_fields) && Publishes(nvram_errors); }

    /// Whether the flags from byte 286 on count.
    bool IsExtended() const { return get(has_extended_fields) && Publishes(over_provisioning); }

    /// Whether each connector has an operating mode of its own.
    bool HasConnectorModes(std::uint8_t generation) const
    {
        constexpr std::uint8_t kFirstGeneration = 5;
        return generation >= kFirstGeneration && IsExtended() && get(connector_modes);
    }
};

/// The RAID levels that an LU cache may have.
namespace lu_cache_level {
inline constexpr std::uint8_t kRaid0 = 0x01;
inline constexpr std::uint8_t kMirror = 0x02;
inline constexpr std::uint8_t kRaid5WriteThrough = 0x04;
inline constexpr std::uint8_t kRaid6 = 0x08;
inline constexpr std::uint8_t kRaid5WriteBack = 0x10;
}  // namespace lu_cache_level

}  // namespace wire
