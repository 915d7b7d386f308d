// The capabilities that are one bit each.
#include "storagecore/features.h"
#include "storc_features/capability.h"

using enum Needs;

// RAID levels and layout

bool SA_ControllerSupports2TBDrives(PCDA cda)
{
    return Supports(cda, {Pages::drives_over_2tb, Identify::drives_over_2tb});
}

bool _SA_ControllerSupportsExtendedDriveMap(PCDA cda)
{
    return Supports(cda, {Pages::extended_drive_map, Identify::extended_drive_map});
}

bool SA_ControllerSupportsMissingDrives(PCDA cda) { return Supports(cda, {Pages::missing_drives}); }

bool SA_ControllerSupportsClearConfigurationBMIC(PCDA cda)
{
    return Supports(cda, {Pages::clear_configuration, Identify::clear_configuration, kExtendedIdentify});
}

bool SA_ControllerSupportsAutoReplaceSpares(PCDA cda)
{
    return Supports(cda, {Pages::auto_replace_spares, Identify::auto_replace_spares, kExtendedFlags});
}

bool SA_ControllerSupportsPredictiveSpareRebuild(PCDA cda)
{
    return Supports(cda, {Pages::predictive_spare_rebuild, Identify::predictive_spare_rebuild, kExtendedFlags});
}

bool SA_ControllerSupportsResyncAndRollback(PCDA cda)
{
    return Supports(cda, {Pages::resync_and_rollback, Identify::resync_and_rollback, kExtendedFlags});
}

bool SA_ControllerSupportsSenseExpansionAbility(PCDA cda)
{
    return Supports(cda, {Pages::expansion_ability, Identify::expansion_ability});
}

// Background work

bool SA_ControllerSupportsOPO(PCDA cda)
{
    return Supports(cda, {Pages::over_provisioning, Identify::over_provisioning, kExtendedIdentify});
}

bool SA_ControllerSupportsRapidRebuild(PCDA cda)
{
    return Supports(cda, {Pages::rapid_rebuild, Identify::rapid_rebuild});
}

bool SA_ControllerSupportsRapidInitialization(PCDA cda)
{
    return Supports(cda, {Pages::rapid_initialization, Identify::rapid_initialization});
}

bool _SA_ControllerSupportsNonParityRapidInitialization(PCDA cda)
{
    return Supports(cda, {Pages::non_parity_rapid_initialization, Identify::non_parity_rapid_initialization});
}

bool SA_ControllerSupportsSurfaceAnalysisInfo(PCDA cda) { return Supports(cda, {Pages::surface_analysis_info}); }

bool SA_ControllerSupportsInconsistencyEventNotification(PCDA cda)
{
    return Supports(cda, {Pages::inconsistency_event_notification});
}

// The I/O path

bool SA_ControllerSupportsQueueDepth(PCDA cda) { return Supports(cda, {Pages::queue_depth, Identify::queue_depth}); }

bool SA_ControllerSupportsFLS(PCDA cda) { return Supports(cda, {Pages::flexible_latency, Identify::flexible_latency}); }

bool SA_ControllerSupportsIOBypass(PCDA cda) { return Supports(cda, {Pages::io_bypass, Identify::io_bypass}); }

bool SA_ControllerSupportsIOAccelAdvancedWrites(PCDA cda) { return Supports(cda, {Pages::io_bypass_advanced_writes}); }

bool SA_ControllerSupportsPCIeRelaxedOrdering(PCDA cda) { return Supports(cda, {Pages::pcie_relaxed_ordering}); }

// Caches and power

bool SA_ControllerSupportsNBWC(PCDA cda)
{
    return Supports(cda, {Pages::no_battery_write_cache, Identify::no_battery_write_cache});
}

bool SA_ControllerSupportsWCBT(PCDA cda) { return Supports(cda, {Pages::write_cache_bypass_threshold}); }

bool SA_ControllerSupportsPreviousCacheRatioSettings(PCDA cda) { return Supports(cda, {Pages::previous_cache_ratio}); }

bool SA_ControllerSupportsBackupPowerSourceInfo(PCDA cda) { return Supports(cda, {Pages::backup_power_source_info}); }

bool SA_ControllerSupportsGreenBackupInfo(PCDA cda) { return Supports(cda, {Pages::green_backup_info}); }

bool SA_ControllerSupportsConfigurableLUCacheLineSize(PCDA cda) { return Supports(cda, {Pages::lu_cache_line_size}); }

bool SA_ControllerSupportsDriveWriteCacheForAllDrives(PCDA cda)
{
    return Supports(cda, {Pages::write_cache_by_drive_type});
}

bool SA_ControllerSupportsDefaultPowerMode(PCDA cda) { return Supports(cda, {Pages::default_power_mode}); }

// Drives

bool SA_ControllerSupportsNVMe(PCDA cda) { return Supports(cda, {Pages::nvme}); }

bool SA_ControllerSupportsPhysicalDriveErase(PCDA cda)
{
    return Supports(cda, {Pages::drive_erase, Identify::drive_erase});
}

bool SA_ControllerSupportsPhysicalDriveSanitize(PCDA cda)
{
    return Supports(cda, {Pages::drive_sanitize, Identify::drive_sanitize, kExtendedIdentify});
}

bool SA_ControllerSupportsCarrierAuthentication(PCDA cda)
{
    return Supports(cda, {Pages::carrier_authentication, Identify::carrier_authentication});
}

bool SA_ControllerSupportsReenablePhysicaldrive(PCDA cda) { return Supports(cda, {Pages::reenable_drive}); }

bool _SA_ControllerSupportsFullLengthDeviceModel(PCDA cda) { return Supports(cda, {Pages::full_length_device_model}); }

bool _SA_ControllerSupportsOEMExtendedDriveData(PCDA cda) { return Supports(cda, {Pages::oem_extended_drive_data}); }

// Connectors and enclosures

bool SA_ControllerSupportsLongConnectorNames(PCDA cda)
{
    return Supports(cda, {Pages::long_connector_names, Identify::long_connector_names, kExtendedIdentify});
}

bool SA_ControllerSupportsLongBoxConnectorName(PCDA cda)
{
    return Supports(cda, {Pages::long_box_connector_names, Identify::long_box_connector_names, kExtendedIdentify});
}

bool SA_ControllerSupportsBootConnectors(PCDA cda) { return Supports(cda, {Pages::boot_connectors}); }

bool SA_ControllerSupportsConnectorActivePhyMap(PCDA cda) { return Supports(cda, {Pages::connector_active_phy_map}); }

bool SA_ControllerSupportsExpanderMinimumScanDuration(PCDA cda)
{
    return Supports(cda, {Pages::expander_minimum_scan_duration});
}

bool SA_ControllerSupportsNotifyOnAnyBroadcast(PCDA cda) { return Supports(cda, {Pages::notify_on_any_broadcast}); }

bool _SA_ControllerSupportsUBMProgrammingCapability(PCDA cda) { return Supports(cda, {Pages::ubm_programming}); }

// Encryption

bool SA_ControllerSupportsEncryption(PCDA cda) { return Supports(cda, {Pages::encryption, Identify::encryption}); }

bool SA_ControllerSupportsPersistentKeyCache(PCDA cda)
{
    return Supports(cda, {Pages::persistent_key_cache, Identify::persistent_key_cache});
}

bool SA_ControllerSupportsKeyManagerConversion(PCDA cda)
{
    return Supports(cda, {Pages::key_manager_conversion, Identify::key_manager_conversion});
}

bool SA_ControllerSupportsEncryptionFeatureBreakout(PCDA cda)
{
    return Supports(cda, {Pages::encryption_feature_breakout});
}

bool SA_ControllerSupportsUEFIKMS(PCDA cda) { return Supports(cda, {Pages::uefi_key_management}); }

bool SA_ControllerSupportsSED(PCDA cda) { return Supports(cda, {Pages::self_encrypting_drives}); }

bool SA_ControllerSupportsSEDSecurityRefresh(PCDA cda) { return Supports(cda, {Pages::sed_security_refresh}); }

// The board and its firmware

bool SA_ControllerIsSoftwareRAID(PCDA cda) { return Supports(cda, {Pages::software_raid, Identify::software_raid}); }

bool SA_ControllerFlashOnce(PCDA cda) { return Supports(cda, {Pages::flash_once}); }

bool SA_ControllerSupportsFamilyID(PCDA cda) { return Supports(cda, {Pages::family_id}); }

bool SA_ControllerSupportsHardwareMinorRevision(PCDA cda) { return Supports(cda, {Pages::hardware_minor_revision}); }

bool SA_ControllerSupportsRebootReasons(PCDA cda) { return Supports(cda, {Pages::reboot_reasons}); }

bool SA_ControllerSupportsDebugToken(PCDA cda) { return Supports(cda, {Pages::debug_token}); }

bool SA_ControllerSupportsOFASoftReset(PCDA cda) { return Supports(cda, {Pages::ofa_soft_reset}); }

bool SA_ControllerSupportsPersistentEventLog(PCDA cda) { return Supports(cda, {Pages::persistent_event_log}); }

bool SA_ControllerSupportsSettingPersistentEventLogPolicy(PCDA cda)
{
    return Supports(cda, {Pages::persistent_event_log_policy});
}
