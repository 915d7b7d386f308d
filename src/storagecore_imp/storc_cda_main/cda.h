// The inside of a controller data area. Read it through storc_cda_main/cached.h.
#pragma once

#include "storagecore/cda.h"
#include "storc_cda_main/records.h"
#include "syscore/synchronization.h"
#include "wire/cache.h"
#include "wire/connector.h"
#include "wire/controller_parameters.h"
#include "wire/encryption.h"
#include "wire/erase.h"
#include "wire/feature_pages.h"
#include "wire/identify_controller.h"
#include "wire/management.h"
#include "wire/power.h"
#include "wire/subsystem_parameters.h"
#include "wire/surface.h"

struct EDITABLE_CONFIGURATION;
struct _SA_EVENT_QUEUE;

/// Everything that a data area reads or builds at most once between two re-initializations. The values of the lower
/// 32 bits are those that SA_RequestEncryptionBuffer and SA_RequestManagedSEDBuffer take.
enum class CachedItem : std::uint64_t {
    kIdentifyController = 0x1,
    kControllerParameters = 0x2,
    kSubsystemParameters = 0x4,
    kCacheConfigStatus = 0x8,
    kRecoveryQuestion = 0x20,
    kBootPasswordStatus = 0x40,
    kKeyManagerStatus = 0x80,
    kRoleAttributes = 0x100,
    kServerName = 0x200,
    kIkekStatus = 0x400,
    kKekCacheAttributes = 0x800,
    kEncryptionBootStatus = 0x1000,
    kEncryptionFeatures = 0x2000,
    kLuCacheRamInfo = 0x4000,
    kPowerMode = 0x8000,
    kDefaultPowerMode = 0x10000,
    kSurfaceStatus = 0x20000,
    kEraseStatus = 0x40000,
    kMnpStatus = 0x80000,
    kEnclosures = 0x100000,
    kDefaultDiscovery = 0x200000,
    kFeaturePages = 0x400000,
    kExpansionAbility = 0x800000,
    kRemoteVolumes = 0x1000000,
    kManufacturingData = 0x2000000,
    kOfaStatus = 0x4000000,
    kOobMessageInterface = 0x8000000,
    kPendingDiscovery = 0x10000000,
    kActiveDiscovery = 0x20000000,
    kManagedSedStatus = 0x40000000,
    kManagedSedMasterKeyIdentifier = 0x80000000,

    kArrayModel = 0x1'0000'0000,
    kLogicalDriveDescriptors = 0x2'0000'0000,
    kPhysicalDriveDescriptors = 0x4'0000'0000,
    kReadCachePercent = 0x8'0000'0000,
};

/// `cda_lock` guards everything but the marker, the descriptor, the two mutexes and the event queue. A slot means
/// something only while its item is among the valid bits.
struct CDA {
    static constexpr std::uint32_t kMarker = 0xBAAAF000;

    std::uint32_t marker = kMarker;
    syscore::OwnedDescriptor descriptor;
    syscore::OwnedMutex cda_lock;
    std::uint8_t generation = 0;  ///< 1 to 8.
    ValidBits<CachedItem> valid_bits;

    // The controller's replies
    wire::IDENTIFY_CONTROLLER identify_controller_buffer;
    wire::CONTROLLER_PARAMETERS sense_controller_parameters_buffer;
    wire::CACHE_CONFIG_STATUS cache_config_status_buffer;
    wire::SENSE_SUBSYSTEM_PARAMETERS sense_subsystem_parameters_buffer;
    wire::MNP_STATUS mnp_status_buffer;
    wire::EXPANSION_ABILITY expansion_ability_buffer;
    wire::POWER_MODE power_mode_buffer;
    wire::DEFAULT_POWER_MODE default_power_mode;
    wire::SURFACE_STATUS surface_status_buffer;
    wire::MANUFACTURING_DATA manufacturing_data_buffer;
    wire::OOB_MESSAGE_INTERFACE oob_message_interface;
    wire::LU_CACHE_RAM_INFO lu_cache_ram_info;
    wire::OFA_STATUS ofa_status_buffer;
    wire::SENSE_FEATURE sense_feature;
    wire::ERASE_ENTRIES erase_status_entries;
    wire::CONNECTOR_DISCOVERY_CONFIGURATION active_discovery_configuration;
    wire::CONNECTOR_DISCOVERY_CONFIGURATION pending_discovery_configuration;
    wire::CONNECTOR_DISCOVERY_CONFIGURATION default_discovery_configuration;
    wire::ENCRYPTION_RECOVERY_QUESTION encryption_recovery_question;
    wire::BOOT_PASSWORD_STATUS encryption_boot_password_status;
    wire::KEY_MANAGER_STATUS encryption_key_manager_status;
    wire::IKEK_STATUS encryption_ikek_status;
    wire::ENCRYPTION_SERVER_NAME encryption_server_name;
    wire::ENCRYPTION_ROLE_ATTRIBUTES encryption_role_attributes;
    wire::KEK_CACHE_ATTRIBUTES encryption_kek_cache_attributes;
    wire::ENCRYPTION_BOOT_STATUS encryption_boot_status;
    wire::ENCRYPTION_FEATURES encryption_features;
    wire::MANAGED_SED_STATUS managed_sed_status;
    wire::MANAGED_SED_MASTER_KEY_IDENTIFIER managed_sed_master_key_identifier;
    std::uint8_t read_cache_percent = kUnknownPercent;

    // The counts of the array model
    std::uint16_t data_ld_count = 0;
    std::uint16_t cache_ld_count = 0;
    std::uint16_t array_count = 0;
    std::uint16_t data_array_count = 0;
    std::uint16_t cache_array_count = 0;
    std::uint16_t offline_array_count = 0;  ///< Split-mirror backups and orphans.
    /// A read failed and the model holds fewer logical drives than the controller has. The numbers, space and drives
    /// of the others look free, so nothing may be configured on the strength of this model.
    bool array_model_incomplete = false;

    std::array<PhysicalDriveRecord, kMaxPhysicalDrivesSupported> pd_record_list;
    std::array<LogicalDriveRecord, kMaxLogicalDrivesSupported> ld_record_list;
    std::array<ArrayRecord, kMaxArraysSupported> array_record_list;
    std::array<StorageEnclosureRecord, kMaxStorageEnclosuresSupported> se_record_list;
    std::array<RemoteVolumeRecord, kMaxRemoteVolumesSupported> remote_volume_records;
    std::uint16_t remote_volume_count = 0;

    EDITABLE_CONFIGURATION* editable_configuration = nullptr;  ///< Owned; outlives a re-initialization.
    std::uint64_t commit_flags = 0;  ///< One bit for each step of the last commit that failed.

    syscore::OwnedMutex event_queue_mutex;  ///< Guards `event_queue`, and is taken before `cda_lock`.
    _SA_EVENT_QUEUE* event_queue = nullptr;
};

/// Holds the recursive `cda_lock` for a scope. False for a null data area, and for one that was released.
class [[nodiscard]] CdaLock : public syscore::RecursiveLock {
public:
    explicit CdaLock(const CDA* cda) : ScopedLock(cda ? cda->cda_lock.get() : nullptr) {}
};

/// ValidBits::Ensure under the lock.
template <class Fill>
bool Ensure(PCDA cda, CachedItem item, const Fill& fill)
{
    const CdaLock lock(cda);
    return lock && cda->valid_bits.Ensure(item, fill);
}

/// Has the items read or built again when they are next needed.
template <class... Items>
void Invalidate(PCDA cda, Items... items)
{
    if (const CdaLock lock{cda}) cda->valid_bits.Clear(items...);
}

/// Has the device identified again when it is next needed. False, and logged, for a number out of range.
bool _SA_InvalidatePDRecordIDPDBuffer(PCDA cda, std::uint16_t number);
