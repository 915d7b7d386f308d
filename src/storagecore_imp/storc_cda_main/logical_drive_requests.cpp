// The cached replies about one logical drive.
#include "storagecore/features.h"
#include "storc_cda_main/internal.h"
#include "storc_cda_main/long_replies.h"
#include "syscore/debug.h"

using wire::Bmic;
using Config = wire::LOGICAL_DRIVE_CONFIG;
using Status = wire::LOGICAL_DRIVE_STATUS;

namespace {

/// Runs `fill` on the drive's record unless the item is current.
template <class Fill>
bool Request(PCDA cda, std::uint16_t number, LogicalDriveItem item, const Fill& fill)
{
    if (!CheckLogicalDriveNumber(number)) return false;
    const CdaLock lock(cda);
    if (!lock) return false;
    LogicalDriveRecord& drive = cda->ld_record_list[number];
    return drive.valid_bits.Ensure(item, [&] { return fill(drive); });
}

void DeriveFromConfiguration(PCDA cda, LogicalDriveRecord& drive)
{
    const Config& config = drive.configuration;
    drive.configured = config.get(Config::data_drive_count) != 0;
    if (!drive.configured) return;

    const auto blocks = [&](auto short_field, auto long_field, bool has_long_field) -> std::uint64_t {
        const std::uint32_t value = config.get(short_field);
        return value == wire::kSee64BitField && has_long_field ? config.get(long_field) : value;
    };
    const bool large_drives = Has64BitBlockCounts(cda);
    drive.size_blocks = blocks(Config::size_blocks_32, Config::size_blocks_64, true);
    drive.offset = blocks(Config::start_block_32, Config::start_block_64, large_drives);
    drive.blocks_per_drive = blocks(Config::blocks_per_drive_32, Config::blocks_per_drive_64, large_drives);
    drive.block_size = config.get(Config::block_size);
    drive.configuration_too_new = config.get(Config::version) > Config::kNewestVersion;
    drive.has_lu_cache = SupportsLuCache(cda) && config.get(Config::lu_cache_paired);
}

StatusArea ToStatusArea(wire::View reply)
{
    const std::size_t devices = reply.get(Status::map_bits);
    StatusArea area{.reply = reply.as<Status>(),
                    .failed_drives = Status::failed_drives.Read(reply, WholeBytesOfBits(devices)),
                    .rebuilding_drives = Status::rebuilding_drives.Read(reply, WholeBytesOfBits(devices)),
                    .spares_in_use = Status::spares_in_use.Read(reply, WholeBytesOfBits(devices))};
    if (const std::size_t table = reply.get(Status::rebuild_progress_offset)) {
        wire::MutableView(area.rebuild_progress).assign(reply.sub(table, devices).bytes());
    }
    ClearUnpublished(area.reply, reply.get(Status::dwFixedStructureLength), Status::volatile_key_flags,
                     Status::sed_flags);
    return area;
}

/// The other drive of an LU-cache pair, or kInvalidLDNumber.
std::uint16_t LuCachePartner(const Config& config)
{
    const std::uint16_t partner = config.get(Config::lu_cache_partner);
    return config.get(Config::lu_cache_paired) && partner < kMaxLogicalDrivesSupported ? partner : kInvalidLDNumber;
}

bool ReadLuCacheSense(PCDA cda, std::uint16_t number, LogicalDriveRecord& drive)
{
    if (!SupportsLuCache(cda) || !SA_RequestSenseConfigurationBuffer(cda, number)) return false;
    const std::uint16_t partner = LuCachePartner(drive.configuration);
    const std::uint16_t cache = drive.configuration.get(Config::is_lu_cache) ? number : partner;
    if (cache == kInvalidLDNumber ||
        !_SA_RequestLUCacheInfoBuffer(cda, cache, wire::lu_cache::kSense, drive.lu_cache_sense.view())) {
        return false;
    }
    if (partner != kInvalidLDNumber) {
        cda->ld_record_list[partner].lu_cache_sense = drive.lu_cache_sense;
        cda->ld_record_list[partner].valid_bits.Set(LogicalDriveItem::kLuCacheSense);
    }
    return true;
}

}  // namespace

bool CheckLogicalDriveNumber(std::uint16_t ld_number)
{
    if (ld_number >= kMaxLogicalDrivesSupported) SC_LOG_ERROR("error: Request for ld out of range");
    return ld_number < kMaxLogicalDrivesSupported;
}

bool SupportsLuCache(PCDA cda) { return (SA_ControllerSupportsLUCache(cda) & lu_cache_support::kSupported) != 0; }

bool Has64BitBlockCounts(PCDA cda) { return !SA_RequestFeaturePages(cda) || SA_ControllerSupports2TBDrives(cda); }

bool _SA_RequestLUCacheInfoBuffer(PCDA cda, std::uint16_t ld_number, std::uint16_t sub_command, wire::MutableView reply)
{
    const BmicCommand command{Bmic::kSenseCache, wire::LuCacheIndex(sub_command, ld_number), wire::kLuCacheDrive};
    return SupportsLuCache(cda) &&
           SA_ASSERT(BmicRead(cda, command, reply), "success", "SENSE CACHE CONFIG STATUS Failed: ld:%u, subcmd:%u\n",
                     ld_number, sub_command);
}

bool SA_GetSenseConfigurationBuffer(PCDA cda, std::uint16_t ld_number, Config* buffer)
{
    return buffer && BmicRead(cda, {.command = Bmic::kSenseConfiguration, .drive = ld_number}, buffer->view());
}

bool SA_GetSenseLogicalDriveStatusBuffer(PCDA cda, std::uint16_t ld_number, Status* buffer)
{
    return buffer && BmicRead(cda, {.command = Bmic::kSenseLogicalDriveStatus, .drive = ld_number}, buffer->view());
}

bool SA_RequestIdentifyLogicalDriveBuffer(PCDA cda, std::uint16_t ld_number)
{
    return Request(cda, ld_number, LogicalDriveItem::kIdentify, [&](LogicalDriveRecord& drive) {
        return BmicRead(cda, {.command = Bmic::kIdentifyLogicalDrive, .drive = ld_number},
                        drive.identify_logical_drive_buffer.view());
    });
}

bool SA_RequestSenseConfigurationBuffer(PCDA cda, std::uint16_t ld_number)
{
    return Request(cda, ld_number, LogicalDriveItem::kConfiguration, [&](LogicalDriveRecord& drive) {
        if (!SA_GetSenseConfigurationBuffer(cda, ld_number, &drive.configuration)) return false;
        DeriveFromConfiguration(cda, drive);
        return true;
    });
}

bool SA_RequestSenseOriginalConfigurationBuffer(PCDA cda, std::uint16_t ld_number)
{
    return Request(cda, ld_number, LogicalDriveItem::kOriginalConfiguration, [&](LogicalDriveRecord& drive) {
        return BmicRead(cda, {.command = Bmic::kSenseOriginalConfiguration, .drive = ld_number},
                        drive.original_configuration.view());
    });
}

bool SA_RequestSenseLogicalDriveStatusBuffer(PCDA cda, std::uint16_t ld_number)
{
    return Request(cda, ld_number, LogicalDriveItem::kStatus, [&](LogicalDriveRecord& drive) {
        const Reply reply = _SA_GetCompleteSenseLogicalDriveStatusBuffer(cda, ld_number);
        drive.status = ToStatusArea(reply.view());
        return !reply.empty();
    });
}

bool SA_RequestLUCacheStatisticsBuffer(PCDA cda, std::uint16_t ld_number)
{
    return Request(cda, ld_number, LogicalDriveItem::kLuCacheStatistics, [&](LogicalDriveRecord& drive) {
        return _SA_RequestLUCacheInfoBuffer(cda, ld_number, wire::lu_cache::kStatistics,
                                            drive.lu_cache_statistics.view());
    });
}

bool SA_RequestLUCacheSenseBuffer(PCDA cda, std::uint16_t ld_number)
{
    return Request(cda, ld_number, LogicalDriveItem::kLuCacheSense,
                   [&](LogicalDriveRecord& drive) { return ReadLuCacheSense(cda, ld_number, drive); });
}
