// How logical drives are named and laid out.
#include <numeric>

#include "handlers.h"

namespace sim {
namespace {

using Config = wire::LOGICAL_DRIVE_CONFIG;

constexpr std::uint16_t kDataMapOffset = 512;
// The spare map starts right where the data map ends, with room for every device number, so the
// two cannot overlap.
constexpr std::uint16_t kSpareMapOffset = kDataMapOffset + wire::MapBytes(wire::kDeviceNumbers);
constexpr std::uint32_t kLegacyLength = 512;
constexpr std::uint8_t kLegacyVersion = 16;
constexpr std::uint8_t kHeads = 255;
constexpr std::uint8_t kSectorsPerTrack = 32;
constexpr std::uint16_t kExtendedPairTable = 524;

// A cylinder is 255 * 32 = 8160 blocks, and a remainder is dropped: 1,000,000 blocks give 122.
// From 534,765,600 blocks on the result stays at 65535, where the cast would otherwise wrap round.
std::uint16_t Cylinders(std::uint64_t blocks)
{
    constexpr std::uint64_t kMostCylinders = 0xFFFF;
    return static_cast<std::uint16_t>(std::min(blocks / kHeads / kSectorsPerTrack, kMostCylinders));
}

wire::DRIVE_PARAMETER_TABLE Geometry(std::uint64_t blocks)
{
    using R = wire::DRIVE_PARAMETER_TABLE;
    R table;
    table.set(R::cylinders, Cylinders(blocks));
    table.set(R::landing_zone, Cylinders(blocks));
    table.set(R::heads, kHeads);
    table.set(R::sectors_per_track, kSectorsPerTrack);
    table.set(R::write_precompensation, 0xFFFF);
    table.set(R::control, 8);
    // Set last, because it covers all the other bytes, and it counts on its own byte still being
    // zero. It brings the sum of the table to a multiple of 256: if the others add up to 300, it
    // is 212, and 300 + 212 = 512.
    table.set(R::checksum, static_cast<std::uint8_t>(-std::accumulate(table.bytes.begin(), table.bytes.end(), 0)));
    return table;
}

/// The fields that say how to fill the record in. An unused number has them too.
void DescribeFormat(const Controller& controller, Config& config)
{
    // A legacy record is shorter and has offsets of 0 for both maps; a modern one has its full
    // size and says where the extended maps lie.
    const bool modern = controller.IsModern();
    config.set(Config::dwTotalStructureLength, modern ? Config::kSize : kLegacyLength);
    config.set(Config::wMaximumPhysicalDevicesSupported, controller.DeviceNumbers());
    config.set(Config::data_drives, modern ? kDataMapOffset : std::uint16_t{0});
    config.set(Config::spare_drives, modern ? kSpareMapOffset : std::uint16_t{0});
}

// Takes a plain Layout so that it can describe both the present layout of a drive and the one that
// a transformation started from.
void DescribeLayout(const Layout& layout, Config& config)
{
    config.set(Config::fault_tolerance, static_cast<wire::FaultTolerance>(layout.raid));
    // Both 0 and 1 parity groups count as a plain layout.
    config.set(Config::layout, layout.parity_groups > 1 ? wire::DriveLayout::kParityGroups : wire::DriveLayout::kPlain);
    config.set(Config::parity_groups, layout.parity_groups);
    // Members that were gone at power-on are counted here but have no number to put in the map
    // below. Three drives and one missing give a count of 4 and three bits.
    config.set(Config::data_drive_count, static_cast<std::uint16_t>(layout.Width()));
    // What does not hold data is redundant: RAID 5 on four drives has three drives' worth of data,
    // so this is 1.
    config.set(Config::redundant_drive_count, static_cast<std::uint16_t>(layout.Width() - layout.UsableDrives()));
    config.set(Config::block_size, layout.block_size);
    config.set(Config::strip_size_blocks, layout.strip_blocks);
    // Size, start and blocks per drive are each written in 32 and in 64 bits, and each pair has to
    // come from the same value.
    config.set(Config::size_blocks_32, Saturated(layout.blocks));
    config.set(Config::size_blocks_64, layout.blocks);
    config.set(Config::start_block_32, Saturated(layout.offset));
    config.set(Config::start_block_64, layout.offset);
    config.set(Config::blocks_per_drive_32, Saturated(layout.BlocksPerDrive()));
    config.set(Config::blocks_per_drive_64, layout.BlocksPerDrive());
    Config::data_drives.Write(config.view(), MapOf(layout.drives));
}

// Describes the drive as it is now, even when the layout beside it is the original one.
void DescribeSettings(const LogicalDrive& volume, Config& config)
{
    config.set(Config::signature, volume.signature);
    config.set(Config::sibling_signature, volume.sibling_signature);
    config.set(Config::auto_replace_spares, volume.auto_replace_spares);
    config.set(Config::io_bypass, volume.io_bypass);
    config.set(Config::hidden, volume.hidden);
    config.set(Config::split_mirror_backup, volume.is_backup);
    config.set(Config::is_lu_cache, volume.is_lu_cache);
    config.set(Config::has_original_configuration, volume.original.has_value());
    Config::spare_drives.Write(config.view(), MapOf(volume.spares));

    // An unpaired drive needs explicit zeros: the defaults of LuCache are a real algorithm and
    // policy, and a stored record could still hold those of an earlier pairing.
    const LuCache pairing = volume.lu_cache.value_or(LuCache{.algorithm = 0, .write_policy = 0});
    config.set(Config::lu_cache_paired, volume.lu_cache.has_value());
    config.set(Config::lu_cache_active, volume.lu_cache.has_value());
    config.set(Config::lu_cache_partner, pairing.partner);
    config.set(Config::lu_cache_algorithm, pairing.algorithm);
    config.set(Config::lu_cache_write_policy, pairing.write_policy);
}

// Builds the record in layers: the one last written, then the format, the layout and the settings,
// so that the drive's present state wins over what was stored. A number out of range is refused,
// but an unused one gets a record with only the format.
Reply Configuration(const Controller& controller, std::uint16_t number, bool original)
{
    if (number >= kLogicalDriveNumbers) return Refuse();
    const LogicalDrive* volume = Find(controller.logical_drives, number);
    Config config = volume ? ViewOf(volume->record).as<Config>() : Config{};
    DescribeFormat(controller, config);
    if (!volume) return config;

    // A stored record keeps its own version and geometry; they are made up only for a drive that
    // has none.
    if (volume->record.empty()) {
        config.set(Config::version, controller.IsModern() ? Config::kNewestVersion : kLegacyVersion);
        config.set(Config::drive_parameters, Geometry(volume->blocks));
    }
    // Without a transformation there is no original, and the present layout is given instead.
    DescribeLayout(original && volume->original ? *volume->original : *volume, config);
    DescribeSettings(*volume, config);
    return config;
}

}  // namespace

Reply SenseConfiguration(Controller& controller, const Command& command)
{
    return Configuration(controller, command.drive, false);
}

// Outside a transformation this gives the same record as SenseConfiguration;
// has_original_configuration tells whether the layout really is an earlier one.
Reply SenseOriginalConfiguration(Controller& controller, const Command& command)
{
    return Configuration(controller, command.drive, true);
}

Reply IdentifyLogicalDrive(Controller& controller, const Command& command)
{
    using R = wire::IDENTIFY_LOGICAL_DRIVE;
    if (command.drive >= kLogicalDriveNumbers) return Refuse();
    R id;
    const LogicalDrive* volume = Find(controller.logical_drives, command.drive);
    // An unused number is answered with a default record; only one out of range is refused.
    if (!volume) return id;

    id.set(R::cylinders, Cylinders(volume->blocks));
    id.set(R::heads, kHeads);
    id.set(R::sectors_per_track, kSectorsPerTrack);
    id.set(R::sVolumeLabel, BytesOf(volume->label));
    id.set(R::bPage83Identifier, volume->id);
    return id;
}

Reply SenseMirrorPairs(Controller& controller, const Command& command)
{
    using R = wire::MIRROR_DRIVE_PAIR_INFO;
    constexpr std::uint16_t kNoEntry = 0xFFFF;
    const LogicalDrive* volume = Find(controller.logical_drives, command.drive);
    // Unlike the identify request, this one refuses an unused number too.
    if (!volume) return Refuse();

    const std::uint16_t offset = controller.IsModern() ? kExtendedPairTable : std::uint16_t{0};
    R reply;
    reply.set(R::extended_table_offset, offset);
    reply.set(R::wMaximumPhysicalDevicesSupported, controller.DeviceNumbers());
    reply.set(R::dwTotalStructureLength, R::kSize);

    // The table's field is addressed from the start of this view, so the same code fills the
    // extended table at 524 and the legacy one at 0.
    const auto table = reply.view().sub(offset);
    // All entries are filled first, so that devices outside the logical drive read as having none.
    for (std::size_t device = 0; device < controller.DeviceNumbers(); ++device) table.set(R::table, device, kNoEntry);
    const Numbers& drives = volume->drives;
    for (std::size_t position = 0; position < drives.size(); ++position) {
        // Mirror partners lie Groups() positions apart, and the remainder leads back to the start.
        // With drives 4, 5, 6, 7 in two groups, 4 pairs with 6 and 5 with 7; for 6, (2 + 2) % 4 =
        // 0 gives 4 again.
        const std::uint16_t partner = drives[(position + volume->Groups()) % drives.size()];
        const auto group = static_cast<std::uint16_t>(volume->GroupOf(position));
        // The table is indexed by device number, not by position. Only RAID 1 names a partner; the
        // other levels, triple mirrors among them, give the number of the drive's group.
        table.set(R::table, drives[position], volume->raid == Raid::k1 ? partner : group);
    }
    return reply;
}

}  // namespace sim
