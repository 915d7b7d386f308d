// What the two kinds of controller can do, and how they are set when they are new.
#include "handlers.h"
#include "unconfirmed_values.h"

namespace sim {
namespace {

using Id = wire::IDENTIFY_CONTROLLER;
using Features = wire::SENSE_FEATURE;
namespace discovery = wire::page_backplane_discovery_protocol;

// Expands to one set call per argument, from left to right. It suits one-bit flags; a field of
// several bits needs a set call of its own, because true stands for 1 there.
template <class Record, class... Bits>
void SetAll(Record& record, Bits... bits)
{
    (record.set(bits, true), ...);
}

// Holds what both kinds of controller share. LegacyIdentify and ModernIdentify start from this
// record and add to it, so a change here shows in both.
Id CommonIdentify()
{
    // Strip sizes count blocks of 512 bytes: 2048 × 512 bytes = 1 MiB.
    constexpr std::uint16_t kMegabyteStrip = 2048;
    Id id;
    SetAll(id, Id::has_extended_fields, Id::boot_volumes, Id::drive_write_cache, Id::long_connector_names);
    id.set(Id::hardware_revision, 'B');
    id.set(Id::sFirmwareCompileTimeStamp, "Mar 14 2024 09:26:53");
    id.set(Id::pcie_width, 8);
    id.set(Id::max_logical_drives, kLogicalDriveNumbers);
    id.set(Id::max_full_stripe_mb, 16);
    // The field is an array, and set takes the index as its second argument. Going by count gives
    // the same limit to each element, however many there are.
    for (std::size_t i = 0; i < Id::max_strip_blocks.count; ++i) id.set(Id::max_strip_blocks, i, kMegabyteStrip);
    return id;
}

// A legacy controller has to state its abilities in this record, for FactorySettings leaves its
// feature record empty. Abilities such as RAID 50, drive erase and wear gauges are flags here,
// while the modern kind has them in ModernFeatures.
Id LegacyIdentify()
{
    Id id = CommonIdentify();
    id.set(Id::dwFixedStructureLength, 292);  // what makes it generation 3
    id.set(Id::memory_size_mb, 512);
    id.set(Id::firmware_build_number, 2);
    id.set(Id::pcie_generation, 2);
    id.set(Id::max_drives_per_logical_drive, 64);
    id.set(Id::raid6_signature, Id::kFirstRaid6Signature);
    SetAll(id, Id::raid50, Id::raid60, Id::drive_erase, Id::queue_depth, Id::expansion_ability, Id::advanced_expansion,
           Id::advanced_expansion_enabled, Id::logical_drive_move, Id::logical_drive_move_enabled,
           Id::no_battery_write_cache, Id::cache_operations, Id::drives_over_2tb, Id::wear_gauges,
           Id::predictive_spare_rebuild, Id::auto_replace_spares);
    return id;
}

// Adds the PCI identity, the link data and the lower strip limits, which the legacy record goes
// without. The flag has_feature_pages goes together with ModernFeatures: abilities of this kind
// are added there.
Id ModernIdentify()
{
    // 32 blocks × 512 bytes = 16 KiB.
    constexpr std::uint16_t kSixteenKilobytes = 32;
    Id id = CommonIdentify();
    // The length is taken from the end of a field, so the fixed part reaches through
    // hardware_minor_revision. A field that lies behind it would fall outside the stated length.
    id.set(Id::dwFixedStructureLength, Id::hardware_minor_revision.end);
    SetAll(id, Id::has_feature_pages, Id::has_long_firmware_versions, Id::connector_modes);
    id.set(Id::sFamilyID, "P3000");
    id.set(Id::hardware_minor_revision, 1);
    id.set(Id::memory_size_mb, 2048);
    // The two stamps are equal, so a new controller shows no difference between its current and
    // its pending firmware.
    id.set(Id::firmware_comparison_stamp, 30'114'062);
    id.set(Id::pending_firmware_comparison_stamp, 30'114'062);
    id.set(Id::first_spinup_parameter, 4);
    id.set(Id::second_spinup_parameter, 6);
    id.set(Id::pci_vendor_id, 0x9005);  // with the device id, generation 7
    id.set(Id::pci_device_id, 0x028F);
    id.set(Id::pci_subsystem_vendor_id, 0x5A11);
    // This takes the first entry of a table of unconfirmed values, so reordering that table
    // changes the identity of the simulated controller.
    id.set(Id::pci_subsystem_device_id, unconfirmed::kRaidFamilySubsystemIDs[0]);
    id.set(Id::pcie_generation, 4);
    id.set(Id::pci_max_link_rate, 4);
    id.set(Id::pci_max_link_width, 8);
    id.set(Id::max_drives_per_logical_drive, 128);
    for (std::size_t i = 0; i < Id::min_strip_blocks.count; ++i) id.set(Id::min_strip_blocks, i, kSixteenKilobytes);
    return id;
}

// Completes the record that ModernFeatures has begun, and sets nothing but fields of the LU cache.
void AddLuCacheFeatures(Features& features)
{
    using F = Features;
    using namespace wire::lu_cache_level;
    features.set(F::lu_cache_raid_levels, kRaid0 | kMirror | kRaid5WriteThrough | kRaid5WriteBack);
    SetAll(features, F::lu_cache, F::lu_cache_enabled, F::lu_cache_line_size, F::has_lu_cache_strip_sizes);
    features.set(F::lu_cache_policy_level, 2);
    features.set(F::lu_cache_line_sizes, 0b101);  // 64 and 256 KiB
    // These are two ranges in KiB: 64 to 256 in general, and 16 to 64 for parity. A strip of 64
    // KiB lies in both, one of 128 KiB just in the first.
    features.set(F::lu_cache_min_strip_kb, 64);
    features.set(F::lu_cache_max_strip_kb, 256);
    features.set(F::lu_cache_min_parity_strip_kb, 16);
    features.set(F::lu_cache_max_parity_strip_kb, 64);
}

// The flags are grouped by topic, and the fields that hold masks or numbers follow them.
// FactorySettings uses the result for the modern kind only.
Features ModernFeatures()
{
    using F = Features;
    F features;
    SetAll(features, F::raid0, F::raid1, F::raid5, F::raid6, F::raid50, F::raid50_enabled, F::raid60, F::raid60_enabled,
           F::n_way_mirror, F::n_way_mirror_enabled, F::additional_raid_info, F::has_min_strip_sizes,
           F::extended_drive_map, F::clear_configuration, F::clear_nvram, F::missing_drives);
    SetAll(features, F::split_mirror, F::split_mirror_enabled, F::split_mirror_backup, F::split_mirror_backup_enabled,
           F::resync_and_rollback, F::auto_replace_spares, F::predictive_spare_rebuild, F::expansion_ability,
           F::advanced_expansion, F::logical_drive_move, F::logical_drive_move_enabled, F::large_transformation_memory);
    SetAll(features, F::over_provisioning, F::rapid_initialization, F::rapid_rebuild, F::surface_analysis_info,
           F::inconsistency_event_notification, F::queue_depth, F::flexible_latency, F::io_bypass,
           F::io_bypass_advanced_writes);
    SetAll(features, F::cache_operations, F::write_cache_bypass_threshold, F::green_backup_info,
           F::previous_cache_ratio, F::no_battery_write_cache, F::backup_power_source_info);
    SetAll(features, F::drive_information, F::drives_over_2tb, F::wear_gauges, F::drive_exposure,
           F::write_cache_by_drive_type, F::write_cache_unchanged_policy, F::full_length_device_model,
           F::carrier_authentication, F::reenable_drive, F::requery, F::nvme, F::nvme_raid_info);
    SetAll(features, F::drive_erase, F::drive_sanitize, F::erase_in_raid_mode, F::erase_in_mixed_mode,
           F::sanitize_in_raid_mode, F::sanitize_in_hba_mode, F::sanitize_in_mixed_mode, F::sanitize_lock);
    SetAll(features, F::connector_information, F::long_connector_names, F::long_box_connector_names, F::has_phy_rates,
           F::connector_active_phy_map, F::topology_settings, F::notify_on_any_broadcast, F::pcie_relaxed_ordering,
           F::expander_minimum_scan_duration);
    SetAll(features, F::max_power_mode, F::min_power_mode, F::balanced_power_mode, F::default_power_mode,
           F::survival_mode, F::survival_mode_settable, F::family_id, F::hardware_minor_revision, F::reboot_reasons,
           F::persistent_event_log, F::persistent_event_log_policy);
    SetAll(features, F::encryption, F::key_manager_conversion, F::self_encrypting_drives, F::sed_security_refresh);
    // From here on the fields hold masks or numbers, so they get their values directly. SetAll
    // would pass true, which is 1, where this mask is 0b111 = 7.
    features.set(F::sed_encryption, 0b111);
    features.set(F::min_phy_rate, wire::link_rate::k6Gbps);
    features.set(F::max_phy_rate, wire::link_rate::k12Gbps);
    features.set(F::nvme_max_strip_kb, 128);
    features.set(F::oob_commands, 0b1'0011);  // read and set the I2C address; configure the interface
    features.set(F::oob_interfaces, 0b11);
    features.set(F::online_firmware_activation, 0b11);
    features.set(F::discovery_configuration_support, 0b1111);
    features.set(discovery::allowed_link_widths, 0b111);
    // Allowed protocols are kept per connector number. Each gets the same mask, with bits 0, 1, 2,
    // 6 and 7 set and bits 3 to 5 clear.
    for (std::size_t connector = 0; connector < wire::kConnectorNumbers; ++connector) {
        features.set(discovery::bAllowedProtocols, connector, 0b1100'0111);
    }
    AddLuCacheFeatures(features);
    return features;
}

wire::LU_CACHE_RAM_INFO LuCacheRam()
{
    using Limits = wire::LU_CACHE_LIMITS;
    Limits limits;
    limits.set(Limits::bBytesPerCacheLine, 16);
    // 1 << 20 is 1 MiB, and 1 << 30 below is 1 GiB. Both shift a plain int; 4 GiB would be a shift
    // by 32 and needs a 64-bit operand.
    limits.set(Limits::reserved_bytes, 1 << 20);
    limits.set(Limits::cache_lines_exponent, 25);
    limits.set(Limits::data_lines_exponent, 32);

    using R = wire::LU_CACHE_RAM_INFO;
    R ram;
    ram.set(R::ram_bytes, 0, 1 << 30);
    // Starts at 1, so algorithm 0 gets no limits. The others share one set.
    for (std::size_t algorithm = 1; algorithm < R::limits.count; ++algorithm) ram.set(R::limits, algorithm, limits);
    return ram;
}

// Both kinds have all four capabilities and differ in memory alone: 256 × 1024 = 262,144 KiB for
// the modern one, 32 × 1024 = 32,768 KiB for the legacy one.
wire::EXPANSION_ABILITY Expansion(bool modern)
{
    using R = wire::EXPANSION_ABILITY;
    R expansion;
    expansion.set(R::capabilities, 0b1111);  // expand, and change strip size, RAID level and size
    expansion.set(R::transformation_memory_kb, modern ? 256 * 1024 : 32 * 1024);
    expansion.set(R::dwTotalStructureLength, R::kSize);
    expansion.set(R::dwFixedStructureLength, R::kSize);
    return expansion;
}

wire::CONTROLLER_PARAMETERS Parameters(bool modern)
{
    using R = wire::CONTROLLER_PARAMETERS;
    R parameters;
    // The legacy record is shorter and ends with fls_setting, so the stated length has to follow
    // the kind.
    parameters.set(R::dwTotalStructureLength, modern ? R::kSize : R::fls_setting.end);
    parameters.set(R::queue_depth, 0xFFFF);
    parameters.set(R::elevator_sort, true);
    parameters.set(R::rebuild_priority, modern ? R::kHighestPriority : std::uint8_t{64});
    parameters.set(R::expand_priority, 64);
    // What follows is set for the modern kind alone; a setting for both belongs above this line.
    if (!modern) return parameters;
    parameters.set(R::os_bootable_drive_count, 8);
    parameters.set(R::write_cache_bypass_threshold, 65);
    parameters.set(R::expander_maximum_scan_duration, 180);
    return parameters;
}

wire::CACHE_CONFIG_STATUS Cache(bool modern)
{
    using R = wire::CACHE_CONFIG_STATUS;
    // The bitmap, with a bit per logical drive number, starts at this byte offset. The total
    // length below is this offset plus the bytes of the map, so the two must change together.
    constexpr std::uint16_t kBitmapOffset = 304;
    constexpr std::uint8_t kFlashBacked = 1;
    const std::uint16_t total = modern ? 2048 : 512;
    const std::uint8_t read_percent = modern ? 10 : 25;
    // Integer division rounds down: 2048 × 10 / 100 gives 204 MB for reads, and 512 × 25 / 100
    // gives 128. The write size is the remainder, 1844 or 384, so the two parts add up to the
    // total in spite of the rounding.
    const auto read = static_cast<std::uint16_t>(total * read_percent / 100);

    R cache;
    // The modern fixed part runs through previous_write_size; the legacy one stops just before
    // green_backup.
    cache.set(R::dwFixedStructureLength, modern ? R::previous_write_size.end : R::green_backup.offset);
    cache.set(R::dwTotalStructureLength, kBitmapOffset + wire::MapBytes(kLogicalDriveNumbers));
    cache.set(R::uncached_bitmap_offset, kBitmapOffset);
    cache.set(R::uncached_bitmap_bits, kLogicalDriveNumbers);
    cache.set(R::total_size, total);
    cache.set(R::read_size, read);
    cache.set(R::write_size, static_cast<std::uint16_t>(total - read));
    cache.set(R::read_percent, read_percent);
    SetAll(cache, R::cache_present, R::enabled, R::no_battery_write_cache_disabled);
    cache.set(R::supports_wait_for_cache_room, modern);
    if (modern) cache.set(R::backup_source_type, kFlashBacked);
    return cache;
}

wire::POWER_MODE Power()
{
    using R = wire::POWER_MODE;
    R power;
    power.set(R::current_mode, static_cast<std::uint32_t>(wire::PowerMode::kMaximum));
    // Copied from the current mode, because Reboot makes the pending mode current. With a
    // difference here, the first reboot would change the mode and log it.
    power.set(R::pending_mode, power.get(R::current_mode));
    power.set(R::survival_mode, 1);
    return power;
}

}  // namespace

// Puts together the records for one kind. The legacy kind gets default records for features and LU
// cache RAM, which only the modern one fills.
Settings FactorySettings(Kind kind)
{
    const bool modern = kind == Kind::kModern;
    // Designated initializers have to stand in the order in which Settings declares its members.
    Settings settings{.identify = modern ? ModernIdentify() : LegacyIdentify(),
                      .features = modern ? ModernFeatures() : Features{},
                      .expansion = Expansion(modern),
                      .parameters = Parameters(modern),
                      .cache = Cache(modern),
                      .lu_cache_ram = modern ? LuCacheRam() : wire::LU_CACHE_RAM_INFO{},
                      .power = Power()};
    // These two settings are the same for both kinds, so they are made after the choice.
    settings.firmware_activation.set(wire::OFA_STATUS::state, wire::OFA_STATUS::kIdle);
    settings.i2c.set(wire::PBSI_CONFIGURATION::i2c_address, 0xDE);
    return settings;
}

}  // namespace sim
