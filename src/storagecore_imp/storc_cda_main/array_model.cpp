// The array model. The controller reports only logical drives; an array is those that share the same data drives.
#include "storagecore/controller_settings.h"
#include "storagecore/features.h"
#include "storagecore/utils.h"
#include "storc_cda_main/internal.h"

using wire::IDENTIFY_CONTROLLER;
using Config = wire::LOGICAL_DRIVE_CONFIG;

namespace {

constexpr std::uint16_t kDefaultBlockSize = 512;

// Reads one drive bitmap of the configuration through its field map, keeping only device numbers
// below the controller's limit.
template <class Map>
DeviceSet DrivesOf(CDA& cda, const Config& config, Map map)
{
    const std::uint16_t limit = DeviceNumberLimit(&cda);
    return DeviceSet(map.Read(config.view(), limit)).Below(limit);
}

/// The array on exactly these drives, which is opened when there is none yet.
std::uint16_t ArrayOn(CDA& cda, const DeviceSet& data_drives, std::uint16_t block_size)
{
    for (std::uint16_t number = 0; number < cda.array_count; ++number) {
        if (cda.array_record_list[number].data_drives == data_drives) return number;
    }
    // Numbers follow the order in which the drive sets are first met, and the block size is that
    // of the first logical drive. Assigning the whole record also clears what an earlier build
    // left in the slot.
    cda.array_record_list[cda.array_count] = {.block_size = block_size, .data_drives = data_drives};
    return cda.array_count++;
}

void InsertByOffset(const CDA& cda, ArrayRecord& array, std::uint16_t ld_number)
{
    const auto offset_of = [&](std::uint16_t number) { return cda.ld_record_list[number].offset; };
    const auto first = array.logical_drive_numbers.begin();
    const auto last = first + array.logical_drive_count++;
    *last = ld_number;
    // The new number sits at the end and is rotated into place: with offsets 0 and 2048 present,
    // 1024 lands between them. Equal offsets keep their order of arrival.
    std::rotate(std::ranges::upper_bound(first, last, offset_of(ld_number), {}, offset_of), last, last + 1);
}

// Needs the configuration and status of the logical drive to be read already, since it merges both
// into the array's record.
void JoinArray(CDA& cda, std::uint16_t ld_number)
{
    LogicalDriveRecord& drive = cda.ld_record_list[ld_number];
    drive.array_number = ArrayOn(cda, DrivesOf(cda, drive.configuration, Config::data_drives), drive.block_size);
    ArrayRecord& array = cda.array_record_list[drive.array_number];
    InsertByOffset(cda, array, ld_number);

    const std::uint16_t limit = DeviceNumberLimit(&cda);
    array.spare_drives |= DrivesOf(cda, drive.configuration, Config::spare_drives);
    array.activated_spares |= drive.status.spares_in_use.Below(limit);
    array.failed_drives |= drive.status.failed_drives.Below(limit);
    // Drives of the old layout that the current one lacks are transient: going from drives 1, 2, 3
    // to 1, 2 leaves 3. If the original configuration cannot be read, none are added.
    if (drive.configuration.get(Config::has_original_configuration) &&
        SA_RequestSenseOriginalConfigurationBuffer(&cda, ld_number)) {
        array.transient_drives |=
            DrivesOf(cda, drive.original_configuration, Config::data_drives).Without(array.data_drives);
    }
    if (SA_ControllerSupportsMissingDrives(&cda)) {
        // The logical drives share the same data drives, so a sum would count one missing drive
        // repeatedly. Two that each report 1 give 1.
        array.missing_drive_count = std::max(array.missing_drive_count,
                                             drive.status.reply.get(wire::LOGICAL_DRIVE_STATUS::missing_drive_count));
    }
}

// Backups count as data logical drives too, so that the two counters together cover every one
// taken.
void TakeLogicalDrive(CDA& cda, std::uint16_t ld_number)
{
    LogicalDriveRecord& drive = cda.ld_record_list[ld_number];
    if (drive.configuration.get(Config::is_lu_cache)) {
        drive.kind = SA_VOLUME_KIND::kLuCache;
        ++cda.cache_ld_count;
    } else {
        if (drive.configuration.get(Config::split_mirror_backup)) drive.kind = SA_VOLUME_KIND::kSplitMirrorBackup;
        ++cda.data_ld_count;
    }
    JoinArray(cda, ld_number);
}

void GroupLogicalDrives(CDA& cda)
{
    const IDENTIFY_CONTROLLER& identify = cda.identify_controller_buffer;
    // Ends the scan once the controller's own count is reached, which spares requests for the
    // remaining numbers.
    const auto all_taken = [&] {
        return cda.data_ld_count + cda.cache_ld_count >= identify.get(IDENTIFY_CONTROLLER::configured_logical_drives);
    };

    // The numbers beyond our own limit cannot be read either.
    bool unreadable = identify.get(IDENTIFY_CONTROLLER::max_logical_drives) > kMaxLogicalDrivesSupported;
    const std::uint16_t limit = LogicalDriveNumberLimit(&cda);
    for (std::uint16_t number = 0; number < limit && !all_taken(); ++number) {
        const bool known = SA_RequestSenseConfigurationBuffer(&cda, number);
        if (known && !cda.ld_record_list[number].configured) continue;
        if (known && SA_RequestSenseLogicalDriveStatusBuffer(&cda, number)) {
            TakeLogicalDrive(cda, number);
        } else {
            unreadable = true;
        }
    }
    // A failed read matters only if the count falls short. With 3 configured, finding 3 despite a
    // failure is complete; finding 2 is not.
    cda.array_model_incomplete = unreadable && !all_taken();
}

/// Logical drives start where the physical blocks of all data drives do.
void DeriveFromDataDrives(CDA& cda, ArrayRecord& array)
{
    const std::uint16_t block_size = array.block_size != 0 ? array.block_size : kDefaultBlockSize;
    // In bytes until the final division, which is exact because the multiple starts from the block
    // size. Blocks of 512 on drives with 512 and 4096 byte physical blocks give 4096 / 512 = 8.
    std::uint64_t alignment = block_size;
    for (const std::uint16_t number : array.data_drives) {
        const auto drive = CachedDrive(&cda, number);
        if (!drive) continue;
        if (drive->physical_block_size != 0) alignment = SA_lcm(alignment, drive->physical_block_size);
        if (drive->on_boot_connector) array.on_boot_connector = true;
    }
    array.alignment_blocks = static_cast<std::uint32_t>(alignment / block_size);
}

// Returns a reference for the caller to increment. Split mirror primaries fall under the data
// arrays.
std::uint16_t& CounterOf(CDA& cda, SA_VOLUME_KIND kind)
{
    switch (kind) {
        case SA_VOLUME_KIND::kLuCache: return cda.cache_array_count;
        case SA_VOLUME_KIND::kSplitMirrorBackup:
        case SA_VOLUME_KIND::kSplitMirrorOrphan: return cda.offline_array_count;
        default: return cda.data_array_count;
    }
}

// The order matters: the counters restart from zero before grouping, and an array's kind must be
// settled before it picks a counter.
void BuildArrayModel(CDA& cda)
{
    cda.data_ld_count = cda.cache_ld_count = 0;
    cda.array_count = cda.data_array_count = cda.cache_array_count = cda.offline_array_count = 0;
    cda.array_model_incomplete = false;

    // In other modes no arrays are formed, yet the devices are still surveyed below.
    if (SA_ControllerCurrentModeIsRAID(&cda) || SA_ControllerCurrentModeIsMixed(&cda)) GroupLogicalDrives(cda);
    if (cda.array_count > 0) ClassifyLogicalDrives(cda);
    for (ArrayRecord& array : std::span(cda.array_record_list).first(cda.array_count)) {
        DeriveFromDataDrives(cda, array);
        ClassifyArray(cda, array);
        ++CounterOf(cda, array.kind);
        AssignUsageOfMembers(cda, array);
    }
    SurveyDevices(cda);
}

}  // namespace

// Fails if the identify data cannot be read. Unreadable logical drives do not fail it but are
// noted in array_model_incomplete.
bool SA_RequestArrayConfigurationInformation(PCDA cda)
{
    return Ensure(cda, CachedItem::kArrayModel, [cda] {
        // Must come first, as grouping takes its limits and counts straight from this buffer.
        if (!SA_RequestIdentifyControllerBuffer(cda)) return false;
        BuildArrayModel(*cda);
        return true;
    });
}
