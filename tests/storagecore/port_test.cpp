/*
 * Checks what is reported about a controller's connectors and about the paths and phys that join
 * devices to them. Connector facts are put together from parameter and feature replies, path facts
 * from a device's identify reply; the two meet where the links of devices are added up into a
 * connector's speed. Tests shape the simulated controller before opening it, or change reply bytes
 * or features later and rescan. Several cases use counts or numbers too large for the tables and
 * expect an unavailable value.
 */
#include "storagecore/port.h"

#include "fixture.h"
#include "storagecore/physical_device_paths.h"
#include "storagecore/physical_drive.h"

namespace {

using sim::Bmic;
using sim::Bytes;
using ::testing::ElementsAre;
using enum SA_CONNECTOR_SPEED_KIND;
using enum SA_LOCATION_FORMAT;

class Port : public StorageCoreTest {
protected:
    void SetUp() override { Open(support::ControllerWithDrives(sim::Kind::kModern, 1)); }

    // No drive is singled out, so the bytes apply to whatever the command is sent for. One Rescan
    // after the loop lets the fields take effect together.
    void Reports(Bmic command, const std::map<std::size_t, Bytes>& fields)
    {
        for (const auto& [offset, bytes] : fields) controller.Overwrite(command, offset, bytes);
        Rescan();
    }

    // Replaces the whole byte, so bits the simulation had set there are lost unless value repeats
    // them.
    void HasFeatures(std::size_t offset, std::uint8_t value)
    {
        controller.Edit([=](sim::Controller& state) { state.settings.features.bytes[offset] = value; });
        Rescan();
    }
};

using DevicePaths = Port;
using Ports = BothKindsTest;
INSTANTIATE_TEST_SUITE_P(, Ports, kBothKinds, KindName);

TEST_P(Ports, ExternalConnectorsFollowTheInternalOnes)
{
    sim::Controller built = WithDrives(0);
    built.connectors = {{}, {}, {.external = true}, {.external = true}};
    Open(built);

    _SA_CONNECTOR_INFO info;
    ASSERT_TRUE(SA_GetControllerConnectorInfo(cda, 3, &info));
    EXPECT_EQ(info.location, SA_CONNECTOR_LOCATION::kExternal);
    EXPECT_STREQ(info.name, "CN3");
    // Each connector has four phys here, so connector 3 owns bits 12 to 15.
    EXPECT_EQ(info.phy_map, 0xF000U);
    EXPECT_EQ(info.connector_number, 3);
    EXPECT_THAT((std::array{info.raid_mode_allowed, info.hba_mode_allowed, info.mixed_mode_allowed}),
                ElementsAre(1, IsModern(), IsModern()));
    EXPECT_TRUE(SA_ConnectorCurrentModeIsRAID(cda, 3));
    EXPECT_TRUE(SA_ConnectorPendingModeIsRAID(cda, 3));

    support::DebugLog log;
    // info still holds connector 3, so the empty name below proves that a failed call clears it.
    // The log names index 65535, the not-found value, and not the 4 that was asked for.
    EXPECT_FALSE(SA_GetControllerConnectorInfo(cda, 4, &info));
    EXPECT_THAT(log.Take(), ElementsAre("Requested port (index:65535) does not exist\n"));
    EXPECT_STREQ(info.name, "");
    EXPECT_TRUE(SA_ConnectorCurrentModeIsUnknown(cda, 4));
    EXPECT_EQ(SA_GetConnectorPhyCount(cda, 4), 0);
    EXPECT_EQ(_SA_GetConnectorNumberFromIndex(cda, 4), 0xFF);
    EXPECT_EQ(_SA_GetConnectorIndexFromNumber(cda, 4), 0xFFFF);
}

TEST_P(Ports, SpeedCountsOnlyTheLinksThatEndAtTheController)
{
    sim::Controller built = WithDrives(3);
    sim::AddDevice(built, 16, sim::Expander());
    for (sim::Device drive : {sim::Ssd(), sim::NvmeSsd()}) {
        drive.paths = {{.connector = 1, .box = 0}};
        sim::AddDrives(built, 1, drive);
    }
    Open(built);

    EXPECT_THAT(All(SA_EnumerateControllerExpanders), ElementsAre(16));
    EXPECT_EQ(Text(SA_GetExpanderModel, 16), "SIMULA  EXP36");
    // Speeds are in tenths of a Gbps in the upper half: the expander's four links make 48.0 or
    // 24.0. The three drives on that connector add nothing. On connector 1 the two directly
    // attached drives do count, and connector 2 has none.
    EXPECT_EQ(SA_GetConnectorAggregateSpeedGbps(cda, 0, kNegotiated), (IsModern() ? 480U : 240U) << 16 | 1);
    EXPECT_EQ(SA_GetConnectorAggregateSpeedGbps(cda, 1, kNegotiated), (IsModern() ? 220U : 140U) << 16 | 1);
    EXPECT_EQ(SA_GetConnectorAggregateSpeedGbps(cda, 2, kNegotiated), 0U);

    // SAS rate codes 8, 9 and 12 are 1.5, 3.0 and 22.5 Gbps, which makes 270 tenths; 13 adds
    // nothing.
    controller.Overwrite(Bmic::kIdentifyPhysicalDrive, 2287, {8, 9, 12, 13}, {.drive = 16});
    Rescan();
    EXPECT_EQ(SA_GetConnectorAggregateSpeedGbps(cda, 0, kNegotiatedPhysical), 270U << 16 | 1);
}

TEST_F(Port, ConnectorIsDescribedFromItsThreeRecords)
{
    // The ninth letter of EXTERNALX falls outside the eight-byte name and must not be read. Mode
    // bits 0b110 allow HBA and mixed but not RAID, and the active phys {0, 0x0F} are the
    // little-endian 0x0F00. The current mode comes from this reply, the pending one from the
    // other.
    Reports(Bmic::kSenseSubsystemParameters,
            {{592, {0, 0xFF, 0, 0, 0, 0, 0, 0, '2', 'E'}},
             {964, {1, 2, 3, 4, 5, 6, 7, 8, /* number */ 9, /* mixed */ 2, 0b110, 11, 1, 0, 0x0F, 0, 0, 0, 0, 0, 0}},
             {1648, {'E', 'X', 'T', 'E', 'R', 'N', 'A', 'L', 'X'}},
             {748, {200}}});
    Reports(Bmic::kSenseControllerParameters, {{216, {1}}});

    _SA_CONNECTOR_INFO info;
    ASSERT_TRUE(SA_GetControllerConnectorInfo(cda, 2, &info));
    EXPECT_STREQ(info.name, "EXTERNAL");
    EXPECT_THAT(info.sas_address, ElementsAre(1, 2, 3, 4, 5, 6, 7, 8));
    EXPECT_EQ(info.active_phy_map, 0x0F00U);
    EXPECT_THAT((std::array{info.raid_mode_allowed, info.hba_mode_allowed, info.mixed_mode_allowed}),
                ElementsAre(0, 1, 1));
    EXPECT_TRUE(SA_ConnectorCurrentModeIsMixed(cda, 2));
    EXPECT_TRUE(SA_ConnectorPendingModeIsHBA(cda, 2));
    EXPECT_FALSE(SA_ConnectorIsBootConnector(cda, 2));
    HasFeatures(71, 0x10);
    EXPECT_TRUE(SA_ConnectorIsBootConnector(cda, 2));
    EXPECT_EQ(_SA_GetConnectorNumberFromIndex(cda, 2), 9);
    EXPECT_EQ(_SA_GetConnectorIndexFromNumber(cda, 9), 2);
    EXPECT_EQ(SA_GetConnectorAggregateSpeedGbps(cda, 2, kMaximum), 960U << 16 | 1);

    // Connector 1 claims a number for which no table has room.
    SA_DISCOVERY_CONFIGURATION discovery{};
    EXPECT_TRUE(SA_ConnectorPendingModeIsUnknown(cda, 1));
    EXPECT_EQ(SA_GetConnectorDiscoveryProtocolSupport(cda, 1), 0);
    EXPECT_EQ(SA_GetConnectorActiveDiscoveryConfiguration(cda, 1, &discovery),
              SA_GET_DISCOVERY_CONFIGURATION::kNoSuchConnector);

    // Index 8 must be refused even though byte 492 now says 200.
    Reports(Bmic::kSenseSubsystemParameters, {{492, {200}}});
    EXPECT_FALSE(SA_GetControllerConnectorInfo(cda, 8, &info));
}

TEST_F(Port, DiscoveryConfigurationTellsTheProtocolAndTheTargets)
{
    using enum SA_GET_DISCOVERY_CONFIGURATION;
    Reports(Bmic::kSenseSubsystemParameters, {{508, {0xF0, 0x0F}}});  // connector 1 has 8 phys
    // Only protocol 7 has a target count; with 6 the third byte is ignored, and protocols 4 and 40
    // are unknown, 0xFF. On 8 phys, code 3 stands for 2 targets and code 2 for 4, while code 9 is
    // unknown.
    const std::pair<Bytes, SA_DISCOVERY_CONFIGURATION> cases[] = {
        {{6, 0, 2}, {6, 0}}, {{4, 0, 0}, {0xFF, 0}}, {{40, 0, 0}, {0xFF, 0}}, {{7, 0, 0}, {7, 0}},
        {{7, 0, 3}, {7, 2}}, {{7, 0, 9}, {7, 0xFF}}, {{7, 0, 2}, {7, 4}},
    };
    SA_DISCOVERY_CONFIGURATION found{};
    for (const auto& [entry, expected] : cases) {
        Reports(Bmic::kConnectorDiscovery, {{8, entry}});
        ASSERT_EQ(SA_GetConnectorActiveDiscoveryConfiguration(cda, 1, &found), kSuccess);
        EXPECT_EQ(found, expected);
    }
    // The active entry still holds {7, 0, 2}, so the answer {7, 0} shows that the default is kept
    // apart from it.
    ASSERT_EQ(SA_GetConnectorDefaultDiscoveryConfiguration(cda, 1, &found), kSuccess);
    EXPECT_EQ(found, (SA_DISCOVERY_CONFIGURATION{7, 0}));

    controller.Fail(Bmic::kConnectorDiscovery, {.index = 1});
    EXPECT_EQ(SA_GetConnectorPendingDiscoveryConfiguration(cda, 1, &found), kReadFailed);
    // Nothing has lifted the failure, so kNotSupported instead of kReadFailed means that the
    // feature bit is checked before any command is sent.
    HasFeatures(199, 0b1101);
    EXPECT_EQ(SA_GetConnectorPendingDiscoveryConfiguration(cda, 1, &found), kNotSupported);
    EXPECT_EQ(SA_GetConnectorActiveDiscoveryConfiguration(cda, 1, nullptr), kNullArgument);
}

TEST_F(Port, DirectAttachSplitsAConnectorByTheAllowedWidths)
{
    Reports(Bmic::kSenseSubsystemParameters, {{508, {0xF0, 0x0F}}});
    HasFeatures(184, 0xFF);
    // Of the eight bits offered, only those of known protocols are passed on; bit 4 is gone, just
    // as protocol 4 is unknown in the configuration.
    EXPECT_EQ(SA_GetConnectorDiscoveryProtocolSupport(cda, 1), 0xC7);
    HasFeatures(200, 0b100);
    EXPECT_EQ(SA_GetConnectorDirectAttachTargetCountSupport(cda, 1), 0x2);
    HasFeatures(200, 0xFF);
    // Eight phys split evenly into 2, 4 or 8 targets, which are bits 1, 2 and 3 of 0xE. Six phys
    // allow no such split.
    EXPECT_EQ(SA_GetConnectorDirectAttachTargetCountSupport(cda, 1), 0xE);
    Reports(Bmic::kSenseSubsystemParameters, {{508, {0xF0, 0x03}}});
    EXPECT_EQ(SA_GetConnectorDirectAttachTargetCountSupport(cda, 1), 0) << "six phys";
    // 0x47 lacks bit 7, so connector 0 does not support protocol 7, and without it there are no
    // target counts.
    HasFeatures(183, 0x47);
    EXPECT_EQ(SA_GetConnectorDirectAttachTargetCountSupport(cda, 0), 0);
}

TEST_P(Ports, DualPathDriveMovesToItsSecondPath)
{
    sim::Device drive = sim::Hdd();
    drive.paths = {{.connector = 0, .box = 1}, {.connector = 1, .box = 2}};
    Open(WithDrives(1, drive));
    EXPECT_TRUE(SA_PhysicalDeviceIsMultiPath(cda, 0));
    EXPECT_EQ(SA_GetPhysicalDevicePathInfo(cda, 0), 0x0001U);
    EXPECT_EQ(Text(SA_GetPhysicalDevicePathName, 0, 1, kFull), "CN1:2:1");
    EXPECT_EQ(Text(SA_GetPhysicalDevicePathName, 0, 2, kFull), "");

    controller.Edit([](sim::Controller& state) { state.devices[0].paths[0].failed = true; });
    Rescan();
    // A failed path is still counted but no longer makes the device multipath. In 0x0102 the upper
    // byte is the active path's number, 1, and the lower one its bit.
    EXPECT_FALSE(SA_PhysicalDeviceIsMultiPath(cda, 0));
    EXPECT_EQ(SA_GetPhysicalDevicePathCount(cda, 0), 2);
    EXPECT_EQ(SA_GetPhysicalDevicePathInfo(cda, 0), 0x0102U);
    EXPECT_EQ(SA_GetConnectorIndexOfPhysicalDrive(cda, 0), 1);
}

TEST_F(DevicePaths, PathsComeFromTheirMaps)
{
    using enum SA_PATH_MAP_TYPE;
    Reports(Bmic::kIdentifyPhysicalDrive, {{1736, {0x03, 0x04, 1}},
                                           {2551, {0x10, 0, 0x80}},
                                           {1745, {'4', 'E'}},
                                           {1758, {9}},
                                           {1967, {'L', 'O', 'N', 'G'}}});
    // The five paths are the bits of the three maps together: 0x83 present, 0x04 failed and 0x12
    // active give 0x97. The active map joins bit 1, from path number 1, with the extra 0x10.
    EXPECT_EQ(SA_GetPhysicalDevicePathCount(cda, 0), 5);
    EXPECT_EQ(SA_GetPhysicalDevicePhyMap(cda, 0, kActive), 0x12);
    EXPECT_EQ(SA_GetPhysicalDevicePhyMap(cda, 0, kPresent), 0x83);
    EXPECT_EQ(SA_GetPhysicalDevicePhyMap(cda, 0, kFailed), 0x04);
    EXPECT_EQ(SA_GetPhysicalDevicePhyMap(cda, 0, SA_PATH_MAP_TYPE{4}), 0);
    // Path 2 has a long name, which is used; path 3 has none and falls back to its two-letter one.
    EXPECT_EQ(Text(SA_GetPhysicalDevicePathName, 0, 2, kConnector), "LONG");
    EXPECT_EQ(Text(SA_GetPhysicalDevicePathName, 0, 3, kFull), "4E:9:1");

    // Path number 200 has no bit in the map and is dropped, leaving path 4 from the extra map:
    // 0x0410.
    Reports(Bmic::kIdentifyPhysicalDrive, {{1738, {200}}});
    EXPECT_EQ(SA_GetPhysicalDevicePathInfo(cda, 0), 0x0410U);
}

TEST_F(DevicePaths, PhysComeFromTheirTablesAndStayInsideThem)
{
    Reports(Bmic::kIdentifyPhysicalDrive, {{162, {0xF0}},
                                           {193, {0x80, /* phys */ 2, 0, /* attached */ 10, 7}},
                                           {1224, {0, 10}},
                                           {2287, {1, 2}},
                                           {2031, {11, 12}},
                                           {1947, {255, 5, 6}}});
    EXPECT_EQ(SA_GetPhysicalDevicePHYCount(cda, 0), 2);
    // Bytes 162 to 193 form a map of 256 bits. 0xF0 in the first sets bits 4 to 7 and 0x80 in the
    // last sets bit 255, so the lowest number is 4 and the highest 0xFF.
    EXPECT_EQ(SA_GetPhysicalDeviceControllerPhyNumbers(cda, 0), 0x00FF0004U);
    EXPECT_EQ(SA_GetPhysicalDevicePhyLinkRate(cda, 0, 0), 0x100B0001U);
    // Asking for any phy mixes the two: 0x0A and 0x02 are those of phy 1, 0x0B that of phy 0. Phy
    // 2 is past the count, so no rates are given.
    EXPECT_EQ(SA_GetPhysicalDevicePhyLinkRate(cda, 0, kAnyPhyNumber), 0x100B0A02U);
    EXPECT_EQ(SA_GetPhysicalDevicePhyLinkRate(cda, 0, 2), 0x10000000U);
    EXPECT_EQ(_SA_GetPhysicalDevicePhyConnectedDeviceType(cda, 0, 0), 0xFF);
    EXPECT_EQ(_SA_GetPhysicalDevicePhyConnectedDeviceType(cda, 0, 1), 7);
    // Entry 255 means no connector, so any phy yields 5, the first usable one. Phy 2 gets none
    // although the table holds a 6 there, because the device has two phys.
    for (const auto& [phy, connector] :
         std::map<std::uint32_t, std::uint32_t>{{0, 0xFFFFFFFF}, {1, 5}, {2, 0xFFFFFFFF}, {0xFFFF, 5}}) {
        EXPECT_EQ(SA_GetPhysicalDevicePhyConnectorIndex(cda, 0, phy), connector) << phy;
    }

    // The device now claims 65,535 phys. Phy 5000 is within that count but beyond the tables, so
    // it must yield no rates, and phy 256 no device type. The empty map gives 0xFFFFFFFF.
    Reports(Bmic::kIdentifyPhysicalDrive, {{162, Bytes(32)}, {194, {0xFF, 0xFF}}, {120, {9}}});
    EXPECT_EQ(SA_GetPhysicalDeviceControllerPhyNumbers(cda, 0), 0xFFFFFFFFU);
    EXPECT_EQ(SA_GetPhysicalDevicePhyLinkRate(cda, 0, kAnyPhyNumber), 0x200B0A00U);
    EXPECT_EQ(SA_GetPhysicalDevicePhyLinkRate(cda, 0, 5000), 0x20000000U);
    EXPECT_EQ(_SA_GetPhysicalDevicePhyConnectedDeviceType(cda, 0, 256), 0xFF);
}

}  // namespace
