// From a simulated controller through the scans to the properties that the host receives.

#include <gmock/gmock.h>

#include "controllers.h"
#include "scan/conversion.h"
#include "scan/topology_scan.h"
#include "services/handlers.h"
#include "sim/incidents.h"
#include "support/host.h"

namespace ESXI_Vaduderez {
namespace {

using namespace PI;
using support::ChoiceOf;
using support::FindProperty;
using support::NumberOf;
using support::TextOf;
using support::ValueOf;
using testing::ElementsAre;
using testing::IsEmpty;

// ValueOf must come first, because FindProperty may return a null pointer. The result refers into
// the object: with a temporary, as in PropertyOf(Adapter(), ...), use it within the same
// expression and do not keep it.
const CProperty& PropertyOf(const CObject& object, _PROPERTY_ID id)
{
    ValueOf(object, id);  // Throws when it is missing.
    return *FindProperty(object.m_Properties, id);
}

bool Has(const CObject& object, _PROPERTY_ID id) { return FindProperty(object.m_Properties, id); }

// Keeps the order of the list, so a test can check the order in which the host receives the
// properties.
std::vector<int> IDs(const CObject& object)
{
    std::vector<int> ids;
    for (const CProperty& property : object.m_Properties) ids.push_back(property.m_ID);
    return ids;
}

/// The modern controller of the default machine, alone.
class Objects : public support::SimulatedMachineTest {
protected:
    Objects() { Install(sim::DefaultMachine().controllers[1]); }

    /// Opens the controller as it is now, and scans it.
    void Scan()
    {
        const Controllers controllers;
        // A test may scan again after it has changed the controller. Clearing first makes that
        // scan start from nothing, so references and positions taken from the state before it must
        // not be used afterwards.
        state.Clear();
        state.m_CDAHandles = controllers.Handles();
        // A failed ASSERT leaves only this function; the test that called it goes on.
        ASSERT_EQ(state.m_CDAHandles.size(), 1U);
        ScanTopology(state, state, ScanKind::kInitial);
    }

    // Runs one listing function for one object and puts the result into a CObject, the form that
    // the support functions read. The extra property put in beforehand shows that the listing
    // replaces what it finds.
    template <class Object>
    CObject Listed(PropertyListing<Object>* list, const Object& object, _PROPERTY_ID filter = kAllProperties)
    {
        CObject listed;
        listed.m_Properties.emplace_back();  // Must not survive.
        EXPECT_EQ(list(state, object, listed.m_Properties, filter), ERR_SUCCESS);
        return listed;
    }

    // Lists anew from the state at each call, like the helpers below. A test can therefore change
    // a field of the state and see the effect without another scan. An object that the scan did
    // not find makes at() throw.
    CObject Adapter(_PROPERTY_ID filter = kAllProperties)
    {
        return Listed(GetAdapterProperties, state.m_Adapters.at(0), filter);
    }
    CObject Array(std::size_t n) { return Listed(GetArrayProperties, state.m_Arrays.at(n)); }
    CObject Volume(std::size_t n) { return Listed(GetLogicalDriveProperties, state.m_LogicalDrives.at(n)); }
    CObject Drive(std::size_t n) { return Listed(GetPhysicalDriveProperties, state.m_PhysicalDrives.at(n)); }
    CObject Battery() { return Listed(GetBBUProperties, state.m_BBUs.at(0)); }
    CObject Enclosure() { return Listed(GetEnclosureProperties, state.m_Enclosures.at(0)); }
    CObject Port(std::size_t n) { return Listed(GetPortProperties, state.m_Ports.at(n)); }

    PluginState state;
};

TEST_F(Objects, TheAdapterShowsItsIdentityAndOffersItsSettings)
{
    Scan();
    const CObject adapter = Adapter();
    EXPECT_EQ(TextOf(adapter, PROP_FIRMWARE_VERSION), "3.01.14.062");
    EXPECT_THAT(TextOf(adapter, PROP_VENDOR_ID), testing::MatchesRegex("0x[0-9A-F]{4}"));
    EXPECT_EQ(ChoiceOf(adapter, PROP_STATUS), VAL_OK);
    EXPECT_EQ(ChoiceOf(adapter, PROP_CONTROLLER_MODE), VAL_RAID);
    EXPECT_EQ(NumberOf(adapter, PROP_PORT_COUNT), 2U);
    EXPECT_EQ(NumberOf(adapter, PROP_CUR_LOGICAL_DRIVES), 2U);
    EXPECT_EQ(PropertyOf(adapter, PROP_PCI_BUS).m_SecondID, 35016U);
    EXPECT_EQ(PropertyOf(adapter, PROP_UNIQUE_ID).m_DescValue3, 0);
    EXPECT_TRUE(PropertyOf(adapter, PROP_REBUILD_PRIORITY).m_Settable);
    EXPECT_THAT(ValueOf(adapter, PROP_REBUILD_PRIORITY).m_Choice.m_Allowed,
                ElementsAre(40203, 40204, 40205, 40507, 40514));
}

TEST_F(Objects, AFilterGivesOnePropertyOrNone)
{
    Scan();
    // A filter narrows the full list and adds nothing to it: a property that would be left out for
    // want of a value is not forced in by asking for it.
    EXPECT_THAT(IDs(Adapter(PROP_NAME)), ElementsAre(30007));
    EXPECT_THAT(IDs(Adapter(PROP_RAID_LEVEL)), IsEmpty()) << "not in the table";
    EXPECT_THAT(IDs(Adapter(PROP_DRIVER_NAME)), IsEmpty()) << "an empty text";
    EXPECT_THAT(IDs(Adapter(PROP_ADDITIONAL_STATUS)), IsEmpty()) << "a choice without a value";
}

TEST_F(Objects, TheAdapterShowsTheNumberThatTheHostGaveToItsLocation)
{
    controller.Edit([](sim::Controller& c) { c.pci = {.bus = 59, .device = 2}; });
    Scan();
    // The adapter's own number, which is shown as long as the host has given none to its location.
    state.m_Adapters[0].m_AdapterNumber = 3;
    CAdapterID& id = state.m_AdapterIDs.emplace_back();
    id.m_Bus = 59;
    id.m_Device = 2;
    id.m_Function = 0;
    // The location matches already, but the id has no number yet, so 3 remains. With 7 set the
    // host's number wins, and once the function differs the entry is for another location and 3
    // returns.
    EXPECT_EQ(NumberOf(Adapter(), PROP_ADAPTER_NUMBER), 3U);
    id.m_AdapterUniqueID = 7;
    EXPECT_EQ(NumberOf(Adapter(), PROP_ADAPTER_NUMBER), 7U);
    id.m_Function = 1;
    EXPECT_EQ(NumberOf(Adapter(), PROP_ADAPTER_NUMBER), 3U);
}

TEST_F(Objects, AHealthyArrayAndItsVolume)
{
    Scan();
    const CObject array = Array(1);
    EXPECT_THAT(IDs(array),
                ElementsAre(30017, 30007, 30137, 30059, 30524, 30522, 30523, 30543, 30536, 30537, 30460, 30074, 30496));
    EXPECT_EQ(ChoiceOf(array, PROP_STATUS), VAL_OPERATIONAL);
    EXPECT_EQ(NumberOf(array, PROP_PHYSICAL_SIZE), 1'716'881U);
    EXPECT_EQ(NumberOf(array, PROP_DISKS_IN_ARRAY), 3U);
    EXPECT_EQ(ChoiceOf(Array(0), PROP_ARRAY_SPARE_TYPE), VAL_DEDICATED) << "also without spares";

    // Reads the XML of the property back into a CArray, so what was written must also be what the
    // reader understands. Members and spares are kept apart in it, and logical drives are named by
    // their object id.
    const CArray layout(ValueOf(array, PROP_CONFIGURATION).m_XML.m_Document.Get());
    EXPECT_EQ(layout.m_Containers.at(0).m_Drives.size(), 3U) << "the spare is no member";
    EXPECT_THAT(layout.m_LogicalDrives, ElementsAre(state.m_LogicalDrives[1].m_ID));

    const CObject volume = Volume(1);
    EXPECT_EQ(TextOf(volume, PROP_NAME), "Datastore");
    EXPECT_EQ(NumberOf(volume, PROP_LOGICAL_SIZE), 819'187U);
    EXPECT_EQ(ChoiceOf(volume, PROP_RAID_LEVEL), VAL_RAID5);
    EXPECT_EQ(ChoiceOf(volume, PROP_STRIPESIZE), VAL_256K);
    EXPECT_EQ(ChoiceOf(volume, PROP_ACCELERATOR), VAL_CONTROLLER_CACHE);
    EXPECT_EQ(ChoiceOf(volume, PROP_ACTIVITY), VAL_IDLE);
    EXPECT_THAT(ValueOf(volume, PROP_SURFACE_SCAN_STATUS).m_MultiValue.m_Selected, testing::Contains(VAL_USES_PARITY));
    // The volume is idle, so there is no progress to show; the property is left out and not listed
    // as 0.
    EXPECT_FALSE(Has(volume, PROP_REBUILD_PROGRESS));
}

TEST_F(Objects, TheStripSizeOfLargeBlocksIsCountedInBytes)
{
    sim::Controller built = support::ControllerWithDrives(sim::Kind::kModern, 2, sim::Hdd4k());
    // 32 blocks of 4096 bytes are 131'072 bytes, or 128 KB. Counted as blocks of 512 bytes they
    // would come out as 16 KB.
    sim::AddLogicalDrive(built, sim::Raid::k1, {0, 1}).strip_blocks = 32;
    Install(built);
    Scan();
    EXPECT_EQ(ChoiceOf(Volume(0), PROP_STRIPESIZE), VAL_128K);
    EXPECT_EQ(ChoiceOf(Volume(0), PROP_REPORTED_BLOCK_SIZE), VAL_4K);
}

TEST_F(Objects, AFailedDriveShowsOnEveryLevelAndSoDoesItsRebuild)
{
    controller.Do(sim::FailDrive, 3);
    Scan();
    EXPECT_EQ(ChoiceOf(Drive(3), PROP_STATUS), VAL_FAILED);
    // The levels differ on purpose: the volume still works without one drive and is degraded,
    // while its array is reported as failed. The other array must not be affected.
    EXPECT_EQ(ChoiceOf(Volume(1), PROP_STATUS), VAL_DEGRADED);
    EXPECT_EQ(ChoiceOf(Volume(1), PROP_ADDITIONAL_STATUS), VAL_INTERIM_RECOVERY);
    EXPECT_EQ(PropertyOf(Volume(1), PROP_STATUS).m_AuxValue, 24063U);
    EXPECT_EQ(ChoiceOf(Array(1), PROP_STATUS), VAL_FAILED);
    EXPECT_EQ(ChoiceOf(Array(1), PROP_HEALTH_ROLLUP), VAL_CRITICAL) << "a warning beside it must not hide it";
    EXPECT_EQ(ChoiceOf(Array(0), PROP_STATUS), VAL_OPERATIONAL);
    EXPECT_EQ(PropertyOf(Adapter(), PROP_STATUS).m_AuxValue, 24001U);

    controller.Do(sim::StepRebuild, 1, 40);
    // The state holds what the last scan read, so the rebuild shows only after a new one.
    Scan();
    EXPECT_EQ(ChoiceOf(Volume(1), PROP_ACTIVITY), VAL_REBUILDING);
    EXPECT_NEAR(ValueOf(Volume(1), PROP_REBUILD_PROGRESS).m_Range.m_Value, 40, 1);
    EXPECT_FALSE(Has(Volume(1), PROP_MIGRATION_PROGRESS));
    // Drive 5 is the hot spare of this array. While it takes the failed drive's place, it is the
    // one that shows as rebuilding.
    EXPECT_EQ(ChoiceOf(Drive(5), PROP_STATUS), VAL_REBUILDING);
    EXPECT_EQ(ChoiceOf(Drive(5), PROP_ACTIVITY), VAL_REBUILDING);
}

TEST_F(Objects, AParityInitializationIsTheVolumesActivity)
{
    controller.Edit([](sim::Controller& c) { c.logical_drives[1].parity_percent = 25; });
    Scan();
    EXPECT_EQ(ChoiceOf(Volume(1), PROP_ACTIVITY), VAL_PARITY_INIT_IN_PROGRESS);
    EXPECT_EQ(ChoiceOf(Volume(1), PROP_PARITY_INITIALIZATION_TYPE), VAL_DEFAULT);
    EXPECT_EQ(ValueOf(Volume(1), PROP_INITIALIZATION_PROGRESS).m_Range.m_Value, 25);
}

TEST_F(Objects, AVolumeWithoutAnArrayHasNoDrives)
{
    Scan();
    CVizirAzidodaZeviLogicalDrive& volume = state.m_LogicalDrives[0];
    // The reference is into the state, so the change of the array number below also reaches
    // Volume(0). The array has two drives, hence a span of 2.
    EXPECT_EQ(CVaduLogicalDriveToCLogicalDrive(volume, state.m_PhysicalDrives).m_SpanSize, 2U);
    // 0xFFFF stands for no array. It must not be looked up like a real number, or drives that are
    // in no array either would count as members.
    volume.m_ArrayNumber = 0xFFFF;
    EXPECT_EQ(CVaduLogicalDriveToCLogicalDrive(volume, state.m_PhysicalDrives).m_SpanSize, 0U);
    EXPECT_FALSE(Has(Volume(0), PROP_ARRAY_NUMBER));
}

TEST_F(Objects, ADiskAndASolidStateDrive)
{
    controller.Edit([](sim::Controller& c) {
        // The wear is counted in hundredths of a percent, so 5000 is 50 percent. If 1000 hours
        // used up half, the other half lasts 1000 more, which is the remaining time expected
        // below.
        c.devices[9].power_on_hours = 1000;
        c.devices[9].endurance_used = 5000;
    });
    Scan();
    const CObject disk = Drive(2);
    EXPECT_EQ(TextOf(disk, PROP_NAME), "SIMULA HDD600S10K (3)");
    EXPECT_EQ(TextOf(disk, PROP_PCI_LOCATION), "CN0:1:3");
    EXPECT_EQ(NumberOf(disk, PROP_PHYSICAL_SIZE), 572'325U);
    EXPECT_EQ(NumberOf(disk, PROP_CONFIGURABLE_SIZE), 572'293U);
    EXPECT_EQ(NumberOf(disk, PROP_NEGOTIATED_TRANSFER_SPEED), 1200U);
    EXPECT_EQ(NumberOf(disk, PROP_TEMPERATURE), 34U);
    EXPECT_EQ(NumberOf(disk, PROP_ENCL_NUMBER), 16U);
    EXPECT_EQ(ChoiceOf(disk, PROP_TYPE), VAL_SAS);
    // Speeds are given in thousands of revolutions. The solid-state drive has none and leaves the
    // property out.
    EXPECT_EQ(ValueOf(disk, PROP_RPM).m_Float.m_Value, 10.0F);
    EXPECT_FALSE(Has(disk, PROP_POWERON_HOURS));

    const CObject ssd = Drive(9);
    EXPECT_EQ(ChoiceOf(ssd, PROP_TYPE), VAL_SATA);
    EXPECT_EQ(ChoiceOf(ssd, PROP_MEDIA_TYPE), VAL_SSD);
    EXPECT_EQ(ValueOf(ssd, PROP_RATED_ENDURANCE_PERCENT).m_Range.m_Value, 50);
    EXPECT_EQ(NumberOf(ssd, PROP_REMAINING_HOURS), 1000U);
    EXPECT_FALSE(Has(ssd, PROP_RPM));
    EXPECT_FALSE(Has(ssd, PROP_ARRAY_NUMBER));
}

TEST_F(Objects, ADrivesStatusFollowsItsUsageAndItsPrediction)
{
    // Scans at each call, so the second use sees the predictions that were set in between.
    const auto statuses = [&] {
        Scan();
        return std::vector{ChoiceOf(Drive(0), PROP_STATUS), ChoiceOf(Drive(5), PROP_STATUS),
                           ChoiceOf(Drive(6), PROP_STATUS)};
    };
    // Drive 0 is a member of an array, drive 5 a dedicated spare and drive 6 unassigned. A
    // prediction does not replace these states; each turns into its own SMART form, so the usage
    // stays visible.
    EXPECT_THAT(statuses(), ElementsAre(VAL_OPERATIONAL, VAL_DEDICATED_HOTSPARE, VAL_AVAILABLE));
    EXPECT_THAT(ValueOf(Drive(5), PROP_GUARDED_ARRAYS).m_MultiLong.m_Values, ElementsAre(1));

    for (const std::uint16_t drive : sim::Numbers{0, 5, 6}) controller.Do(sim::TripSmart, drive);
    EXPECT_THAT(statuses(), ElementsAre(VAL_OPERATIONAL_SMART, VAL_DEDICATED_HOTSPARE_SMART, VAL_AVAILABLE_SMART));
}

TEST_F(Objects, TheNameIsMadeOfTheModelsWordsAndTheBay)
{
    controller.Edit([](sim::Controller& c) {
        // Underscores separate words just as spaces do. Of the three words in "X_W Y" the middle
        // one is left out, so both products give "X Y". Without a product and a bay there is still
        // a name, made of two spaces and "(0)".
        c.devices[6].product = "X_Y";
        c.devices[7].product = "X_W Y";
        c.devices[8].product = "";
        c.devices[8].bay = sim::kNoBay;
    });
    Scan();
    EXPECT_EQ(state.m_PhysicalDrives[6].m_Name, "X Y (7)");
    EXPECT_EQ(state.m_PhysicalDrives[7].m_Name, "X Y (8)");
    EXPECT_EQ(state.m_PhysicalDrives[8].m_Name, "  (0)");
}

TEST(Lifetime, FollowsTheWearSoFar)
{
    struct Case {
        std::uint16_t hours, wear;
        std::uint64_t days_left, hours_left;
        std::string month;  // The day depends on the time zone.
    };
    // Noon UTC on 15 January 2024, in milliseconds since 1970. The middle of the month keeps a
    // date without any time left in January whatever the local time zone.
    constexpr std::uint64_t kMidJanuary2024 = 1'705'320'000'000;
    // The time left is hours * (100 - wear) / wear, rounded down: 10 * 70 / 30 gives 23 hours and
    // no whole day, and 1000 hours at 50 percent give 1000, or 41 days, which ends in February. At
    // 100 percent or more, or without hours to go by, there is no date. A wear of 0xFFFF or 0
    // gives no remaining time but still a date.
    const Case cases[] = {
        {1000, 50, 41, 1000, "2024-02"}, {10, 30, 0, 23, "2024-01"},  {50, 100, 0, 0, ""}, {1000, 150, 0, 0, ""},
        {1000, 0xFFFF, 0, 0, "2028-12"}, {50000, 0, 0, 0, "2024-01"}, {0, 50, 0, 0, ""},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(testing::Message() << each.hours << " hours, wear " << each.wear);
        CVizirAzidodaZeviPhysicalDrive drive;
        drive.m_PowerOnHours = each.hours;
        drive.m_Utilization = each.wear;
        drive.EstimateLifetime(kMidJanuary2024);
        EXPECT_EQ(drive.m_RemainingDays, each.days_left);
        EXPECT_EQ(drive.m_RemainingHours, each.hours_left);
        // Compares year and month only. For an empty text substr(0, 7) gives an empty text and
        // does not throw.
        EXPECT_EQ(drive.m_EstimatedEndOfLife.substr(0, 7), each.month);
    }
}

TEST_F(Objects, TheBatterysReadingsAreScaledAndAFrostKeepsItsSign)
{
    // The bytes written next are little-endian 16-bit words, negative ones in two's complement: D8
    // 0E is 0x0ED8, or 3800, and FB FF is 0xFFFB, or -5.
    controller.Edit([](sim::Controller& c) { c.battery = sim::Battery::kCharging; });
    // 3800 mV by design, -5 degrees, 4100 mV, a current of -150.
    controller.Overwrite(wire::Bmic::kSenseBackupPower, 4, {0xD8, 0x0E, 0xFB, 0xFF, 0x04, 0x10, 0x6A, 0xFF});
    Scan();
    const CObject battery = Battery();
    EXPECT_EQ(ChoiceOf(battery, PROP_STATUS), VAL_CHARGING);
    // Voltages are turned from millivolts into volts, while the current is passed on unscaled with
    // its sign.
    EXPECT_EQ(ValueOf(battery, PROP_DESIGN_VOLTAGE).m_Float.m_Value, 3.8F);
    EXPECT_EQ(ValueOf(battery, PROP_VOLTAGE).m_Float.m_Value, 4.1F);
    EXPECT_EQ(ValueOf(battery, PROP_CURRENT).m_Float.m_Value, -150.0F);
    EXPECT_EQ(PropertyOf(battery, PROP_CURRENT).m_ValueFormat, 17U);
    EXPECT_FALSE(PropertyOf(battery, PROP_CURRENT).m_DescFlag);
    EXPECT_EQ(PropertyOf(battery, PROP_TEMPERATURE).m_Type, TYPE_SIGNED_LONG);
    EXPECT_EQ(ValueOf(battery, PROP_TEMPERATURE).m_SignedLong.m_Value, -5);

    // The limit case: from 0 up the temperature is listed as an unsigned number, and only below 0
    // does the property change to the signed type.
    state.m_BBUs[0].m_Temperature = 0;
    EXPECT_EQ(PropertyOf(Battery(), PROP_TEMPERATURE).m_Type, TYPE_LONG);
}

TEST_F(Objects, AnExpanderHasTheStatusOfTheEnclosureThatHoldsIt)
{
    Scan();
    EXPECT_EQ(TextOf(Enclosure(), PROP_HARDWARE_VERSION), "1.20");
    EXPECT_THAT(TextOf(Enclosure(), PROP_NAME), testing::EndsWith("EXP36 (16)"));
    EXPECT_EQ(NumberOf(Enclosure(), PROP_PORT_NUMBER), 0U);
    EXPECT_EQ(ChoiceOf(Enclosure(), PROP_STATUS), VAL_OK);

    // Only the enclosure gets the faults and the expander is left alone, so the failed status must
    // come from the enclosure that holds it.
    controller.Edit([](sim::Controller& c) { c.enclosures[0].overheated = c.enclosures[0].fan_failed = true; });
    Scan();
    EXPECT_EQ(ChoiceOf(Enclosure(), PROP_STATUS), VAL_FAILED);
    EXPECT_EQ(PropertyOf(Enclosure(), PROP_STATUS).m_AuxValue, 24026U);
}

TEST_F(Objects, AnExpanderBehindAConnectorOfTwoDigitsHangsOnThatPort)
{
    // Two digits are the point: a reader that stopped after the first would find 1, and a port 1
    // exists, so the expander would silently hang on the wrong one.
    constexpr std::uint8_t kConnector = 11;
    controller.Edit([](sim::Controller& c) {
        // Ten more connectors in front make a connector 11 possible. The enclosure and the devices
        // are then all moved behind it, so that no path leads to the old place.
        c.connectors.insert(c.connectors.begin(), kConnector - 1, sim::Connector{});
        c.enclosures[0].paths = {{.connector = kConnector}};
        for (auto& [number, device] : c.devices) device.paths = {{.connector = kConnector}};
    });
    Scan();
    const CVizirAzidodaZeviEnclosure& enclosure = state.m_Enclosures.at(0);
    EXPECT_EQ(NumberOf(Enclosure(), PROP_PORT_NUMBER), 11U);
    EXPECT_THAT(enclosure.m_ParentIDs, ElementsAre(state.m_Ports.at(kConnector).m_ID));
    EXPECT_THAT(enclosure.m_Location, testing::EndsWith("&Port=11&Enclosure=16"));
}

TEST_F(Objects, AnExpanderTakesThePortNumberFromItsConnectorsName)
{
    struct Case {
        std::string connector;
        std::int32_t port;  // -1: none
    };
    // A name must begin with "CN" and go on with a number. One plus sign is accepted, but "+-1" is
    // not, and "1I" has digits without the prefix.
    const Case cases[] = {{"CN1", 1}, {"CN12", 12}, {"CN+1", 1}, {"CN", -1}, {"CN+-1", -1}, {"1I", -1}};
    for (const Case& each : cases) {
        SCOPED_TRACE(each.connector);
        // The name is a field of eight characters, filled up with spaces, so the number has to be
        // read without them.
        sim::Bytes name(8, ' ');
        std::ranges::copy(each.connector, name.begin());
        controller.Overwrite(wire::Bmic::kIdentifyPhysicalDrive, 2543, name, {.drive = 16});
        Scan();
        const CVizirAzidodaZeviEnclosure& enclosure = state.m_Enclosures.at(0);
        EXPECT_EQ(enclosure.m_PortNumber, each.port);
        // The number alone gives no parent: CN12 keeps port number 12, but no port has it, so the
        // list of parents stays empty.
        EXPECT_EQ(enclosure.m_ParentIDs.empty(), each.port != 1) << "there is a port 1, but none 12";
        EXPECT_EQ(enclosure.m_Name.empty(), each.port == -1) << "the scan stops where it finds no number";
        controller.Heal();
    }
}

TEST_F(Objects, PortsShowTheirModeAndTheirAddressInStoredOrder)
{
    Scan();
    EXPECT_EQ(ChoiceOf(Port(0), PROP_CURRENT_CONNECTOR_MODE), VAL_RAID);
    EXPECT_FALSE(ValueOf(Port(1), PROP_EXTERNAL_CONNECTOR).m_Bool.m_Value);
    EXPECT_TRUE(ValueOf(Port(2), PROP_EXTERNAL_CONNECTOR).m_Bool.m_Value);

    const auto address = [&](std::array<std::uint8_t, 8> bytes) {
        // The cast keeps the bytes as they lie in memory, so the first of them must also come
        // first in the text, whatever number they make.
        state.m_Ports[0].m_SASAddress = std::bit_cast<std::uint64_t>(bytes);
        return Has(Port(0), PROP_SAS_ADDRESS) ? TextOf(Port(0), PROP_SAS_ADDRESS) : "none";
    };
    EXPECT_EQ(address({0x50, 1, 2, 3, 4, 5, 6, 7}), "0x5001020304050607");
    // With the first four bytes zero only the last four are written, as eight digits. If all eight
    // are zero, there is no address and the property is left out.
    EXPECT_EQ(address({0, 0, 0, 0, 0, 0, 0x0A, 0xBC}), "0x00000ABC");
    EXPECT_EQ(address({}), "none");
}

TEST_F(Objects, BatteriesAndEnclosuresExecuteNothing)
{
    Scan();
    // Two entries to begin with, so the size of 1 below shows that the listing replaces them and
    // does not append.
    std::vector<COperation> operations(2);
    GetEnclosureOperations(state, state.m_Enclosures.at(0), operations);
    ASSERT_EQ(operations.size(), 1U);
    EXPECT_EQ(operations[0].m_OperationID, 50026);
    EXPECT_EQ(operations[0].m_ConfirmationID, 22025);
    // The operation that the listing has just offered is refused too, so being listed does not
    // mean that it can be executed here.
    EXPECT_EQ(ExecuteEnclosureOperation(state, state.m_Enclosures[0], operations[0]), ERR_INVALID_OPERATION);
    EXPECT_EQ(ExecuteBBUOperation(state, state.m_BBUs.at(0), operations[0]), ERR_INVALID_OPERATION);
}

}  // namespace
}  // namespace ESXI_Vaduderez
