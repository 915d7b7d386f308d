// The editable configuration in the debug log.
#include "storc_config_controller/editable.h"
#include "syscore/debug.h"

namespace {

/// Keeps the lines of one dump together: it holds the debug-log lock.
class Dump {
public:
    explicit Dump(std::uint8_t level) : level_(level)
    {
        _SC_LockDebugLog();
        wanted_ = _SC_DebugLogPredicate(level, kLogNoMask, &mask_);
    }
    Dump(const Dump&) = delete;
    Dump& operator=(const Dump&) = delete;
    ~Dump() { _SC_UnlockDebugLog(); }

    bool wanted() const { return wanted_; }

    void Line(const char* text) const { _SC_DebugLogBypass(level_, mask_, "%s", text); }

    /// The pattern takes a 64-bit value as unsigned long long, and any other as unsigned.
    template <class Value>
    void Line(const char* pattern, Value value) const
    {
        using Widened = std::conditional_t<sizeof(Value) == sizeof(std::uint64_t), unsigned long long, unsigned>;
        void (*const write)(std::uint8_t, std::uint32_t, const char*, ...) = _SC_DebugLogBypass;
        write(level_, mask_, pattern, static_cast<Widened>(value));
    }

    void Numbers(const char* opening, std::span<const std::uint16_t> numbers) const
    {
        Line(opening);
        for (const auto number : numbers) Line("%u ", number);
        Line("]\n");
    }

    void Bytes(const char* opening, std::span<const std::byte> bytes) const
    {
        Line(opening);
        for (const auto byte : bytes) Line("%02x ", byte);
        Line("]\n");
    }

private:
    std::uint8_t level_;
    std::uint32_t mask_ = 0;
    bool wanted_ = false;
};

void DumpSettings(const Dump& dump, const EditableState& state)
{
    dump.Line("  controller_rebuild_priority: %u\n", state.controller_rebuild_priority);
    dump.Line("  controller_transformation_priority: %u\n", state.controller_transformation_priority);
    dump.Line("  controller_spare_activation_mode: %u\n", state.controller_spare_activation_mode);
    dump.Line("  controller_write_cache_bypass_threshold: %u\n", state.controller_write_cache_bypass_threshold);
    dump.Line("  controller_sanitize_lock: %u\n", state.controller_sanitize_lock);
    dump.Line("  controller_notify_on_any_broadcast: %u\n", state.controller_notify_on_any_broadcast);
    dump.Line("  controller_surface_scan_priority: %u\n", state.controller_surface_scan_priority);
    dump.Line("  controller_parallel_surface_scan_count: %u\n", state.controller_parallel_surface_scan_count);
    dump.Line("  controller_performance_profile: %u\n", state.controller_performance_profile);
    dump.Line("  controller_parity_RAID_DPO: %u\n", state.controller_parity_RAID_DPO);
    dump.Line("  controller_RAID6x_IRP: %u\n", state.controller_RAID6x_IRP);
    dump.Line("  controller_pd_elevator_sort: %u\n", state.controller_pd_elevator_sort);
    dump.Line("  controller_max_drive_request_queue_depth: %u\n", state.controller_max_drive_request_queue_depth);
    dump.Line("  controller_fls_setting: %u\n", state.controller_fls_setting);
    dump.Line("  controller_mnp_analysis_delay: %u\n", state.controller_mnp_analysis_delay);
    dump.Line("  controller_survival_mode: %u\n", state.controller_survival_mode);
    dump.Line("  controller_nbwc: %u\n", state.controller_nbwc);
    dump.Line("  controller_read_cache_percent: %u\n", state.controller_read_cache_percent);
    dump.Line("  controller_sed_encryption_status: %llu\n", state.controller_sed_encryption_status);
    dump.Bytes("  controller_drive_write_cache_policy: [ ",
               std::as_bytes(std::span(state.controller_drive_write_cache_policy)));
    dump.Line("  encryption: %u\n", state.encryption);
    dump.Line("  encryption_boot_password_state: %u\n", state.encryption_boot_password_state);
}

void DumpCounts(const Dump& dump, const EditableState& state)
{
    dump.Line("  editable_array_count: %u\n", state.editable_array_count);
    dump.Line("  editable_ld_count: %u\n", state.editable_ld_count);
    dump.Line("  deleted_ld_count: %u\n", state.deleted_ld_count);
    dump.Numbers("  deleted_logical_drives: [ ", state.DeletedLogicalDrives());
}

void DumpBootVolumes(const Dump& dump, const EditableState& state)
{
    const EditableBootVolume& primary = state.controller_primary_boot_volume;
    const EditableBootVolume& secondary = state.controller_secondary_boot_volume;
    dump.Line("  controller_bootable_volume_flags: %u\n", state.controller_bootable_volume_flags.bits());
    dump.Line("  controller_primary_boot_volume:\n");
    dump.Line("    controller_primary_boot_volume.type: %u\n", primary.type);
    dump.Line("    controller_primary_boot_volume.dev_number: %u\n", primary.dev_number);
    dump.Line("  controller_secondary_boot_volume:\n");
    dump.Line("    controller_secondary_boot_volume.type: %u\n", secondary.type);
    dump.Line("    controller_secondary_boot_volume.dev_number: %u\n", secondary.dev_number);
}

void DumpArray(const Dump& dump, const EDITABLE_ARRAY& array)
{
    dump.Line("    %i:\n", array.editable_array_number);
    dump.Line("      flags: 0x%04x\n", array.flags.bits());
    dump.Line("      editable_array_number: %u\n", array.editable_array_number);
    dump.Line("      common_drive_type: %u\n", array.common_drive_type);
    dump.Line("      common_block_size: %u\n", array.common_block_size);
    dump.Line("      alignment_size_blocks: %u\n", array.alignment_size_blocks);
    dump.Line("      common_drive_size_blocks: %llu\n", array.common_drive_size_blocks);
    dump.Line("      offset_to_creatable_space: %llu\n", array.offset_to_creatable_space);
    dump.Line("      data_drive_count: %u\n", array.data_drive_count);
    dump.Line("      spare_drive_count: %u\n", array.spare_drive_count);
    dump.Line("      logical_drive_count: %u\n", array.logical_drive_count);
    dump.Numbers("      data_drives: [ ", array.DataDrives());
    dump.Numbers("      spare_drives: [ ", array.SpareDrives());
    dump.Numbers("      logical_drives: [ ", array.LogicalDrives());
    dump.Line("      common_sed_type: 0x%02X\n", array.common_sed_type);
}

void DumpLogicalDrive(const Dump& dump, const EDITABLE_LOGICAL_DRIVE& drive)
{
    dump.Line("    %i:\n", drive.ld_number);
    dump.Line("      flags: 0x%016llx\n", drive.flags.bits());
    dump.Line("      ld_number: %u\n", drive.ld_number);
    dump.Line("      editable_array_number: %u\n", drive.editable_array_number);
    dump.Line("      lu_cache_ld_number: %u\n", drive.lu_cache_ld_number);
    dump.Line("      lu_cache_policy: %u\n", drive.lu_cache_policy);
    dump.Line("      lu_cache_algorithm: %u\n", drive.lu_cache_algorithm);
    dump.Line("      lu_cache_line_size_blocks: %u\n", drive.lu_cache_line_size_blocks);
    dump.Line("      RAID_level: %u\n", drive.RAID_level);
    dump.Line("      num_parity_groups: %u\n", drive.num_parity_groups);
    dump.Line("      strip_size_blocks: %u\n", drive.strip_size_blocks);
    dump.Line("      block_size_bytes: %u\n", drive.block_size_bytes);
    dump.Line("      physical_drive_offset_block: %llu\n", drive.physical_drive_offset_block);
    dump.Line("      physical_drive_blocks_per_drive: %llu\n", drive.physical_drive_blocks_per_drive);
    dump.Line("      drive_size_blocks: %llu\n", drive.drive_size_blocks);
    dump.Line("      sectors_per_track: %u\n", drive.sectors_per_track);
    dump.Line("      logical_drive_accelerator: %u\n", drive.logical_drive_accelerator);
    dump.Line("      logical_drive_initialization_method: %u\n", drive.logical_drive_initialization_method);
    dump.Bytes("      logical_drive_label: [ ", std::as_bytes(std::span(drive.logical_drive_label)));
}

}  // namespace

void SA_DebugLogEditableConfiguration(PCDA cda, std::uint8_t level)
{
    // The data area's lock comes first: whoever holds it may be logging.
    const CdaLock lock(cda);
    const Dump dump(level);
    if (!dump.wanted()) return;
    const auto* configuration = FindEditableConfiguration(cda);
    if (!configuration) return dump.Line("No editable configuration\n");

    dump.Line("EDITABLE_CONFIGURATION:\n");
    dump.Line("  crc: 0x%08x\n", configuration->crc);
    dump.Line("  flags: 0x%08x\n", configuration->flags.bits());
    DumpSettings(dump, *configuration);
    DumpCounts(dump, *configuration);
    DumpBootVolumes(dump, *configuration);
    dump.Line("  editable_array_list: [\n");
    for (const auto& array : EditableArrays(cda)) DumpArray(dump, array);
    dump.Line("  ]\n");
    dump.Line("  editable_ld_list: [\n");
    for (const auto& drive : EditableLogicalDrives(cda)) DumpLogicalDrive(dump, drive);
    dump.Line("  ]\n");
}
