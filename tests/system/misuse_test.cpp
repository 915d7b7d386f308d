// A host that breaks the rules gets a result code, and its controllers stay as they are.

#include "two_controllers.h"

namespace {

using namespace PI;
using namespace support;
using testing::IsEmpty;
using Misuse = TwoControllersTest;

/// The property once in each of the other types: as a new one, and with its proper value left in the unused holder.
std::vector<CProperty> Mistyped(const CProperty& proper)
{
    std::vector<CProperty> all;
    // The arguments select an overload of SetValue, and that sets the type. Each call tries a
    // blank property and a copy of the proper one, and drops the result when its type turns out to
    // be the right one.
    const auto add = [&](const auto&... value) {
        for (CProperty property : {CProperty(proper.m_ID, true), proper}) {
            property.SetValue(value...);
            if (property.m_Type != proper.m_Type) all.push_back(std::move(property));
        }
    };
    // One call for each kind of value. They are small and plausible, so that the type and not an
    // absurd value is the reason to refuse.
    add("1");
    add(true);
    add(std::uint64_t{1});
    add(std::int64_t{1});
    add(1.0F);
    add(1, std::vector{1});
    add(1, 0, 9, 1U);
    add(std::vector{1}, std::vector{1});
    add(Values{1});
    return all;
}

TEST_F(Misuse, AValueOfTheWrongTypeIsRefused)
{
    // Gives the later requests something they could really work on: array 2 has a fourth drive to
    // remove, and array 3 has a failed member to heal.
    Load([](sim::Controller& c) {
        sim::AddLogicalDrive(c, sim::Raid::k5, {8, 9, 10, 11}, kVolumeBlocks);
        sim::AddLogicalDrive(c, sim::Raid::k1, sim::AddDrives(c, 2), kVolumeBlocks);
        sim::FailDrive(c, 12);
    });
    using Request = std::function<_ERROR_CODE(const CProperty&)>;
    const auto set = [this](const CObject& object) -> Request {
        return [this, id = object.m_ID](const CProperty& value) { return host.Set(id, value); };
    };
    // Builds a new operation for every call, so nothing of an earlier value stays in it. The other
    // parameters keep their proper types.
    const auto run = [this](const CObject& object, _OPERATION_ID operation, auto... others) -> Request {
        return [=, this](const CProperty& value) { return Run(object, With(operation, value, others...)); };
    };
    const CObject adapter = Adapter();
    // The stored creation is changed on each call, hence mutable. Its options are replaced as a
    // whole, so only the one under test is sent.
    const Request create = [&, creation = Creation(VAL_RAID1, {6, 7})](const CProperty& option) mutable {
        creation.m_LogicalDrives[0].m_Properties = {option};
        return Run(adapter, creation);
    };
    // Creating a spare takes both parameters. While one is mistyped the other stays correct, so
    // the refusal can be put down to the mistyped one.
    const CProperty array = Property(PROP_LONG_PARAM, std::uint64_t{0});
    const CProperty spare_type = Choice(PROP_CHOICE_PARAM, VAL_DEDICATED);

    // Each pair holds a property of the right type and the request that takes it. The proper value
    // itself is never sent; only its mistyped variants are.
    const std::pair<CProperty, Request> cases[] = {
        {Property(PROP_POLL_INTERVAL, 30, 2, 255, 1U), set(host.Topology().front())},
        {Choice(PROP_REBUILD_PRIORITY, VAL_LOW), set(adapter)},
        {Choice(PROP_CONTROLLER_MODE, VAL_MIXED), set(adapter)},
        {Property(PROP_PARALLEL_SURFACE_SCAN_CURR_COUNT, std::uint64_t{4}), set(adapter)},
        {Choice(PROP_ARRAY_SPARE_TYPE, VAL_AUTOREPLACE), set(Array(1))},
        {Property(PROP_NAME, "Archive"), set(Volume(1))},
        {Property(PROP_MULTI_LONG_PARAM, Values{6}), run(Array(1), OP_ADD_DISK)},
        {Property(PROP_MULTI_LONG_PARAM, Values{8}), run(Array(2), OP_REMOVE_DISK)},
        {Property(PROP_MULTI_LONG_PARAM, Values{6}), run(Array(3), OP_HEAL_ARRAY)},
        {array, run(Drive(6), OP_CREATE_ARRAY_HOTSPARE, spare_type)},
        {spare_type, run(Drive(6), OP_CREATE_ARRAY_HOTSPARE, array)},
        {Property(PROP_SIGNED_LONG_PARAM, std::int64_t{0}), run(Drive(5), OP_DELETE_ARRAY_HOTSPARE)},
        {Property(PROP_NAME, "Archive"), create},
        {Choice(PROP_PARITY_INITIALIZATION_TYPE, VAL_RAPID), create},
        {Choice(PROP_SSD_OPO, VAL_ENABLED), create},
    };
    for (const auto& [proper, request] : cases) {
        for (const CProperty& value : Mistyped(proper)) {
            SCOPED_TRACE(PropertyIDToString(value.m_ID) + " of type " + std::to_string(value.m_Type));
            EXPECT_NE(request(value), ERR_SUCCESS);
            // Stops at the first write, because the cases after it would run on a controller that
            // has already been changed.
            ASSERT_THAT(target.Writes(), IsEmpty());
        }
    }
    EXPECT_FALSE(AnythingBusy());
}

TEST_F(Misuse, NoRequestReachesAControllerBeforeInitializeOrAfterDeinitialize)
{
    Load();
    const ObjectID volume = Volume(0).m_ID;
    // Runs twice, after Deinitialize and on a reloaded plugin that has not been initialized, and
    // expects the same answers from both.
    const auto expect_nothing_there = [&] {
        // Starts the count from zero, so the check at the end covers everything sent in this run
        // and nothing from before.
        traffic.ClearLog();
        std::vector<CProperty> properties;
        std::vector<COperation> operations;
        CProperty name = Property(PROP_NAME, "Archive");
        COperation deletion = Operation(OP_DELETE);
        const std::pair<_COMMAND, void*> requests[] = {
            {GET_PROPERTIES, &properties}, {GET_PROPERTY, &name},        {SET_PROPERTY, &name},
            {GET_OPERATIONS, &operations}, {CHECK_OPERATION, &deletion}, {EXECUTE_OPERATION, &deletion},
        };
        for (const auto& [command, data] : requests) {
            // The identifier of the volume was valid before the shutdown, so it shows that an old
            // identifier finds nothing.
            for (const ObjectID id : {ObjectID{0}, kPluginObject, volume}) {
                EXPECT_EQ(host.Send(command, id, data), ERR_INVALID_OBJECT_ID) << command;
            }
            // Missing data is reported ahead of the unknown object: the same identifier with data
            // gives ERR_INVALID_OBJECT_ID.
            EXPECT_EQ(host.Send(command, volume, nullptr), ERR_INVALID_PARAMETER) << command;
        }
        EXPECT_EQ(host.Send(SET_ADAPTER_IDS, 0, &host.adapters), ERR_SUCCESS);
        EXPECT_THAT(host.Objects(OBJ_SAS_ADAPTER), IsEmpty());
        // Even without adapters the host gets a valid document, an empty array.
        EXPECT_EQ(host.Json(), "[]");
        EXPECT_THAT(host.TakeEvents(), IsEmpty());
        EXPECT_EQ(host.Send(DEINITIALIZE), ERR_SUCCESS);
        EXPECT_EQ(traffic.Count(), 0U);
    };

    ASSERT_EQ(host.Send(DEINITIALIZE), ERR_SUCCESS);
    expect_nothing_there();
    host.Reload();
    expect_nothing_there();
}

}  // namespace
