#include "storc_cda_main/cached.h"

using wire::IDENTIFY_CONTROLLER;

namespace {

template <class T>
Locked<T> CachedOfLogicalDrive(PCDA cda, std::uint16_t number, bool (&request)(PCDA, std::uint16_t),
                               T LogicalDriveRecord::*slot)
{
    return {cda, [&] {
                const bool read = number < kMaxLogicalDrivesSupported && request(cda, number);
                return read ? &(cda->ld_record_list[number].*slot) : nullptr;
            }};
}

}  // namespace

Locked<IDENTIFY_CONTROLLER> CachedIdentifyController(PCDA cda)
{
    return Cached(cda, SA_RequestIdentifyControllerBuffer, &CDA::identify_controller_buffer);
}

Locked<wire::CONTROLLER_PARAMETERS> CachedControllerParameters(PCDA cda)
{
    return Cached(cda, SA_RequestSenseControllerParametersBuffer, &CDA::sense_controller_parameters_buffer);
}

Locked<wire::SENSE_SUBSYSTEM_PARAMETERS> CachedSubsystemParameters(PCDA cda)
{
    return Cached(cda, SA_RequestSenseSubsystemParametersBuffer, &CDA::sense_subsystem_parameters_buffer);
}

Locked<wire::CACHE_CONFIG_STATUS> CachedCacheConfigStatus(PCDA cda)
{
    return Cached(cda, SA_RequestSenseCacheConfigStatusBuffer, &CDA::cache_config_status_buffer);
}

Locked<wire::SURFACE_STATUS> CachedSurfaceStatus(PCDA cda)
{
    return Cached(cda, SA_RequestSurfaceStatusBuffer, &CDA::surface_status_buffer);
}

Locked<wire::EXPANSION_ABILITY> CachedExpansionAbility(PCDA cda)
{
    return Cached(cda, SA_RequestSenseExpansionAbilityBuffer, &CDA::expansion_ability_buffer);
}

Locked<wire::SENSE_FEATURE> CachedFeaturePages(PCDA cda)
{
    return Cached(cda, SA_RequestFeaturePages, &CDA::sense_feature);
}

Locked<CDA> CachedArrayModel(PCDA cda)
{
    return {cda, [&] { return SA_RequestArrayConfigurationInformation(cda) ? cda : nullptr; }};
}

std::uint16_t DeviceNumberLimit(PCDA cda)
{
    return std::min(CachedIdentifyController(cda).ValueOr(IDENTIFY_CONTROLLER::max_physical_devices, 0),
                    kMaxPhysicalDrivesSupported);
}

std::uint16_t LogicalDriveNumberLimit(PCDA cda)
{
    return std::min(CachedIdentifyController(cda).ValueOr(IDENTIFY_CONTROLLER::max_logical_drives, 0),
                    kMaxLogicalDrivesSupported);
}

Locked<PhysicalDriveRecord> CachedDrive(PCDA cda, std::uint16_t number)
{
    return {cda, [&] {
                return SA_RequestIdentifyPhysicalDriveBuffer(cda, number) ? &cda->pd_record_list[number] : nullptr;
            }};
}

Locked<wire::IDENTIFY_PHYSICAL_DRIVE> CachedDriveIdentify(PCDA cda, std::uint16_t number)
{
    return {cda, [&] {
                const auto drive = CachedDrive(cda, number);
                return drive ? &drive->identify_physical_drive_buffer : nullptr;
            }};
}

Locked<PhysicalDriveRecord> FindDrive(PCDA cda, std::uint16_t number)
{
    return {cda, [&] { return number < DeviceNumberLimit(cda) ? CachedDrive(cda, number).get() : nullptr; }};
}

Locked<PhysicalDriveRecord> FindModelledDrive(PCDA cda, std::uint16_t number)
{
    return {cda, [&] { return SA_RequestArrayConfigurationInformation(cda) ? FindDrive(cda, number).get() : nullptr; }};
}

Locked<LogicalDriveRecord> FindLogicalDrive(PCDA cda, std::uint16_t number)
{
    return {cda, [&] {
                const bool exists = number < kMaxLogicalDrivesSupported &&
                                    SA_RequestArrayConfigurationInformation(cda) &&
                                    cda->ld_record_list[number].configured;
                return exists ? &cda->ld_record_list[number] : nullptr;
            }};
}

Locked<wire::LOGICAL_DRIVE_CONFIG> CachedConfiguration(PCDA cda, std::uint16_t number)
{
    return CachedOfLogicalDrive(cda, number, SA_RequestSenseConfigurationBuffer, &LogicalDriveRecord::configuration);
}

Locked<wire::LOGICAL_DRIVE_CONFIG> CachedOriginalConfiguration(PCDA cda, std::uint16_t number)
{
    return CachedOfLogicalDrive(cda, number, SA_RequestSenseOriginalConfigurationBuffer,
                                &LogicalDriveRecord::original_configuration);
}

Locked<wire::IDENTIFY_LOGICAL_DRIVE> CachedLogicalDriveIdentify(PCDA cda, std::uint16_t number)
{
    return CachedOfLogicalDrive(cda, number, SA_RequestIdentifyLogicalDriveBuffer,
                                &LogicalDriveRecord::identify_logical_drive_buffer);
}

Locked<StatusArea> CachedLogicalDriveStatus(PCDA cda, std::uint16_t number)
{
    return CachedOfLogicalDrive(cda, number, SA_RequestSenseLogicalDriveStatusBuffer, &LogicalDriveRecord::status);
}

Locked<wire::LU_CACHE_STATISTICS> CachedLuCacheStatistics(PCDA cda, std::uint16_t number)
{
    return CachedOfLogicalDrive(cda, number, SA_RequestLUCacheStatisticsBuffer,
                                &LogicalDriveRecord::lu_cache_statistics);
}

Locked<wire::LU_CACHE_CREATE> CachedLuCacheSense(PCDA cda, std::uint16_t number)
{
    return CachedOfLogicalDrive(cda, number, SA_RequestLUCacheSenseBuffer, &LogicalDriveRecord::lu_cache_sense);
}

Locked<ArrayRecord> FindArray(PCDA cda, std::uint16_t number)
{
    return {cda, [&] {
                const bool exists = SA_RequestArrayConfigurationInformation(cda) && number < cda->array_count;
                return exists ? &cda->array_record_list[number] : nullptr;
            }};
}

Locked<StorageEnclosureRecord> FindEnclosure(PCDA cda, std::uint16_t number)
{
    return {cda, [&] {
                const bool exists = number < kMaxStorageEnclosuresSupported && SA_RequestStorageEnclosureInfo(cda) &&
                                    cda->se_record_list[number].present;
                return exists ? &cda->se_record_list[number] : nullptr;
            }};
}

Locked<RemoteVolumeRecord> FindRemoteVolume(PCDA cda, std::uint16_t number)
{
    return {cda, [&] {
                const bool exists = SA_RequestRemoteVolumeRecords(cda) && number < cda->remote_volume_count;
                return exists ? &cda->remote_volume_records[number] : nullptr;
            }};
}
