// Feature pages: how newer controllers state what they can do.
#pragma once

#include "unconfirmed_values.h"
#include "wire/record.h"

namespace wire {

/// What precedes the data of each page.
struct FEATURE_PAGE_HEADER : Record<4> {
    // Byte 0 of a stored page doubles as its presence mark in `SENSE_FEATURE`. This works because
    // no entry of `kFeaturePageSlots` has page number 0.
    static constexpr U8<0> page{};
    static constexpr U8<1> subpage{};
    // Counts the data alone, so the next header lies `kSize` + `data_length` bytes after this one:
    // 24 bytes further for a page with 20 bytes of data.
    static constexpr U16<2> data_length{};
};

/// Reply to SENSE FEATURE PAGES.
struct FEATURE_PAGES_REPLY : Record<601> {
    static constexpr U16<2> pages_length{};
    // This area is larger than the 230 bytes of `SENSE_FEATURE`, and the place of a page in it
    // depends on the lengths of the pages before it. The fixed offsets of `SENSE_FEATURE`
    // therefore don't apply here.
    static constexpr Bytes<4, 597> pages{};  ///< one after the other, each with its header
};

/// A page that `SENSE_FEATURE` has room for.
struct FeaturePageSlot {
    std::uint8_t page;
    // A page number alone doesn't identify a slot: page 14 has eight of them, so both numbers must
    // match.
    std::uint8_t subpage;
    // The default serves `kSkippedFeaturePages`, whose entries give only the two numbers. There 0
    // means that no length is stated, not that the page is empty.
    std::size_t data_length = 0;

    // The room that the slot takes in `SENSE_FEATURE`. Page 1/1 takes 4 + 1 = 5 bytes, so 1/2
    // starts at byte 5, its data at byte 9, and 1/3 starts at 5 + 24 = 29.
    constexpr std::size_t size() const { return FEATURE_PAGE_HEADER::kSize + data_length; }
};

/// The slots of `SENSE_FEATURE`, in their order.
inline constexpr auto kFeaturePageSlots = std::to_array<FeaturePageSlot>({
    {1, 1, 1},  {1, 2, 20}, {1, 3, 1},  {2, 1, 8},  {3, 1, 1},   {4, 1, 4},  {4, 2, 3},   {5, 1, 4},  {6, 1, 3},
    {7, 1, 1},  {8, 1, 1},  {8, 2, 4},  {9, 1, 3},  {10, 1, 1},  {11, 1, 1}, {12, 1, 9},  {13, 1, 4}, {14, 2, 5},
    {14, 3, 5}, {14, 4, 4}, {14, 5, 4}, {14, 6, 4}, {14, 7, 19}, {14, 8, 1}, {14, 10, 1}, {16, 1, 9}, {17, 1, 1},
});

/// Pages that are known, but of which nothing is kept.
inline constexpr auto kSkippedFeaturePages =
    std::to_array<FeaturePageSlot>({{14, 1}, {14, 9}, {15, 1}, {15, 2}, {15, 3}, {15, 4}, {15, 5}});

/// The pages in their slots, headers included. The slot of a page that the controller did not send is zero, so the
/// first byte of a slot tells whether its page came.
struct SENSE_FEATURE : Record<230> {
    // 1/1 Controller cache
    static constexpr Bit<4, 2> cache_operations{};
    // Offsets in this record count from its start, not from the start of a page. Byte 4 is the
    // first data byte of page 1/1, behind its header in bytes 0 to 3.
    static constexpr Bit<4, 3> write_cache_bypass_threshold{};
    static constexpr Bit<4, 4> green_backup_info{};

    // 1/2 LU cache
    static constexpr U8<9> lu_cache_raid_levels{};  ///< lu_cache_level:: bits
    // This bit and the next two share byte 9 with `lu_cache_raid_levels`, which reads the whole
    // byte. A value from there must be masked with the level bits before it is compared.
    static constexpr Bit<9, 5> lu_cache{};
    static constexpr Bit<9, 6> has_lu_cache_strip_sizes{};
    static constexpr Bit<9, 7> lu_cache_line_size{};
    static constexpr Bit<10, 0> lu_cache_enabled{};
    static constexpr U8<11> lu_cache_policy_level{};  ///< 1: write-through; 2: write-back as well
    // The four sizes don't lie in minimum and maximum pairs by kind: the parity minimum and the
    // general minimum come between the two maxima.
    static constexpr U32<12> lu_cache_max_strip_kb{};
    static constexpr U32<16> lu_cache_min_parity_strip_kb{};
    static constexpr U32<20> lu_cache_min_strip_kb{};
    static constexpr U32<24> lu_cache_max_parity_strip_kb{};
    static constexpr U8<28> lu_cache_line_sizes{};

    // 1/3 Cache ratio
    static constexpr Bit<33, 0> previous_cache_ratio{};

    // 2/1 RAID configuration
    static constexpr Flag<34> has_raid_page{};
    static constexpr Bit<38, 1> clear_configuration{};
    static constexpr Bit<38, 6> split_mirror{};
    static constexpr Bit<38, 7> split_mirror_backup{};
    static constexpr Bit<39, 2> over_provisioning{};
    static constexpr Bit<39, 3> extended_drive_map{};
    static constexpr Bit<39, 5> additional_raid_info{};
    static constexpr Bit<39, 6> has_min_strip_sizes{};
    static constexpr Bit<40, 0> auto_replace_spares{};
    static constexpr Bit<40, 2> predictive_spare_rebuild{};
    // The bits of byte 41 are apart from those that announce the same features: split mirroring
    // has bit 6 of byte 38 and, for being enabled, bit 0 here.
    static constexpr Bit<41, 0> split_mirror_enabled{};
    static constexpr Bit<41, 1> split_mirror_backup_enabled{};
    static constexpr Bit<41, 2> raid50_enabled{};
    static constexpr Bit<41, 3> raid60_enabled{};
    static constexpr Bit<41, 4> n_way_mirror_enabled{};
    // The bit numbers are not the RAID levels and have gaps: RAID 5 is bit 3, RAID 6 is bit 4 and
    // RAID 50 is bit 7. A level can't be turned into a bit by arithmetic.
    static constexpr Bit<42, 0> raid0{};
    static constexpr Bit<42, 1> raid1{};
    static constexpr Bit<42, 3> raid5{};
    static constexpr Bit<42, 4> raid6{};
    static constexpr Bit<42, 7> raid50{};
    static constexpr Bit<43, 0> raid60{};
    static constexpr Bit<43, 2> n_way_mirror{};

    // 3/1 Backup power
    static constexpr Bit<50, 0> no_battery_write_cache{};
    static constexpr Bit<50, 1> backup_power_source_info{};

    // 4/1 Background work
    static constexpr Bit<55, 0> expansion_ability{};
    static constexpr Bit<55, 1> rapid_initialization{};
    static constexpr Bit<55, 2> drive_sanitize{};
    // The bit number comes from unconfirmed_values.h, so a change there moves this field. Bits 3,
    // 4 and 7 are the ones in byte 55 that no other field here uses.
    static constexpr Bit<55, unconfirmed::kFeatureNonParityRapidInitializationBit> non_parity_rapid_initialization{};
    static constexpr Bit<55, 5> rapid_rebuild{};
    static constexpr Bit<55, 6> resync_and_rollback{};
    static constexpr Bit<57, 0> drive_erase{};
    static constexpr Bit<58, 1> surface_analysis_info{};

    // 4/2 Erasing, by the mode of the drive's connector
    static constexpr Flag<59> has_erase_page{};
    // Bits 0, 1 and 2 follow the numbering of `CONNECTOR_RECORD::current_mode`, in this byte and
    // in the next. For a drive on a connector in mode 1 (HBA), bit 1 of byte 63 covers erasing and
    // bit 1 of byte 64 sanitizing. A clear bit may also mean that the page didn't come, which
    // `has_erase_page` tells apart.
    static constexpr Bit<63, 0> erase_in_raid_mode{};
    static constexpr Bit<63, 1> erase_in_hba_mode{};
    static constexpr Bit<63, 2> erase_in_mixed_mode{};
    static constexpr Bit<64, 0> sanitize_in_raid_mode{};
    static constexpr Bit<64, 1> sanitize_in_hba_mode{};
    static constexpr Bit<64, 2> sanitize_in_mixed_mode{};
    static constexpr Bit<65, 0> sanitize_lock{};

    // 5/1 Connectors
    static constexpr Bit<70, 0> connector_information{};
    static constexpr Bit<70, 3> long_connector_names{};
    static constexpr Bit<71, 0> long_box_connector_names{};
    static constexpr Bit<71, 1> has_phy_rates{};
    static constexpr Bit<71, 4> boot_connectors{};
    // Both rates read as 0 when page 5/1 is missing, as does `has_phy_rates`, so check that bit
    // before using them.
    static constexpr U8<72> min_phy_rate{};
    static constexpr U8<73> max_phy_rate{};

    // 6/1 Physical drives
    static constexpr Bit<78, 1> wear_gauges{};
    static constexpr Bit<78, 3> drives_over_2tb{};
    static constexpr Bit<79, 0> drive_information{};
    static constexpr Bit<79, 2> drive_exposure{};
    static constexpr Bit<79, 3> write_cache_by_drive_type{};
    static constexpr Bit<79, 4> self_encrypting_drives{};
    static constexpr Bit<79, 5> sed_security_refresh{};
    static constexpr Bit<79, 6> full_length_device_model{};
    static constexpr Bit<79, 7> oem_extended_drive_data{};
    static constexpr Bit<80, 0> carrier_authentication{};
    static constexpr Bit<80, 1> write_cache_unchanged_policy{};

    // 7/1 Encryption
    static constexpr Bit<85, 0> encryption{};
    static constexpr Bit<85, 1> key_manager_conversion{};
    static constexpr Bit<85, 5> persistent_key_cache{};
    static constexpr Bit<85, 6> encryption_feature_breakout{};
    static constexpr Bit<85, 7> uefi_key_management{};

    // 8/1 I/O path
    static constexpr Bit<90, 0> flexible_latency{};
    static constexpr Bit<90, 1> io_bypass{};
    static constexpr Bit<90, 3> io_bypass_advanced_writes{};

    // 9/1 Power
    static constexpr Bit<103, 0> max_power_mode{};
    static constexpr Bit<103, 1> min_power_mode{};
    static constexpr Bit<103, 2> balanced_power_mode{};
    static constexpr Bit<104, 0> survival_mode{};
    static constexpr Bit<104, 1> survival_mode_settable{};
    static constexpr Bit<104, 2> survival_mode_forced{};
    static constexpr Bit<105, 3> default_power_mode{};

    // 10/1 Kind of controller
    static constexpr Bit<110, 0> software_raid{};

    // 12/1 Miscellaneous
    static constexpr Bit<120, 1> large_transformation_memory{};
    static constexpr Bit<120, 4> inconsistency_event_notification{};
    static constexpr Bit<121, 0> queue_depth{};
    static constexpr Bit<121, 1> advanced_expansion{};
    static constexpr Bit<121, 3> logical_drive_move{};
    static constexpr Bit<122, 1> logical_drive_move_enabled{};
    static constexpr Bit<123, 0> clear_nvram{};
    static constexpr Bit<123, 1> family_id{};
    static constexpr Bit<123, 2> missing_drives{};
    static constexpr Bit<123, 6> flash_once{};
    static constexpr Bit<123, 7> debug_token{};
    static constexpr Bit<127, 0> persistent_event_log{};
    static constexpr Bit<127, 5> reenable_drive{};
    static constexpr Bit<127, 7> persistent_event_log_policy{};
    static constexpr Bit<128, 0> ubm_programming{};

    // 13/1 NVMe
    static constexpr Flag<129> has_nvme_page{};
    static constexpr Bit<133, 0> nvme{};
    static constexpr Bit<133, 1> nvme_raid_info{};
    // Fills the last two bytes of the slot, 135 and 136. It is a u16, whereas the strip sizes of
    // page 1/2 are u32.
    static constexpr U16<135> nvme_max_strip_kb{};

    // 14/2 to 14/5 Commands and settings
    static constexpr Bit<142, 0> requery{};
    // This group spans four slots, whose data starts at bytes 141, 150, 159 and 167. Bytes 151 and
    // 152 are thus the second and third data bytes of page 14/3.
    static constexpr U8<151> oob_commands{};
    static constexpr U8<152> oob_interfaces{};
    static constexpr Bit<159, 1> reboot_reasons{};
    static constexpr Bit<159, 2> hardware_minor_revision{};
    static constexpr Bit<167, 0> topology_settings{};
    static constexpr Bit<167, 1> notify_on_any_broadcast{};
    static constexpr Bit<167, 2> pcie_relaxed_ordering{};
    static constexpr Bit<167, 3> expander_minimum_scan_duration{};

    // 14/6 Online firmware activation
    static constexpr Bits<176, 0, 2> online_firmware_activation{};
    static constexpr Bit<176, 2> ofa_soft_reset{};

    // 14/7 Backplane discovery protocol; its tables are in connector.h
    static constexpr Bits<199, 0, 4> discovery_configuration_support{};

    // 14/8, 14/10 and 17/1
    static constexpr U8<206> oem_id{};
    // The slot of page 16/1 follows, in bytes 212 to 224. It has no field here, like those of 8/2
    // and 11/1, but it must keep its room or the later offsets would be wrong.
    static constexpr Bit<211, 0> connector_active_phy_map{};
    static constexpr Bits<229, 0, 3> sed_encryption{};
};

// The 27 headers take 108 bytes and the data 122, which makes 230. This catches a slot that is
// added, removed or resized without adjusting the record, but not two slots that change places,
// nor a wrong field offset. After a change in the middle of the table, the offsets of all fields
// behind it must be moved by hand.
static_assert([] {
    std::size_t size = 0;
    for (const FeaturePageSlot& slot : kFeaturePageSlots) size += slot.size();
    return size == SENSE_FEATURE::kSize;
}());

}  // namespace wire
