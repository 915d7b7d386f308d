// The drive's flag bits, gathered under numbers of their own.
#include "storagecore/physical_drive.h"
#include "storc_cda_main/cached.h"
#include "syscore/debug.h"

using Identify = wire::IDENTIFY_PHYSICAL_DRIVE;

namespace {

template <std::size_t Offset>
constexpr wire::AnyBit NonZero(wire::Flag<Offset>)
{
    return {Offset, 0xFF};
}

constexpr wire::AnyBit kNeverSet{};

/// By flag number.
constexpr auto kFlagSources = std::to_array<wire::AnyBit>({
    NonZero(Identify::stamped),  // 0
    Identify::present_and_operational,
    Identify::not_a_disk,
    Identify::smart_supported,
    Identify::smart_enabled,
    Identify::smart_errors_in_factory_log,
    Identify::smart_errors_since_power_on,
    Identify::on_external_connector,
    Identify::data_drive,
    Identify::hot_spare,
    Identify::write_cache_enabled_on_spin_up,  // 10
    Identify::no_multi_initiator,
    Identify::write_cache_enabled,
    Identify::write_cache_changeable,
    Identify::smart_overheated,
    Identify::virtual_ram_disk,
    Identify::ncq_supported,
    Identify::ncq_enabled,
    NonZero(Identify::not_supported_for_configuration),
    Identify::in_zoned_bay,
    Identify::has_overheated,  // 20
    Identify::known_bad_firmware,
    Identify::offline,
    Identify::erase_running,
    Identify::solid_state,
    Identify::unsupported_metadata,
    Identify::lowest_with_known_bad_firmware,
    Identify::behind_sas_switch,
    Identify::smart_worn_out,
    Identify::has_wear_gauge,
    kNeverSet,  // 30
    Identify::rpi_capable,
    Identify::immediate_firmware_update,
    Identify::sanitize_overwrite,
    Identify::sanitize_block_erase,
    Identify::sanitize_crypto_erase,
    Identify::sanitize_unrestricted,
    Identify::sanitize_vendor_verified,
    Identify::sanitize_after_power_loss,
    Identify::sanitize_unsupported,
    Identify::power_cycled_for_recovery,  // 40
    Identify::encrypted,
    Identify::spare_rebuilds_disabled,
    Identify::write_buffer_mode_d,
    Identify::write_buffer_mode_e,
    Identify::write_buffer_mode_7,
    Identify::write_buffer_mode_5,
    Identify::masked_with_invalid_ccm,
    Identify::hba_drive,
    Identify::primary_boot_volume,
    Identify::secondary_boot_volume,  // 50
    Identify::host_aware_smr,
    Identify::host_managed_smr,
    Identify::device_managed_smr,
    Identify::exposed_to_host,
    Identify::on_boot_connector,
});
static_assert(kFlagSources.size() == kPhysicalDriveFlagCount);

}  // namespace

_SA_PHYSICAL_DRIVE_FLAGS_INFO* SA_GetPhysicalDriveFlagsInfo(PCDA cda, std::uint16_t pd_number)
{
    auto flags = syscore::Allocate<_SA_PHYSICAL_DRIVE_FLAGS_INFO>();
    if (!SA_ASSERT(flags, "flag_info != ((void *)0)", "Failed to alloc memory for flags of pd")) return nullptr;
    const auto identify = CachedDriveIdentify(cda, pd_number);
    if (!identify) return nullptr;

    const wire::MutableView bits(flags->bits);
    for (std::size_t flag = 0; flag < kFlagSources.size(); ++flag) {
        bits.set_bit(flag, identify->get(kFlagSources[flag]));
    }
    return flags.release();
}

bool SA_IsPhysicalDriveFlagSet(const _SA_PHYSICAL_DRIVE_FLAGS_INFO* flags, std::uint8_t flag)
{
    return flags && flag < kPhysicalDriveFlagCount && wire::View(flags->bits).test_bit(flag);
}

void SA_DestroyPhysicalDriveFlagsInfo(_SA_PHYSICAL_DRIVE_FLAGS_INFO* flags) { _SA_free(flags); }
