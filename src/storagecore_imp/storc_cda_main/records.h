// What a controller data area keeps about each device, logical drive, array and enclosure.
#pragma once

#include <array>
#include <span>

#include "storagecore/types.h"
#include "storc_common/device_set.h"
#include "syscore/descriptor.h"
#include "syscore/memory.h"
#include "wire/enclosure.h"
#include "wire/logical_drive_config.h"
#include "wire/logical_drive_status.h"
#include "wire/lu_cache.h"
#include "wire/physical_drive.h"

/// The items that were read or built and are still current. `Item` is an enumeration of single bits.
template <class Item>
class ValidBits {
public:
    bool Has(Item item) const { return (bits_ & ToUnderlying(item)) != 0; }
    void Set(Item item) { bits_ |= ToUnderlying(item); }

    /// Unless the item is current, runs `fill`, which tells whether it succeeded. Tells whether it is current now.
    template <class Fill>
    bool Ensure(Item item, const Fill& fill)
    {
        if (!Has(item) && fill()) Set(item);
        return Has(item);
    }

    template <class... Items>
    void Clear(Items... items)
    {
        bits_ &= ~(ToUnderlying(items) | ...);
    }

private:
    std::underlying_type_t<Item> bits_ = 0;
};

/// One LUN of a multi-LUN drive, other than LUN 0.
struct ExtraLun {
    bool valid = false;  ///< It could be read.
    std::array<std::uint8_t, 20> wwid{};
    std::uint64_t total_blocks = 0;
    std::uint32_t reserved_blocks = 0;
    std::array<std::uint8_t, 16> unique_id{};
};

/// One device number: a drive, an expander or an enclosure processor.
struct PhysicalDriveRecord {
    // Filled by SA_RequestIdentifyPhysicalDriveBuffer. The sizes stay 0 for a device of a type other than a drive's.
    bool identified = false;
    bool on_boot_connector = false;
    bool connector_mode_differs = false;  ///< One of its connectors is in another mode than the drive.
    std::uint16_t physical_block_size = 0;
    std::uint32_t logical_block_size = 0;
    std::uint64_t total_blocks = 0;
    std::uint64_t configurable_blocks = 0;     ///< Without the controller's reserved area.
    syscore::OwnedArray<ExtraLun> extra_luns;  ///< LUN 1 first; empty unless the drive has 2 to 4 LUNs.

    /// Its `sFullLengthDeviceModel` holds the short model on a controller that has no long ones.
    wire::IDENTIFY_PHYSICAL_DRIVE identify_physical_drive_buffer;

    // Filled by the array model.
    bool is_drive = false;  ///< Identifying a drive sets this too.
    bool is_other_device = false;
    bool listed_present = false;
    bool attached = false;  ///< Directly, or inside an enclosure.
    SA_PHYSICAL_DRIVE_USAGE usage = SA_PHYSICAL_DRIVE_USAGE::kNone;

    syscore::OwnedDescriptor descriptor;  ///< See SA_RequestPhysicalDriveDescriptors.
};

/// A logical drive's status, with the tables that the reply points to taken out of it: they may lie beyond `reply`.
struct StatusArea {
    wire::LOGICAL_DRIVE_STATUS reply;  ///< A field beyond the controller's fixed length is 0.
    DeviceSet failed_drives;
    DeviceSet rebuilding_drives;
    DeviceSet spares_in_use;
    std::array<std::uint8_t, kMaxPhysicalDrivesSupported> rebuild_progress{};  ///< Percent, by device number.
};

enum class LogicalDriveItem : std::uint32_t {
    kConfiguration = 0x1,
    kOriginalConfiguration = 0x2,
    kIdentify = 0x4,
    kStatus = 0x8,
    kLuCacheStatistics = 0x10,
    kLuCacheSense = 0x20,
};

struct LogicalDriveRecord {
    ValidBits<LogicalDriveItem> valid_bits;

    // Filled by SA_RequestSenseConfigurationBuffer.
    bool configured = false;             ///< There is a logical drive of this number.
    bool configuration_too_new = false;  ///< Written by newer software than this.
    bool has_lu_cache = false;
    std::uint16_t block_size = 0;
    std::uint64_t offset = 0;  ///< Its first block on each of its drives.
    std::uint64_t blocks_per_drive = 0;
    std::uint64_t size_blocks = 0;

    // Filled by the array model.
    SA_VOLUME_KIND kind = SA_VOLUME_KIND::kData;
    SA_ACCELERATOR accelerator = SA_ACCELERATOR::kNone;
    std::uint16_t array_number = kInvalidArrayNumber;  ///< Stays so when the drive's status cannot be read.

    wire::LOGICAL_DRIVE_CONFIG configuration;
    wire::LOGICAL_DRIVE_CONFIG original_configuration;  ///< What a running transformation started from.
    wire::IDENTIFY_LOGICAL_DRIVE identify_logical_drive_buffer;
    StatusArea status;
    wire::LU_CACHE_STATISTICS lu_cache_statistics;
    wire::LU_CACHE_CREATE lu_cache_sense;

    syscore::OwnedDescriptor descriptor;  ///< See SA_RequestLogicalDriveDescriptors.
};

/// The logical drives that share the same data drives. The controller itself knows no arrays.
struct ArrayRecord {
    SA_VOLUME_KIND kind = SA_VOLUME_KIND::kNone;
    bool io_bypass = false;          ///< Every logical drive uses it.
    bool on_boot_connector = false;  ///< One of the data drives is.
    std::uint16_t block_size = 0;
    std::uint32_t alignment_blocks = 0;
    std::uint16_t missing_drive_count = 0;

    std::uint16_t logical_drive_count = 0;
    std::array<std::uint16_t, kMaxLogicalDrivesSupported> logical_drive_numbers{};

    DeviceSet data_drives;
    DeviceSet spare_drives;
    DeviceSet activated_spares;
    DeviceSet failed_drives;
    DeviceSet transient_drives;  ///< A transformation is moving the data off them.

    /// In the order of their offsets, which their own records hold. Never empty.
    std::span<const std::uint16_t> logical_drives() const
    {
        return {logical_drive_numbers.data(), logical_drive_count};
    }
};

struct StorageEnclosureRecord {
    bool present = false;
    wire::SENSE_BUS_PARAMETERS sense_bus_parameters_buffer;  ///< A field beyond the controller's fixed length is 0.
    DeviceSet devices;  ///< From the long map, or from the short one of an older reply.
};

struct RemoteVolumeRecord {
    std::array<std::uint8_t, 16> device_unique_id{};  ///< The controller reports only the first 8 bytes.
};
