// Two like controllers with the same drive numbers, whose PCI addresses also give the same adapter number. All requests
// go to the second, and the test fails if the first is written to.
#pragma once

#include <gmock/gmock.h>

#include <functional>

#include "sim/incidents.h"
#include "support/host.h"

namespace support {

using Values = std::vector<std::uint64_t>;

/// 100 GiB in whole cylinders.
inline constexpr std::uint64_t kVolumeBlocks = 209'712'000;

/// Logical drive 0, "System", is a RAID 1 on drives 0 and 1. Logical drive 1, "Data", is a RAID 5 on 2 to 4 with the
/// spare 5. Both leave room. Drives 6 to 11 are free.
inline sim::Controller ConfiguredController(std::uint32_t number, sim::PciAddress pci)
{
    sim::Controller built = sim::ModernController(number);
    built.pci = pci;
    sim::AddDrives(built, 12);
    sim::AddLogicalDrive(built, sim::Raid::k1, {0, 1}, kVolumeBlocks).label = "System";
    sim::LogicalDrive& data = sim::AddLogicalDrive(built, sim::Raid::k5, {2, 3, 4}, kVolumeBlocks);
    data.label = "Data";
    data.spares = {5};
    return built;
}

template <class... Parameters>
PI::COperation With(PI::_OPERATION_ID id, Parameters... parameters)
{
    PI::COperation operation = Operation(id);
    operation.m_Properties = {parameters...};
    return operation;
}

inline PI::COperation WithDrives(PI::_OPERATION_ID id, const Values& drives)
{
    return With(id, Property(PI::PROP_MULTI_LONG_PARAM, drives));
}

inline PI::COperation CreateSpare(std::uint64_t array, PI::_PROPERTY_VALUE type = PI::VAL_DEDICATED)
{
    return With(PI::OP_CREATE_ARRAY_HOTSPARE, Choice(PI::PROP_CHOICE_PARAM, type),
                Property(PI::PROP_LONG_PARAM, array));
}

inline PI::COperation DeleteSpare(std::int64_t array)
{
    return With(PI::OP_DELETE_ARRAY_HOTSPARE, Property(PI::PROP_SIGNED_LONG_PARAM, array));
}

inline PI::COperation Migration(PI::_PROPERTY_VALUE level, PI::_PROPERTY_VALUE strip)
{
    PI::COperation operation = Operation(PI::OP_MIGRATE_LOGICAL_DRIVE);
    PI::CLogicalDrive& request = operation.m_LogicalDrives.emplace_back();
    request.m_RaidLevel = level;
    request.m_StripeSize = strip;
    return operation;
}

class TwoControllersTest : public PluginTest {
public:
    using Preparation = std::function<void(sim::Controller&)>;
    using PluginTest::host;

    static constexpr std::size_t kTarget = 1;

    ~TwoControllersTest() override { EXPECT_THAT(controller.Writes(), ::testing::IsEmpty()); }

    /// Leaves the worker off, so that nothing but the requests sends commands or clears busy marks.
    void Load(const Preparation& prepare = {})
    {
        sim::Machine machine{{bystander, ConfiguredController(1, {.bus = 1, .function = 1})}};
        if (prepare) prepare(machine.controllers[kTarget]);
        machine.controllers[kTarget].events.clear();
        Install(std::move(machine));
        ASSERT_EQ(host.Initialize(), PI::ERR_SUCCESS);
        traffic.ClearLog();
    }

    void RunAPass()
    {
        ASSERT_EQ(host.Send(PI::SET_ADAPTER_IDS, 0, &host.adapters), PI::ERR_SUCCESS);
        host.Pass();
    }

    PI::CObject Adapter() { return host.Adapter(kTarget); }
    PI::CObject Array(std::uint64_t number) { return host.Array(number, kTarget); }
    PI::CObject Volume(std::uint64_t number) { return host.LogicalDrive(number, kTarget); }
    PI::CObject Drive(std::uint64_t number) { return host.Drive(number, kTarget); }
    std::size_t VolumeCount() { return host.Objects(PI::OBJ_LOGICAL_DRIVE, kTarget).size(); }
    sim::LogicalDrive Stored(std::uint16_t number) const { return target.LogicalDrives().at(number); }

    PI::_ERROR_CODE Run(const PI::CObject& object, const PI::COperation& operation)
    {
        return host.Execute(object.m_ID, operation);
    }
    PI::_ERROR_CODE Run(const PI::CObject& object, PI::_OPERATION_ID id) { return Run(object, Operation(id)); }
    PI::_ERROR_CODE Check(const PI::CObject& object, PI::_OPERATION_ID id)
    {
        return host.Check(object.m_ID, Operation(id));
    }
    PI::_ERROR_CODE Set(const PI::CObject& object, const PI::CProperty& property)
    {
        return host.Set(object.m_ID, property);
    }

    /// The operation as it comes back from a successful execution.
    PI::COperation Ask(const PI::CObject& object, PI::COperation operation)
    {
        EXPECT_EQ(host.Send(PI::EXECUTE_OPERATION, object.m_ID, &operation), PI::ERR_SUCCESS);
        return operation;
    }

    /// A request for the largest logical drive, with strips of 256K.
    PI::COperation Creation(PI::_PROPERTY_VALUE level, const Values& drives)
    {
        PI::COperation operation = Migration(level, PI::VAL_256K);
        operation.m_OperationID = PI::OP_CREATE_LOGICAL_DRIVE;
        PI::CContainer& span = operation.m_LogicalDrives[0].m_Containers.emplace_back();
        for (const std::uint64_t number : drives) span.m_Drives.emplace_back().m_ObjectID = Drive(number).m_ID;
        return operation;
    }

    bool AnythingBusy() { return std::ranges::any_of(host.Topology(), &PI::CObject::m_Locked); }

    sim::Controller bystander = ConfiguredController(0, {.bus = 3});  ///< What Load puts in the first place.
    const sim::Remote target{kTarget};
};

}  // namespace support
