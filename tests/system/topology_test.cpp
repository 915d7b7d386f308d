/*
 * Checks the object model that the host gets from a scan and how it carries over to the next one.
 * The tests change the simulated hardware, run host.Pass() so that the plugin notices, and then
 * compare the listed objects and their properties. Without that pass the host would still see the
 * old state. Scan and Rescan are the same fixture under two names, so they differ only in how the
 * tests are grouped.
 */
#include <gmock/gmock.h>

#include <map>

#include "sim/incidents.h"
#include "support/host.h"

namespace {

using namespace PI;
using namespace support;
using testing::ElementsAre;
using testing::SizeIs;

using Scan = PluginTest;
using Rescan = PluginTest;

constexpr std::size_t kModern = 1;

// The map is sorted by identifier, so its last key is the highest one in use.
std::map<ObjectID, std::uint64_t> ChangeCounters(Host& host)
{
    std::map<ObjectID, std::uint64_t> counters;
    for (const CObject& object : host.Topology()) counters[object.m_ID] = object.m_ChangeCounter;
    return counters;
}

void LogConfigurationChange(sim::Controller& controller) { sim::LogStateChange(controller, 0); }

TEST_F(Scan, ListsTheKindsInOrderAndLinksThemIntoATree)
{
    host.Start();
    // Each entry is a kind and the number of its objects in a row. A kind that turned up in two
    // places would make two entries, so the comparison covers the order as well as the counts.
    std::vector<std::pair<int, int>> runs;
    for (const CObject& object : host.Topology()) {
        if (runs.empty() || runs.back().first != object.m_ObjectType) runs.emplace_back(object.m_ObjectType, 0);
        ++runs.back().second;
    }
    using testing::Pair;
    EXPECT_THAT(runs, ElementsAre(Pair(19006, 1), Pair(19012, 2), Pair(19029, 2), Pair(19013, 5), Pair(19035, 1),
                                  Pair(19018, 15), Pair(19017, 3), Pair(19016, 3)));

    const CObject enclosure = host.Objects(OBJ_ENCLOSURE).at(0);
    // A drive hangs directly below a port on the first controller, but below the enclosure on the
    // second.
    EXPECT_THAT(host.Drive(0).m_ParentIDs, ElementsAre(host.Objects(OBJ_SAS_PORT, 0).at(0).m_ID));
    EXPECT_THAT(host.Drive(0, kModern).m_ParentIDs, ElementsAre(enclosure.m_ID));
    EXPECT_THAT(enclosure.m_ParentIDs, ElementsAre(host.Objects(OBJ_SAS_PORT, kModern).at(0).m_ID));
    EXPECT_THAT(enclosure.m_ChildIDs, SizeIs(11));
}

TEST_F(Scan, NamesArraysAndTellsEachDriveItsPartInThem)
{
    host.Start();
    const std::string adapter = TextOf(host.Adapter(kModern), PROP_UNIQUE_ID);
    const std::string array_name = "Array_B (1:" + std::to_string(host.adapters[kModern].m_AdapterNumber) + ")";
    EXPECT_EQ(TextOf(host.Array(1, kModern), PROP_NAME), array_name);
    EXPECT_EQ(TextOf(host.Array(1, kModern), PROP_UNIQUE_ID), adapter + "&Array=1");
    EXPECT_EQ(TextOf(host.LogicalDrive(1, kModern), PROP_UNIQUE_ID), adapter + "&logicalDrive=1");
    EXPECT_EQ(NumberOf(host.Drive(3, kModern), PROP_ARRAY_NUMBER), 1U);
    EXPECT_THAT(ValueOf(host.Drive(5, kModern), PROP_GUARDED_ARRAYS).m_MultiLong.m_Values, ElementsAre(1));

    EXPECT_EQ(ChoiceOf(host.Drive(3, kModern), PROP_CONFIGURABILITY), VAL_CAN_BE_CONFIGURED);
    EXPECT_EQ(ChoiceOf(host.Drive(5, kModern), PROP_CONFIGURABILITY), VAL_CANNOT_BE_CONFIGURED) << "a spare";
    EXPECT_EQ(ChoiceOf(host.Drive(0), PROP_CONFIGURABILITY), VAL_CANNOT_BE_CONFIGURED) << "its array is full";
}

// Bus 3, function 0 and bus 1, function 1 lead to the same adapter number, so one of them has to
// give way. The failure of drive 7 on the second controller must then reach that drive under its
// old identifier and leave the first controller's four drives alone.
TEST_F(Scan, ControllersWhoseLocationsGiveOneNumberAreKeptApart)
{
    sim::Machine machine = sim::DefaultMachine();
    machine.controllers[0].pci = {.bus = 3};
    machine.controllers[1].pci = {.bus = 1, .function = 1};
    Install(machine);
    host.Start();
    EXPECT_NE(host.adapters[0].m_AdapterNumber, host.adapters[1].m_AdapterNumber);

    const ObjectID drive = host.Drive(7, 1).m_ID;
    sim::Remote(1).Do(sim::FailDrive, 7);
    host.Pass();
    EXPECT_THAT(host.Objects(OBJ_PHYSICAL_DRIVE, 0), SizeIs(4));
    EXPECT_EQ(host.Drive(7, 1).m_ID, drive);
    EXPECT_EQ(ChoiceOf(host.Drive(7, 1), PROP_STATUS), VAL_FAILED);
}

TEST_F(Scan, TheAdapterShowsTheWorstStateBelowIt)
{
    host.Start();
    EXPECT_EQ(ChoiceOf(host.Adapter(), PROP_STATUS), VAL_OK);
    controller.Do(sim::TripSmart, 0);
    host.Pass();
    EXPECT_EQ(ChoiceOf(host.Adapter(), PROP_STATUS), VAL_WARNING);
    controller.Do(sim::FailDrive, 1);
    host.Pass();
    EXPECT_EQ(ChoiceOf(host.Adapter(), PROP_STATUS), VAL_FAILED);
    EXPECT_EQ(ChoiceOf(host.Adapter(), PROP_HEALTH_ROLLUP), VAL_CRITICAL);
    // The other controller has no fault, so the state must not spread beyond the adapter that owns
    // the drive.
    EXPECT_EQ(ChoiceOf(host.Adapter(kModern), PROP_STATUS), VAL_OK);
}

// The cache module makes the adapter itself fail, while the drive adds only a warning. Taking over
// the state from below instead of the worse of the two would hide the failure.
TEST_F(Scan, AWarningBelowDoesNotImproveAFailedAdapter)
{
    controller.Do(sim::TripSmart, 0);
    controller.Edit(
        [](sim::Controller& each) { each.settings.cache.set(wire::CACHE_CONFIG_STATUS::incompatible_module, true); });
    host.Start();
    EXPECT_EQ(ChoiceOf(host.Adapter(), PROP_STATUS), VAL_FAILED);
}

TEST_F(Scan, ReadingTheModelSendsNoCommand)
{
    // Initialize is used instead of Start to keep the worker off, whose own commands would spoil
    // the count.
    ASSERT_EQ(host.Initialize(), ERR_SUCCESS);
    const std::vector<CObject> objects = host.Topology();
    traffic.ClearLog();
    for (const CObject& object : objects) {
        std::vector<CProperty> properties;
        std::vector<COperation> operations;
        host.Send(GET_PROPERTIES, object.m_ID, &properties);
        EXPECT_EQ(host.Send(GET_OPERATIONS, object.m_ID, &operations), ERR_SUCCESS);
    }
    host.Json();
    EXPECT_EQ(traffic.Count(), 0U);
}

// Every object of the first adapter must count one change, and those of the second none. Comparing
// whole maps also shows that no identifier was lost, added or replaced.
TEST_F(Rescan, KeepsEveryIdentifierAndCountsAChangeOnThatAdapterOnly)
{
    host.Start();
    auto expected = ChangeCounters(host);
    for (const auto type :
         {OBJ_SAS_ADAPTER, OBJ_BATTERY, OBJ_SAS_PORT, OBJ_PHYSICAL_DRIVE, OBJ_LOGICAL_DRIVE, OBJ_ARRAY}) {
        for (const CObject& object : host.Objects(type, 0)) ++expected[object.m_ID];
    }
    // Two poll intervals are set. The merge counts once, and once for each list that is longer than this adapter's.
    expected[kPluginObject] += 2 + 1 + 3;

    controller.Do(LogConfigurationChange);
    host.Pass();
    EXPECT_EQ(ChangeCounters(host), expected);
    EXPECT_THAT(host.Topology().front().m_ChildIDs, ElementsAre(host.Adapter(0).m_ID, host.Adapter(1).m_ID));
}

// The old identifier must become invalid when the drive leaves, without harm to a drive of the
// other controller.
TEST_F(Rescan, ADriveThatLeavesAndReturnsIsANewObject)
{
    host.Start();
    const ObjectID before = host.Drive(3).m_ID;
    const ObjectID neighbour = host.Drive(0, kModern).m_ID;
    controller.Do(sim::PullDrive, 3);
    host.Pass();
    std::vector<CProperty> properties;
    EXPECT_EQ(host.Send(GET_PROPERTIES, before, &properties), ERR_INVALID_OBJECT_ID);
    EXPECT_EQ(host.Send(GET_PROPERTIES, neighbour, &properties), ERR_SUCCESS);

    // Taken while the drive is out. A higher identifier afterwards shows that neither the drive's
    // old one nor any other was given out again.
    const ObjectID highest = ChangeCounters(host).rbegin()->first;
    controller.Do(sim::InsertDrive, 3, sim::Hdd());
    host.Pass();
    EXPECT_GT(host.Drive(3).m_ID, highest);
}

}  // namespace
