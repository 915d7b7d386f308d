/*
 * Turns a staged logical drive into the fields of the controller's configuration record, and tells
 * whether two records mean the same. A record is read from the controller, changed in place by the
 * functions here, and left to the caller to send. StoreStagedLayout is the broadest: data drives
 * come first, then RAID level, geometry and I/O bypass, as the RAID level needs the drive count
 * stored before it. Spares are stored by a separate call. Disks go into a short map or an extended
 * one, depending on the controller. After a false result the record may be partly changed and must
 * not be sent.
 */
#include "storc_config_controller/configuration_record.h"

#include <numeric>

#include "storagecore/array.h"
#include "storagecore/features.h"
#include "storagecore/sizing.h"
#include "storagecore/update_buffers.h"
#include "storc_common/raid_table.h"
#include "storc_config_controller/editable.h"
#include "storc_features/capability.h"
#include "syscore/debug.h"

using Config = wire::LOGICAL_DRIVE_CONFIG;
using Drives = std::span<const std::uint16_t>;
using Usage = SA_PHYSICAL_DRIVE_USAGE;

namespace {

// The short maps hold one bit per drive, so the highest drive number that fits is this count less
// one.
constexpr std::size_t kShortMapBits = 8 * wire::kShortMapBytes;

/// One of the record's two extended maps, where the controller says it lies.
struct ExtendedMap {
    // The view is cut first to the length that the record states, then to the map. A map that runs
    // past that length ends up with fewer bytes than its drives need, which is how Clear() notices
    // it.
    ExtendedMap(Config& record, std::uint16_t position)
        : offset(position),
          bits(record.get(Config::wMaximumPhysicalDevicesSupported)),
          bytes(record.view().sub(0, record.get(Config::dwTotalStructureLength)).sub(offset, wire::MapBytes(bits)))
    {
    }

    // The record says that it has no such map by an offset of 0 or by support for 0 drives.
    bool Exists() const { return offset != 0 && bits != 0; }

    /// False for a map that is not wholly inside what a write sends.
    bool Clear(std::uint16_t ld_number) const
    {
        // A map that is not there has nothing to clear, which counts as success. StoreDataDrives
        // and StoreSpareDrives therefore test Exists() themselves when they have drives to store.
        if (!Exists()) return true;
        if (bytes.size() < wire::MapBytes(bits)) {
            SC_LOG_ERROR("Extended assignment map (off:%u) for ld %u supporting %u drives lies outside the record\n",
                         offset, ld_number, bits);
            return false;
        }
        // Exactly the supported drives are cleared. With 12 of them, bits 0 to 11 go to zero and
        // the rest of the last byte keeps its value.
        for (std::size_t bit = 0; bit < bits; ++bit) bytes.set_bit(bit, false);
        return true;
    }

    // The order of these members matters: they are initialised in the order of declaration, and
    // `bytes` is computed from `offset` and `bits`.
    std::uint16_t offset;
    std::uint16_t bits;
    wire::MutableView bytes;
};

/// Sets the bit of each drive, provided that all of them pass `fits`.
template <class Predicate>
bool SetBits(wire::MutableView map, Drives drives, const Predicate& fits)
{
    // All numbers are checked before the first bit is set, so one bad number leaves the map
    // without a partial set of drives. An empty list passes and sets nothing.
    if (!std::ranges::all_of(drives, fits)) return false;
    for (const std::uint16_t drive : drives) map.set_bit(drive);
    return true;
}

// Counts over the whole controller rather than one array, and from the staged usage, so the total
// includes data disks that are assigned but not yet committed. Spares are not counted.
std::uint16_t CountStagedDataDrives(PCDA cda)
{
    return Enumerate(SA_EnumerateEditablePhysicalDrives, cda).CountIf([cda](std::uint16_t number) {
        const Usage usage = cda->editable_configuration->editable_physical_drives[number].usage;
        return usage == Usage::kData || usage == Usage::kLuCacheData;
    });
}

const EDITABLE_ARRAY* ArrayOf(PCDA cda, const EDITABLE_LOGICAL_DRIVE& drive)
{
    const EDITABLE_ARRAY* array = FindEditableArray(cda, drive.editable_array_number);
    SA_ASSERT(array, "editable_array != NULL", "Failed to get array of ld %u", drive.ld_number);
    return array;
}

void StoreRaidLevel(const EDITABLE_LOGICAL_DRIVE& drive, std::uint16_t data_drives, Config& record)
{
    // The record has 16 bits for the strip size, so the staged value must fit them.
    record.set(Config::strip_size_blocks, static_cast<std::uint16_t>(drive.strip_size_blocks));
    const RaidRule* rule = FindRaidRule(drive.RAID_level);
    // A level without a rule leaves the fault tolerance, layout and redundancy fields as they were
    // read.
    if (!rule) return;

    // The controller works the count out by itself at the levels that tolerate one failure at most.
    const bool states_redundancy = rule->has_groups || rule->fault_tolerance == wire::FaultTolerance::kDoubleParity ||
                                   rule->fault_tolerance == wire::FaultTolerance::kTripleMirror;
    // The drives that hold no user data: with 8 data drives of which 6 are usable this is 2. It is
    // stored for levels with parity groups, double parity or triple mirroring, and replaced by 0
    // for the others.
    const int redundant =
        data_drives - __SA_GetUsableDriveCount(data_drives, drive.RAID_level, drive.num_parity_groups);
    record.set(Config::fault_tolerance, rule->fault_tolerance);
    record.set(Config::layout, rule->has_groups ? wire::DriveLayout::kParityGroups : wire::DriveLayout::kPlain);
    record.set(Config::parity_groups, rule->has_groups ? drive.num_parity_groups : std::uint8_t{0});
    record.set(Config::redundant_drive_count, static_cast<std::uint16_t>(states_redundancy ? redundant : 0));
}

void StoreDriveParameters(const EDITABLE_LOGICAL_DRIVE& drive, Config& record)
{
    using Table = wire::DRIVE_PARAMETER_TABLE;
    constexpr std::uint64_t kCylinderBlocks = std::uint64_t{kHeadsPerCylinder} * kDefaultSectorsPerTrack;
    constexpr std::uint16_t kNoPrecompensation = 0xFFFF;
    constexpr std::uint8_t kMoreThanEightHeads = 0x08;
    // The division drops an incomplete last cylinder. The cap is applied in 64 bits, before the
    // cast, so that a large drive gets kMaxCylinders and not a wrapped number.
    const auto cylinders =
        static_cast<std::uint16_t>(std::min<std::uint64_t>(drive.drive_size_blocks / kCylinderBlocks, kMaxCylinders));

    // The table is a copy; nothing changes in the record until it is stored again at the end.
    Table table = record.get(Config::drive_parameters);
    table.set(Table::cylinders, cylinders);
    table.set(Table::heads, kHeadsPerCylinder);
    table.set(Table::write_precompensation, kNoPrecompensation);
    table.set(Table::control, kMoreThanEightHeads);
    table.set(Table::landing_zone, cylinders);
    table.set(Table::sectors_per_track, drive.sectors_per_track);
    // Must come after the other fields, as it covers all bytes ahead of the checksum. The checksum
    // brings their sum to a multiple of 256: for a sum of 300 it is 212, and 300 + 212 = 512.
    const int sum = std::accumulate(table.data(), table.data() + Table::checksum.offset, 0);
    table.set(Table::checksum, static_cast<std::uint8_t>(-sum));
    record.set(Config::drive_parameters, table);
}

// Takes the record by value, so the caller's record is untouched. The big spare map is blanked
// only if spare_drives is not 0, that is, when the record points to an extended map that is used
// in its place.
Config WithoutOverruledSpareMaps(Config record)
{
    record.set(Config::spare_map_32, 0);
    if (record.get(Config::spare_drives) != 0) record.set(Config::pbBigSpareAssignmentMap, {});
    return record;
}

}  // namespace

OwnedConfiguration ReadConfigurationForUpdate(PCDA cda, std::uint16_t ld_number)
{
    return OwnedConfiguration(SA_GetLogicalDriveConfigurationBufferForUpdate(cda, ld_number));
}

bool StoreDataDrives(PCDA cda, std::uint16_t ld_number, Drives drives, Config& record)
{
    // Which map applies depends on the controller's capabilities, so without them the record is
    // refused before it is changed.
    if (!CapabilitiesAreKnown(cda)) return false;
    // Both short maps are emptied even when the extended one is used, so that no disks from the
    // record as it was read remain in them.
    record.set(Config::drive_map_32, 0);
    record.set(Config::pbBigDriveAssignmentMap, {});
    if (!_SA_ControllerSupportsExtendedDriveMap(cda)) {
        // This field is the offset of the extended map, and 0 states that there is none.
        record.set(Config::data_drives, 0);
        return SetBits(record.view(Config::pbBigDriveAssignmentMap), drives, [&](std::uint16_t drive) {
            return SA_ASSERT_IN("StoreDataDrives", drive < kShortMapBits,
                                "data_drive_number < 8 * sizeof(ld_buffer->pbBigDriveAssignmentMap)",
                                "Invalid pd number %u for big data assignment map for ld %u", drive, ld_number);
        });
    }

    // The offset is the one that the controller put into the record, so the record has to be one
    // that was read from it.
    const ExtendedMap map(record, record.get(Config::data_drives));
    if (!map.Exists() && !drives.empty()) {
        SC_LOG_ERROR("Ctrl missing extended data assignment map (off:%u) for ld %u supporting %u drives\n", map.offset,
                     ld_number, map.bits);
        return false;
    }
    // Old bits are cleared before new ones are set; otherwise disks that have left the array would
    // stay in it. If clearing fails, no bit is set. With support for 256 drives, number 255 is
    // accepted and 256 refused.
    return map.Clear(ld_number) && SetBits(map.bytes, drives, [&](std::uint16_t drive) {
               return SA_ASSERT_IN("StoreDataDrives", drive < map.bits,
                                   "data_drive_number < ld_buffer->wMaximumPhysicalDevicesSupported",
                                   "Invalid pd number %u for extended data assignment map for ld %u", drive, ld_number);
           });
}

// Works as StoreDataDrives does, on the spare maps. An empty list is a valid request: it clears
// the maps and so takes the spares away.
bool StoreSpareDrives(PCDA cda, std::uint16_t ld_number, Drives drives, Config& record)
{
    if (!CapabilitiesAreKnown(cda)) return false;
    record.set(Config::spare_map_32, 0);
    record.set(Config::pbBigSpareAssignmentMap, {});
    if (!_SA_ControllerSupportsExtendedDriveMap(cda)) {
        record.set(Config::spare_drives, 0);
        return SetBits(record.view(Config::pbBigSpareAssignmentMap), drives, [&](std::uint16_t drive) {
            return SA_ASSERT_IN("StoreSpareDrives", drive < kShortMapBits,
                                "spare_drive_number < 8 * sizeof(ld_buffer->pbBigSpareAssignmentMap)",
                                "Invalid pd number for big spare assignment map for ld %u", ld_number);
        });
    }

    const ExtendedMap map(record, record.get(Config::spare_drives));
    if (!map.Exists() && !drives.empty()) {
        SC_LOG_ERROR("Ctrl missing extended spare assignment map (off:%u) for ld %u supporting %u drives\n", map.offset,
                     ld_number, map.bits);
        return false;
    }
    return map.Clear(ld_number) && SetBits(map.bytes, drives, [&](std::uint16_t drive) {
               return SA_ASSERT_IN("StoreSpareDrives", drive < map.bits,
                                   "spare_drive_number < ld_buffer->wMaximumPhysicalDevicesSupported",
                                   "Invalid pd number %u for extended spare assignment map for ld %u", drive,
                                   ld_number);
           });
}

void StoreStartBlock(std::uint64_t block, Config& record)
{
    // A block too large for 32 bits is stored here as the marker that sends the reader to the
    // 64-bit field. A smaller one appears in both fields with the same value.
    record.set(Config::start_block_32,
               static_cast<std::uint32_t>(std::min<std::uint64_t>(block, wire::kSee64BitField)));
    record.set(Config::start_block_64, block);
}

void StoreIoBypass(PCDA cda, bool on, Config& record)
{
    record.set(Config::io_bypass, on);
    // On a controller without advanced writes this field keeps the value that was read.
    if (SA_ControllerSupportsIOAccelAdvancedWrites(cda)) record.set(Config::io_bypass_advanced_writes, on);
}

void StoreToolVersion(Config& record)
{
    constexpr std::uint8_t kToolId = 9;
    record.set(Config::tool_version_major, 0);
    record.set(Config::tool_version_minor, 0);
    record.set(Config::tool_id, kToolId);
}

syscore::Owned<wire::LABEL_LOGICAL_DRIVE> NewLabelRequest(PCDA cda, std::string_view label)
{
    using Request = wire::LABEL_LOGICAL_DRIVE;
    // The result is empty when no buffer could be had, and the caller has to test for that, as
    // SendLabel does.
    syscore::Owned<Request> request(SA_GetLabelLogicalDriveBufferForUpdate(cda));
    if (request) {
        request->set(Request::marker, Request::kMarker);
        request->set(Request::label, label);
    }
    return request;
}

bool __SA_ManageEditableLogicalDriveDataDrives(PCDA cda, const EDITABLE_LOGICAL_DRIVE& drive, Config& record)
{
    const EDITABLE_ARRAY* array = ArrayOf(cda, drive);
    // A record without data drives would delete the logical drive.
    if (!array || array->data_drive_count == 0) return false;
    record.set(Config::drive_order_offset, 0);
    // The first count is for this array, the next for the controller: an array of 4 disks among 10
    // staged data disks gives 4 and 10.
    record.set(Config::data_drive_count, array->data_drive_count);
    record.set(Config::controller_data_drive_count, CountStagedDataDrives(cda));
    return StoreDataDrives(cda, drive.ld_number, array->DataDrives(), record);
}

bool __SA_ManageEditableLogicalDriveSpareDrives(PCDA cda, const EDITABLE_LOGICAL_DRIVE& drive, Config& record)
{
    const EDITABLE_ARRAY* array = ArrayOf(cda, drive);
    if (!array) return false;
    // RAID 0 has no redundancy to rebuild from once a disk has failed, so spares that are
    // activated on failure are of no use to it. The maps are emptied and the array's spares
    // ignored, which is a success and not an error.
    if (drive.RAID_level == SA_RAID_LEVEL::kRaid0 &&
        cda->editable_configuration->controller_spare_activation_mode == SA_SPARE_ACTIVATION_MODE::kOnFailure) {
        record.set(Config::pbBigSpareAssignmentMap, {});
        return ExtendedMap(record, record.get(Config::spare_drives)).Clear(drive.ld_number);
    }

    const Drives spares = array->SpareDrives();
    if (!spares.empty()) {
        // The last spare speaks for them all when the auto-replace setting is chosen. Without
        // spares the setting stays as it was read.
        const EDITABLE_PHYSICAL_DRIVE* last = FindEditablePhysicalDrive(cda, spares.back());
        record.set(Config::auto_replace_spares, last && last->usage == Usage::kAutoReplaceSpare);
    }
    return StoreSpareDrives(cda, drive.ld_number, spares, record);
}

void _SA_SetEditableLogicalDriveGeometry(const EDITABLE_LOGICAL_DRIVE& drive, Config& record)
{
    StoreStartBlock(drive.physical_drive_offset_block, record);
    record.set(Config::size_blocks_64, drive.drive_size_blocks);
    record.set(Config::block_size, drive.block_size_bytes);
    StoreDriveParameters(drive, record);
}

bool StoreStagedLayout(PCDA cda, const EDITABLE_LOGICAL_DRIVE& drive, Config& record)
{
    // Has to come first: it stores the data_drive_count that StoreRaidLevel is given below, and it
    // refuses an array without data drives before the other fields are touched.
    if (!__SA_ManageEditableLogicalDriveDataDrives(cda, drive, record)) return false;
    record.set(Config::drive_order_valid, 0);
    StoreRaidLevel(drive, record.get(Config::data_drive_count), record);
    _SA_SetEditableLogicalDriveGeometry(drive, record);
    StoreIoBypass(cda, drive.logical_drive_accelerator == SA_ACCELERATOR::kIoBypass, record);
    return true;
}

// Records that differ only in spare maps which do not count are the same: spare_map_32 is left out
// in both, and the big spare map in a record that has an extended one. A difference elsewhere
// makes them unequal.
bool SameConfiguration(const Config& one, const Config& other)
{
    return WithoutOverruledSpareMaps(one) == WithoutOverruledSpareMaps(other);
}
