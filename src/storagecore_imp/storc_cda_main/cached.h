// How getters reach the data area: one call takes the lock, checks the number, has the item read and finds it.
//
//     return CachedIdentifyController(cda).ValueOr(IDENTIFY_CONTROLLER::memory_size_mb, 0);
//
//     const auto drive = FindLogicalDrive(cda, number);
//     return drive ? drive->size_blocks * drive->block_size : 0;
//
// All of them accept a null data area and any number.
#pragma once

#include "storagecore/requests.h"
#include "storc_cda_main/cda.h"

/// Something inside a data area, or nothing, together with `cda_lock` for as long as this lives. Other threads cannot
/// take it away meanwhile; a re-initialization by this thread blanks it.
template <class T>
class [[nodiscard]] Locked {
public:
    /// `find` runs under the lock and gives the address or null.
    template <class Find>
    Locked(const CDA* cda, const Find& find) : lock_(cda), found_(lock_ ? find() : nullptr)
    {
    }

    explicit operator bool() const { return found_ != nullptr; }
    const T* get() const { return found_; }
    const T* operator->() const { return found_; }
    const T& operator*() const { return *found_; }

    /// A field of a reply.
    template <class Field>
    typename Field::Value ValueOr(Field field, typename Field::Value unavailable) const
    {
        return found_ ? found_->get(field) : unavailable;
    }

    /// A member of a record.
    template <class Value, class Record>
    Value ValueOr(Value Record::*member, std::type_identity_t<Value> unavailable) const
    {
        return found_ ? found_->*member : unavailable;
    }

private:
    CdaLock lock_;
    const T* found_;
};

// The controller. Each is empty when its request fails.

template <class T>
Locked<T> Cached(PCDA cda, bool (&request)(PCDA), T CDA::*slot)
{
    return {cda, [&] { return request(cda) ? &(cda->*slot) : nullptr; }};
}

Locked<wire::IDENTIFY_CONTROLLER> CachedIdentifyController(PCDA cda);
Locked<wire::CONTROLLER_PARAMETERS> CachedControllerParameters(PCDA cda);
Locked<wire::SENSE_SUBSYSTEM_PARAMETERS> CachedSubsystemParameters(PCDA cda);
Locked<wire::CACHE_CONFIG_STATUS> CachedCacheConfigStatus(PCDA cda);
Locked<wire::SURFACE_STATUS> CachedSurfaceStatus(PCDA cda);
Locked<wire::EXPANSION_ABILITY> CachedExpansionAbility(PCDA cda);
/// Blank, not empty, on a controller without feature pages.
Locked<wire::SENSE_FEATURE> CachedFeaturePages(PCDA cda);
// The slots that are seldom read: `Cached(cda, SA_RequestGetPowerModeBuffer, &CDA::power_mode_buffer)`.

/// The data area itself with its array model built, for the counts and for walks over the record lists.
Locked<CDA> CachedArrayModel(PCDA cda);

/// Where the controller's device numbers end: at most kMaxPhysicalDrivesSupported, and 0 when it does not answer.
std::uint16_t DeviceNumberLimit(PCDA cda);
/// The same for logical drives.
std::uint16_t LogicalDriveNumberLimit(PCDA cda);

// Physical devices

/// Needs only the device's identify data.
Locked<PhysicalDriveRecord> CachedDrive(PCDA cda, std::uint16_t number);
Locked<wire::IDENTIFY_PHYSICAL_DRIVE> CachedDriveIdentify(PCDA cda, std::uint16_t number);
/// Also needs a number below DeviceNumberLimit.
Locked<PhysicalDriveRecord> FindDrive(PCDA cda, std::uint16_t number);
/// Also needs the array model, which fills in the usage and the presence flags.
Locked<PhysicalDriveRecord> FindModelledDrive(PCDA cda, std::uint16_t number);

// Logical drives

/// Builds the array model and finds only a configured drive, whose configuration is then there too.
Locked<LogicalDriveRecord> FindLogicalDrive(PCDA cda, std::uint16_t number);

// These neither build the array model nor ask whether the drive is configured.
Locked<wire::LOGICAL_DRIVE_CONFIG> CachedConfiguration(PCDA cda, std::uint16_t number);
Locked<wire::LOGICAL_DRIVE_CONFIG> CachedOriginalConfiguration(PCDA cda, std::uint16_t number);
Locked<wire::IDENTIFY_LOGICAL_DRIVE> CachedLogicalDriveIdentify(PCDA cda, std::uint16_t number);
Locked<StatusArea> CachedLogicalDriveStatus(PCDA cda, std::uint16_t number);
Locked<wire::LU_CACHE_STATISTICS> CachedLuCacheStatistics(PCDA cda, std::uint16_t number);
Locked<wire::LU_CACHE_CREATE> CachedLuCacheSense(PCDA cda, std::uint16_t number);

// The rest. Each finds only what exists.

Locked<ArrayRecord> FindArray(PCDA cda, std::uint16_t number);
Locked<StorageEnclosureRecord> FindEnclosure(PCDA cda, std::uint16_t number);
Locked<RemoteVolumeRecord> FindRemoteVolume(PCDA cda, std::uint16_t number);

inline constexpr std::uint32_t kNoSplitMirrorSibling = 0xFFFFFFFF;

/// The configured logical drive that carries the two signatures the other way round, or kNoSplitMirrorSibling.
std::uint32_t __SA_FindSplitMirrorSibling(PCDA cda, std::uint32_t signature, std::uint32_t sibling_signature);
