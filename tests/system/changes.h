// Every operation and setting that changes a controller.
#pragma once

#include "two_controllers.h"

namespace support::changes {

using namespace PI;
using Rig = TwoControllersTest;
using sim::Numbers;

// One row of the table that both parameterized tests walk through. A row is filled by position, so
// the order of the fields is part of its meaning. The accepting test loads the preparation, sends
// the request, runs a pass, calls expect and only then collects the events. The refusing test uses
// the preparation, the request and the refused code alone.
struct Change {
    // Becomes the last part of the test's name, so it has to be unique in the table and made of
    // letters, digits and underscores.
    const char* name;
    Rig::Preparation prepare;
    // The refusing test calls it twice on one rig, first refused and then accepted. It therefore
    // looks its object up in the rig on every call and keeps no state of its own.
    std::function<_ERROR_CODE(Rig&)> request;
    _ERROR_CODE refused;  ///< The result when the controller takes no write.
    // Whether a rescan is still turned down with ERR_ADAPTER_BUSY between the accepted request and
    // the next pass. After the pass nothing may be busy, whichever value stands here.
    bool stays_busy;
    std::function<void(Rig&)> expect;      ///< Of the controller and the topology, after a pass.
    std::vector<std::string> events = {};  ///< What the host is told, after the adapter's name.
};

// GoogleTest finds this through the namespace of Change. PrintToStringParamName builds the test
// names from it, so it may print nothing but the name.
inline void PrintTo(const Change& change, std::ostream* out) { *out << change.name; }

/// A rescan reads a setting from the controller, so the topology speaks for both.
inline Change AdapterSetting(const char* name, const CProperty& property, Rig::Preparation prepare = {})
{
    // The lambdas capture by value because the property is a temporary of the caller and is gone
    // long before a test runs them. No events are given, and as the comparison is exact, a setting
    // that caused one would fail.
    return {name,
            std::move(prepare),
            [=](Rig& t) { return t.Set(t.Adapter(), property); },
            ERR_COMMAND_ERROR,
            false,
            [=](Rig& t) {
                const CObject adapter = t.Adapter();
                // Both values are compared whatever the type of the setting. For RebuildPriority
                // the choice decides, for SurfaceScanCount the number 4 does, and the other
                // comparison covers a holder that the property leaves unused.
                EXPECT_EQ(ChoiceOf(adapter, property.m_ID), property.m_ValueData.m_Choice.m_Value);
                EXPECT_EQ(NumberOf(adapter, property.m_ID), property.m_ValueData.m_Long.m_Value);
            }};
}

// A preparation that sets the current mode of each connector directly. The ControllerMode row
// differs in this: there the mode is requested through the adapter and shows only after a reboot.
inline void InMixedMode(sim::Controller& controller)
{
    for (sim::Connector& connector : controller.connectors) connector.mode = sim::Mode::kMixed;
}

// Shared by deleting all logical drives and by clearing the configuration, which have to end in
// the same state.
inline void ExpectNoVolumes(Rig& t)
{
    EXPECT_TRUE(t.target.LogicalDrives().empty());
    EXPECT_EQ(t.VolumeCount(), 0U);
}

// Reads both arrays because one of its rows starts with drive 5 as a spare of each. A spare
// removed from just one of them would fail here.
inline void ExpectSpareReleased(Rig& t)
{
    EXPECT_EQ(t.Stored(0).spares, Numbers{});
    EXPECT_EQ(t.Stored(1).spares, Numbers{});
    EXPECT_EQ(ChoiceOf(t.Drive(5), PROP_STATUS), VAL_AVAILABLE);
}

// Array 1 starts on drives 2, 3 and 4. Both healing rows lose drive 3, so taking 7 in its place
// gives 2, 4 and 7, and a further drive in the set would fail.
inline void ExpectHealedOnto7(Rig& t)
{
    EXPECT_EQ(t.Stored(1).drives, (Numbers{2, 4, 7}));
    EXPECT_EQ(NumberOf(t.Drive(7), PROP_ARRAY_NUMBER), 1U);
}

/// A byte for each drive type, whose lowest two bits are the policy for the drives of logical drives: 1 enables.
constexpr auto kWriteCachePolicies = wire::CONTROLLER_PARAMETERS::drive_write_cache_policies;

/// Before, its additional status is MASKED_WITH_INVALID_CCM.
inline void ExpectMetadataCleared(Rig& t)
{
    EXPECT_FALSE(t.target.State().devices.at(9).invalid_metadata);
    // The property has to be absent, not just hold another value.
    EXPECT_EQ(FindProperty(t.Drive(9).m_Properties, PROP_ADDITIONAL_STATUS), nullptr);
}

// One text for each logical drive, in ascending order. The order counts, since the events are
// compared element by element.
inline const std::vector<std::string> kBothDeleted = {"State change on logical drive 0 to NOT_CONFIGURED",
                                                      "State change on logical drive 1 to NOT_CONFIGURED"};
inline const std::vector<std::string> kReadyForRebuild = {"State change on logical drive 1 to READY_FOR_REBUILD"};

// The rows build on the rig's starting state: array 1 on drives 2, 3 and 4 with drive 5 as its
// spare, and drives 6 to 9 free. A preparation changes that state for its own row only. A row
// added here runs in both tests without further code.
inline std::vector<Change> Changes()
{
    return {
        AdapterSetting("RebuildPriority", Choice(PROP_REBUILD_PRIORITY, VAL_LOW)),
        AdapterSetting("ExpandPriority", Choice(PROP_EXPAND_PRIORITY, VAL_HIGH)),
        AdapterSetting("SurfaceScanPriority", Choice(PROP_SURFACE_ANALYSIS_PRIORITY, VAL_DISABLED)),
        AdapterSetting("SurfaceScanCount", Property(PROP_PARALLEL_SURFACE_SCAN_CURR_COUNT, std::uint64_t{4})),
        AdapterSetting("SpareActivation", Choice(PROP_SPARE_ACTIVATION_MODE, VAL_PREDICTIVE)),
        AdapterSetting("WriteCacheOfConfiguredDrives", Choice(PROP_DRIVE_WRITE_CACHE_CONFIGURED, VAL_ENABLED)),
        AdapterSetting("WriteCacheOfUnconfiguredDrives", Choice(PROP_DRIVE_WRITE_CACHE_UNCONFIGURED, VAL_ENABLED)),
        AdapterSetting("WriteCacheOfHbaDrives", Choice(PROP_DRIVE_WRITE_CACHE_HBA, VAL_ENABLED), InMixedMode),
        {"ControllerMode",
         {},
         [](Rig& t) { return t.Set(t.Adapter(), Choice(PROP_CONTROLLER_MODE, VAL_MIXED)); },
         ERR_GENERAL,
         false,
         [](Rig& t) {
             // The pass has been run by now and the mode is still the old one, because the new one
             // waits for a reboot. The event of this row arises from the reboot below, and is seen
             // because the test collects events after expect returns.
             EXPECT_EQ(ChoiceOf(t.Adapter(), PROP_CONTROLLER_MODE), VAL_RAID);
             t.target.Do(sim::Reboot);
             // The rescan and the pass have to follow the reboot, or the topology would still show
             // the mode from before it.
             EXPECT_EQ(t.Run(t.Adapter(), OP_SCAN_CONFIGURATION), ERR_SUCCESS);
             t.host.Pass();
             EXPECT_EQ(ChoiceOf(t.Adapter(), PROP_CONTROLLER_MODE), VAL_MIXED);
         },
         {"Connector modes were changed"}},
        {"Create",
         {},
         [](Rig& t) {
             // Numbers 0 and 1 are taken, so the new logical drive becomes number 2, which the
             // checks below look up.
             return t.Run(t.Adapter(), t.Creation(VAL_RAID5, {6, 7, 8}));
         },
         ERR_COMMAND_ERROR,
         true,
         [](Rig& t) {
             EXPECT_EQ(t.Stored(2).drives, (Numbers{6, 7, 8}));
             // In blocks of 512 bytes, so 512 blocks make a strip of 256 KiB.
             EXPECT_EQ(t.Stored(2).strip_blocks, 512);
             EXPECT_EQ(ChoiceOf(t.Volume(2), PROP_RAID_LEVEL), VAL_RAID5);
             EXPECT_EQ(TextOf(t.Volume(2), PROP_NAME), "LogicalDrive_2");
             // RAID 5 on three drives holds the data of two: 2 x 572,293 = 1,144,586, and a
             // difference of up to 5 passes.
             EXPECT_NEAR(static_cast<double>(NumberOf(t.Volume(2), PROP_LOGICAL_SIZE)), 2 * 572'293, 5);
         },
         {"State change on logical drive 2 to OK"}},
        {"DeleteAll",
         {},
         [](Rig& t) { return t.Run(t.Adapter(), OP_DELETE_ALL_LOGICAL_DRIVES); },
         ERR_GENERAL,
         true,
         ExpectNoVolumes,
         kBothDeleted},
        {"ClearConfiguration",
         {},
         [](Rig& t) { return t.Run(t.Adapter(), OP_CLEAR_CONFIGURATION); },
         ERR_GENERAL,
         false,
         ExpectNoVolumes,
         kBothDeleted},
        {"ClearConfigurationWithoutLogicalDrives",
         [](sim::Controller& c) {
             // With no logical drive to delete, the write cache policies are what is left to
             // reset. The accepting test demands at least one write, so this row shows that the
             // request is not skipped for want of volumes.
             c.logical_drives.clear();
             // Types 0 to 5 all start at 1, enabled, so the 0 and VAL_DEFAULT expected later mark
             // a real change.
             for (std::size_t type = 0; type < 6; ++type) c.settings.parameters.set(kWriteCachePolicies, type, 1);
         },
         [](Rig& t) { return t.Run(t.Adapter(), OP_CLEAR_CONFIGURATION); }, ERR_GENERAL, false,
         [](Rig& t) {
             EXPECT_EQ(t.target.State().settings.parameters.get(kWriteCachePolicies, 0), 0);
             EXPECT_EQ(ChoiceOf(t.Adapter(), PROP_DRIVE_WRITE_CACHE_CONFIGURED), VAL_DEFAULT);
         }},
        {"SpareType",
         {},
         [](Rig& t) { return t.Set(t.Array(1), Choice(PROP_ARRAY_SPARE_TYPE, VAL_AUTOREPLACE)); },
         ERR_GENERAL,
         false,
         [](Rig& t) {
             EXPECT_TRUE(t.Stored(1).auto_replace_spares);
             EXPECT_EQ(ChoiceOf(t.Array(1), PROP_ARRAY_SPARE_TYPE), VAL_AUTOREPLACE);
         },
         {"State change on logical drive 1 to OK"}},
        {"AddDisks",
         {},
         [](Rig& t) {
             // Drive 7 is left out in between, so the result shows that the given numbers were
             // used and not simply the next free ones.
             return t.Run(t.Array(1), WithDrives(OP_ADD_DISK, {6, 8}));
         },
         ERR_GENERAL,
         false,
         [](Rig& t) {
             EXPECT_EQ(t.Stored(1).drives, (Numbers{2, 3, 4, 6, 8}));
             EXPECT_EQ(NumberOf(t.Array(1), PROP_DISKS_IN_ARRAY), 5U);
             // The transformation outlasts the pass. The adapter is free again, yet this array and
             // its volume turn down another change until it is done.
             EXPECT_EQ(t.Check(t.Array(1), OP_ADD_DISK), ERR_LOGICALDRIVE_BUSY);
             EXPECT_EQ(t.Check(t.Volume(1), OP_MIGRATE_LOGICAL_DRIVE), ERR_LOGICALDRIVE_BUSY);
         },
         {"State change on logical drive 1 to TRANSFORMING"}},
        {"RemoveDisk",
         [](sim::Controller& c) {
             // RAID 5 needs three drives, so a fourth is required before one can be removed: 6, 7,
             // 8 and 9 without 7 leaves 6, 8 and 9. The size is given because the data has to fit
             // on the drives that remain.
             sim::AddLogicalDrive(c, sim::Raid::k5, {6, 7, 8, 9}, kVolumeBlocks);
         },
         [](Rig& t) { return t.Run(t.Array(2), WithDrives(OP_REMOVE_DISK, {7})); },
         ERR_GENERAL,
         false,
         [](Rig& t) {
             EXPECT_EQ(t.Stored(2).drives, (Numbers{6, 8, 9}));
             EXPECT_EQ(NumberOf(t.Array(2), PROP_DISKS_IN_ARRAY), 3U);
         },
         {"State change on logical drive 2 to TRANSFORMING"}},
        {"HealTakesOnlyTheDrivesItNeeds", [](sim::Controller& c) { sim::FailDrive(c, 3); },
         [](Rig& t) {
             // One member has failed, so one of the two offered drives is enough: 7 is taken and 8
             // stays out of the array.
             return t.Run(t.Array(1), WithDrives(OP_HEAL_ARRAY, {7, 8}));
         },
         ERR_GENERAL, true, ExpectHealedOnto7, kReadyForRebuild},
        {"HealDoesNotCountAFailedSpare",
         [](sim::Controller& c) {
             // The spare fails before the member is pulled, so no working spare is there when
             // drive 3 goes. Drive 7 alone must then be enough for the heal.
             sim::FailDrive(c, 5);
             sim::PullDrive(c, 3);
         },
         [](Rig& t) { return t.Run(t.Array(1), WithDrives(OP_HEAL_ARRAY, {7})); }, ERR_GENERAL, true, ExpectHealedOnto7,
         kReadyForRebuild},
        {"Rename",
         {},
         [](Rig& t) { return t.Set(t.Volume(1), Property(PROP_NAME, "Archive")); },
         ERR_COMMAND_ERROR,
         false,
         [](Rig& t) {
             EXPECT_EQ(t.Stored(1).label, "Archive");
             EXPECT_EQ(TextOf(t.Volume(1), PROP_NAME), "Archive");
         },
         {"State change on logical drive 1 to OK"}},
        {"Delete",
         {},
         [](Rig& t) { return t.Run(t.Volume(0), OP_DELETE); },
         ERR_GENERAL,
         true,
         [](Rig& t) {
             // The remaining logical drive keeps its number 1 and does not move up to 0.
             EXPECT_THAT(t.target.LogicalDrives(), testing::ElementsAre(testing::Key(1)));
             EXPECT_EQ(t.VolumeCount(), 1U);
             EXPECT_EQ(ChoiceOf(t.Drive(0), PROP_STATUS), VAL_AVAILABLE);
         },
         {"State change on logical drive 0 to NOT_CONFIGURED"}},
        {"Migrate",
         {},
         [](Rig& t) { return t.Run(t.Volume(0), Migration(VAL_RAID0, VAL_64K)); },
         ERR_GENERAL,
         true,
         [](Rig& t) {
             EXPECT_EQ(t.Stored(0).raid, sim::Raid::k0);
             // A strip of 64 KiB is 128 blocks of 512 bytes. The migration changes level and strip
             // but leaves the number of blocks alone.
             EXPECT_EQ(t.Stored(0).strip_blocks, 128);
             EXPECT_EQ(t.Stored(0).blocks, kVolumeBlocks);
             EXPECT_EQ(ChoiceOf(t.Volume(0), PROP_RAID_LEVEL), VAL_RAID0);
             EXPECT_EQ(ChoiceOf(t.Volume(0), PROP_ACTIVITY), VAL_MIGRATING);
         },
         {"State change on logical drive 0 to TRANSFORMING"}},
        {"ExpandCapacity",
         {},
         [](Rig& t) { return t.Run(t.Volume(0), OP_START_OCE); },
         ERR_GENERAL,
         false,
         [](Rig& t) {
             // The request names no size. The 572,293 MiB expected below are 1,172,056,064 blocks
             // of 512 bytes, just above this bound.
             EXPECT_GT(t.Stored(0).blocks, 1'172'000'000U);
             EXPECT_NEAR(static_cast<double>(NumberOf(t.Volume(0), PROP_LOGICAL_SIZE)), 572'293, 5);
         },
         {"State change on logical drive 0 to TRANSFORMING"}},
        {"CreateSpare",
         {},
         [](Rig& t) { return t.Run(t.Drive(6), CreateSpare(0, VAL_AUTOREPLACE)); },
         ERR_GENERAL,
         false,
         [](Rig& t) {
             EXPECT_EQ(t.Stored(0).spares, Numbers{6});
             EXPECT_EQ(ChoiceOf(t.Drive(6), PROP_STATUS), VAL_AUTO_REPLACE_HOTSPARE);
         },
         {"State change on logical drive 0 to OK"}},
        {"DeleteSpare",
         {},
         [](Rig& t) { return t.Run(t.Drive(5), DeleteSpare(1)); },
         ERR_GENERAL,
         false,
         ExpectSpareReleased,
         {"State change on logical drive 1 to OK"}},
        {"DeleteSpareOfEveryArray",
         [](sim::Controller& c) { c.logical_drives[0].spares = {5}; },
         [](Rig& t) { return t.Run(t.Drive(5), OP_DELETE_ARRAY_HOTSPARE); },
         ERR_GENERAL,
         false,
         ExpectSpareReleased,
         {"State change on logical drive 0 to OK", "State change on logical drive 1 to OK"}},
        {"ForceOffline",
         {},
         [](Rig& t) { return t.Run(t.Drive(3), OP_FORCE_OFFLINE); },
         ERR_GENERAL,
         false,
         [](Rig& t) {
             // Marked as disabled, since a command and not a fault took the drive out. Bays count
             // from 1, so drive 3 appears as Bay=4 in the event.
             EXPECT_EQ(t.target.State().devices.at(3).failure, sim::Failure::kDisabled);
             EXPECT_EQ(ChoiceOf(t.Volume(1), PROP_STATUS), VAL_DEGRADED);
         },
         {"Disk went offline, Port=CN0 Box=1 Bay=4", "State change on logical drive 1 to DEGRADED"}},
        {"ClearMetadata", [](sim::Controller& c) { c.devices[9].invalid_metadata = true; },
         [](Rig& t) { return t.Run(t.Drive(9), OP_CLEAR_PHYSICAL_DRIVE_CCM); }, ERR_GENERAL, false,
         ExpectMetadataCleared},
        {"Locate",
         {},
         [](Rig& t) { return t.Run(t.Drive(2), OP_LOCATE_DEVICE); },
         ERR_GENERAL,
         false,
         [](Rig& t) {
             EXPECT_EQ(t.target.State().led_duration, 36'000U);
             EXPECT_EQ(ChoiceOf(t.Drive(2), PROP_LOCATE_ACTIVE), VAL_YES);
             // A drive whose LED is already lit cannot be located again, and the check says so
             // before anything is sent.
             EXPECT_EQ(t.Check(t.Drive(2), OP_LOCATE_DEVICE), ERR_GENERAL);
         }},
        {"StopLocateLeavesTheOthersLit",
         [](sim::Controller& c) {
             // The duration belongs to the controller and not to a drive, so stopping drive 2 has
             // to leave it running for drive 7.
             c.devices[2].led_lit = c.devices[7].led_lit = true;
             c.led_duration = 600;
         },
         [](Rig& t) { return t.Run(t.Drive(2), OP_STOP_LOCATE_DEVICE); }, ERR_GENERAL, false,
         [](Rig& t) {
             EXPECT_EQ(ChoiceOf(t.Drive(2), PROP_LOCATE_ACTIVE), VAL_NO);
             EXPECT_EQ(ChoiceOf(t.Drive(7), PROP_LOCATE_ACTIVE), VAL_YES);
         }},
    };
}

}  // namespace support::changes
