#pragma once

#include <gtest/gtest.h>

#include "sim/builders.h"
#include "sim/control.h"

namespace support {

/// A record of a class that the host has no event for: it only has the controller rescanned.
inline const sim::Event kRecordWithoutHostEvent{.event_class = 0x7FFF};

/// A test on a simulated machine, by default sim::DefaultMachine(). It fails when the machine has objected to a command
/// or a management handle is left open. A test that provokes an objection collects it with sim::TakeObjections().
class SimulatedMachineTest : public ::testing::Test {
protected:
    SimulatedMachineTest() { sim::Install(sim::DefaultMachine()); }

    ~SimulatedMachineTest() override
    {
        ExpectNoObjection();
        EXPECT_EQ(sim::OpenHandles(), 0U) << "management handles were left open";
    }

    static void Install(sim::Machine machine)
    {
        ExpectNoObjection();
        sim::Install(std::move(machine));
    }

    /// A machine with this one controller.
    static void Install(sim::Controller only) { Install(sim::Machine{{std::move(only)}}); }

    static void ExpectNoObjection()
    {
        for (const std::string& objection : sim::TakeObjections())
            ADD_FAILURE() << "the machine objects: " << objection;
    }

    const sim::Remote controller{0};  ///< The first controller, or the only one.
    const sim::Traffic traffic{};     ///< The commands of all controllers.
};

/// A controller of either kind with `drives` like disks, numbered from 0.
inline sim::Controller ControllerWithDrives(sim::Kind kind, std::size_t drives, const sim::Device& model = sim::Hdd())
{
    sim::Controller built = kind == sim::Kind::kModern ? sim::ModernController() : sim::LegacyController();
    sim::AddDrives(built, drives, model);
    return built;
}

}  // namespace support
