/*
 * Sends commands to the plugin against simulated controllers and checks the result codes together
 * with what is left in the caller's data. The first tests follow the plugin from Initialize to
 * Deinitialize, and the later ones send single commands to a started plugin. A test that needs
 * another machine installs it before the host starts, because that is when the adapters are looked
 * for. Where no command may reach a controller, the log of the traffic is counted.
 */
#include <gmock/gmock.h>

#include "support/host.h"

namespace {

using namespace PI;
using namespace support;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;

using Lifecycle = PluginTest;
using Dispatcher = PluginTest;

TEST_F(Lifecycle, InitializeReportsEachAdapterOnceHoweverOftenItIsSent)
{
    sim::Machine machine = sim::DefaultMachine();
    // Four different numbers, so that two swapped parts of the address would show in the
    // identifier and in the text.
    machine.controllers[1].pci = {.segment = 1, .bus = 7, .device = 2, .function = 3};
    Install(machine);
    ASSERT_EQ(host.Initialize(), ERR_SUCCESS);
    // Forgets the commands of the first Initialize, so the count of 0 below speaks for the second
    // one alone.
    traffic.ClearLog();

    ASSERT_EQ(host.Initialize(), ERR_SUCCESS);
    EXPECT_EQ(traffic.Count(), 0U);
    ASSERT_THAT(host.adapters, SizeIs(2));
    const CAdapterID& id = host.adapters[1];
    EXPECT_EQ(std::tuple(id.m_Segment, id.m_Bus, id.m_Device, id.m_Function, id.m_AdapterUniqueID),
              std::tuple(1, 7, 2, 3, -1));
    EXPECT_EQ(TextOf(host.Adapter(1), PROP_UNIQUE_ID), "PCI:Segment=1&Bus=7&Device=2&Function=3");
}

TEST_F(Lifecycle, AMachineWithoutControllersHasNoSupportedHardware)
{
    Install(sim::Machine{});
    // One leftover entry, which the plugin has to remove although it reports a failure.
    host.adapters.resize(1);
    EXPECT_EQ(host.Send(INITIALIZE, 0, &host.adapters), ERR_NO_SUPPORTED_HARDWARE);
    EXPECT_THAT(host.adapters, IsEmpty());
    EXPECT_EQ(host.Send(SET_ADAPTER_IDS, 0, &host.adapters), ERR_SUCCESS);
    EXPECT_EQ(host.Send(DEINITIALIZE), ERR_SUCCESS);
}

TEST_F(Lifecycle, AControllerThatDoesNotAnswerIsLeftOut)
{
    controller.Fail(sim::Bmic::kIdentifyController);
    host.Start();
    EXPECT_THAT(host.adapters, SizeIs(1));
    // The default machine has 4 drives on one controller and 11 on the other. Finding 11 shows
    // that the silent one adds none.
    EXPECT_THAT(host.Objects(OBJ_PHYSICAL_DRIVE), SizeIs(11));
}

TEST_F(Lifecycle, OnlyTheFirstTenControllersAreTaken)
{
    sim::Machine machine{{sim::LegacyController()}};
    // One legacy and ten modern controllers make eleven. The last has index 10, and it must not
    // receive even one command.
    for (std::uint32_t number = 0; number < 10; ++number) machine.controllers.push_back(sim::ModernController(number));
    Install(machine);
    host.Start();
    EXPECT_THAT(host.adapters, SizeIs(10));
    EXPECT_EQ(sim::Remote(10).Count(), 0U);
}

TEST_F(Lifecycle, ObjectsExistOnlyBetweenInitializeAndDeinitialize)
{
    std::vector<CProperty> properties;
    EXPECT_EQ(host.Send(GET_PROPERTIES, 0, &properties), ERR_INVALID_OBJECT_ID);

    host.Start();
    const ObjectID adapter = host.Adapter().m_ID;
    // The second round shows that shutting down twice is no error.
    for (int i = 0; i < 2; ++i) EXPECT_EQ(host.Send(DEINITIALIZE), ERR_SUCCESS);
    for (const ObjectID id : {kPluginObject, adapter})
        EXPECT_EQ(host.Send(GET_PROPERTIES, id, &properties), ERR_INVALID_OBJECT_ID);
    EXPECT_THAT(host.Topology(), SizeIs(1));

    host.Start();
    EXPECT_GT(host.Adapter().m_ID, adapter) << "an identifier is never used again";
}

TEST_F(Lifecycle, TheCallbackCannotShutItsOwnThreadDown)
{
    _ERROR_CODE result = ERR_SUCCESS;
    auto& callback = host.Plugin().m_ChangeNotification;
    // Replaces the callback but keeps a copy of the old one and calls it, so the host still hears
    // of the change.
    callback = [&, notify = callback](IPLUGINAPI* plugin) {
        result = host.Send(DEINITIALIZE);
        notify(plugin);
    };
    host.Start();
    host.Pass();
    // Shuts down from the test's own thread, which works, and comes before the result is read so
    // that the callback can no longer write to it. The result starts as ERR_SUCCESS, so a callback
    // that never ran would fail the test too.
    EXPECT_EQ(host.Send(DEINITIALIZE), ERR_SUCCESS);
    EXPECT_EQ(result, ERR_GENERAL);
}

TEST_F(Dispatcher, UnknownCommandsObjectsAndNullDataGetAResultCode)
{
    host.Start();
    for (const unsigned command : {0, 11, 12, 15, 1000}) EXPECT_EQ(host.Send(_COMMAND{command}), ERR_INVALID_COMMAND);
    for (const unsigned command : {1, 2, 4, 5, 6, 7, 8, 9, 10, 14}) {
        EXPECT_EQ(host.Send(_COMMAND{command}, kPluginObject), ERR_INVALID_PARAMETER) << command;
    }
    // The list starts with one entry, and a refused request has to leave it empty so that the host
    // cannot take old data for an answer.
    std::vector<COperation> stale(1);
    EXPECT_EQ(host.Send(GET_OPERATIONS, 42, &stale), ERR_INVALID_OBJECT_ID);
    EXPECT_THAT(stale, IsEmpty());
}

TEST_F(Dispatcher, APortGivesItsPropertiesOnlyOneByOne)
{
    host.Start();
    const ObjectID port = host.Objects(OBJ_SAS_PORT).at(0).m_ID;
    std::vector<CProperty> stale(1);
    // The port exists, so the code is not ERR_INVALID_OBJECT_ID. Only the list of all properties
    // is refused, and a single one can be read.
    EXPECT_EQ(host.Send(GET_PROPERTIES, port, &stale), ERR_GENERAL);
    EXPECT_THAT(stale, IsEmpty());

    CProperty name(PROP_NAME, false);
    EXPECT_EQ(host.Send(GET_PROPERTY, port, &name), ERR_SUCCESS);
    EXPECT_THAT(name.m_ValueData.m_String.m_Value, testing::StartsWith("SAS Port "));
    EXPECT_EQ(host.Set(port, name), ERR_INVALID_PROPERTY);
    EXPECT_EQ(host.Check(port, Operation(OP_GET_EVENTS)), ERR_INVALID_OPERATION);
}

TEST_F(Dispatcher, ThePluginObjectDescribesItselfAndCountsEveryRead)
{
    host.Start();
    CProperty lacking(PROP_STATUS, false);
    EXPECT_EQ(host.Send(GET_PROPERTY, kPluginObject, &lacking), ERR_GENERAL);

    const CObject plugin = host.Topology().front();
    EXPECT_EQ(plugin.m_ID, kPluginObject);
    EXPECT_EQ(plugin.m_ChangeCounter, 1U);
    std::vector<int> ids;
    for (const CProperty& property : plugin.m_Properties) ids.push_back(property.m_ID);
    // Literal numbers in a fixed order, so renumbering a constant or moving a property fails here.
    EXPECT_THAT(ids, ElementsAre(30137, 30007, 30099, 30003, 30005));
    EXPECT_EQ(TextOf(plugin, PROP_UNIQUE_ID), "Plugin:ID=315");
    EXPECT_THAT(plugin.m_Operations, ElementsAre(testing::Field(&COperation::m_OperationID, 50002)));
    EXPECT_EQ(host.Execute(kPluginObject, Operation(OP_CREATE_LOGICAL_DRIVE)), ERR_INVALID_OPERATION);
    EXPECT_EQ(host.Set(kPluginObject, Property(PROP_NAME, "other")), ERR_INVALID_PROPERTY);
}

TEST_F(Dispatcher, ThePollIntervalStaysInItsRangeWhateverLimitsTheHostSends)
{
    host.Start();
    // The value is held within the limits that were sent and within 2 to 255. So 60 with a maximum
    // of 40 is stored as 40, 900 with a maximum of 1000 as 255, and -5 with a minimum of -10 as 2.
    const struct {
        int value, minimum, maximum, stored;
    } cases[] = {{60, 2, 255, 60}, {60, 2, 40, 40}, {900, 0, 1000, 255}, {-5, -10, 10, 2}};
    for (const auto& each : cases) {
        EXPECT_EQ(host.Set(kPluginObject, Property(PROP_POLL_INTERVAL, each.value, each.minimum, each.maximum, 1U)),
                  ERR_SUCCESS);
        EXPECT_EQ(ValueOf(host.Topology().front(), PROP_POLL_INTERVAL).m_Range.m_Value, each.stored);
    }
}

}  // namespace
