/*
 * Provides the common ground of the system core tests: hex text for comparing bytes, and a
 * simulated controller with a fixed set of devices. SysCoreTest installs the machine, discovers it
 * through the library and keeps a copy of the controller's descriptor in adapter, from which the
 * helpers derive the devices. Looking up a physical device reads a report and so adds to the
 * traffic; LastCommand therefore belongs right after the call under test.
 */
#pragma once

#include <gmock/gmock.h>

#include <cstdio>
#include <cstring>
#include <span>
#include <string>

#include "support/debug_log.h"
#include "support/simulated_machine.h"
#include "syscore/commands.h"
#include "syscore/descriptor_list.h"
#include "syscore/memory.h"

/// "26 02 00"
inline std::string Hex(std::span<const std::uint8_t> bytes)
{
    std::string text;
    for (const std::uint8_t byte : bytes) {
        // Room for a space, two digits and the terminator.
        char pair[4];
        std::snprintf(pair, sizeof pair, text.empty() ? "%02X" : " %02X", byte);
        text += pair;
    }
    return text;
}

inline std::string Hex(std::span<const std::uint8_t> bytes, std::size_t offset, std::size_t count)
{
    // The range must lie within bytes, as subspan does not check it.
    return Hex(bytes.subspan(offset, count));
}

// Points into the vector, so it is valid only until that is resized or destroyed.
inline DeviceDescriptor* AsDescriptor(sim::Bytes& bytes) { return reinterpret_cast<DeviceDescriptor*>(bytes.data()); }

/// One smartpqi controller: SAS disks 0 and 1 under logical drive 0, SATA SSD 2, expander 16, enclosure processor 17.
class SysCoreTest : public support::SimulatedMachineTest {
protected:
    static constexpr std::uint16_t kSsd = 2;
    static constexpr std::uint16_t kExpander = 16;

    SysCoreTest()
    {
        sim::Controller built = support::ControllerWithDrives(sim::Kind::kModern, 2);
        sim::AddDrives(built, 1, sim::Ssd());
        sim::AddDevice(built, kExpander, sim::Expander()).wwid = 0x5001020304050607;
        sim::AddDevice(built, 17, sim::EnclosureProcessor());
        sim::AddLogicalDrive(built, sim::Raid::k1, {0, 1});
        Install(built);
        const syscore::OwnedDescriptorList controllers(SC_CreateControllerDescriptorList());
        // The list destroys its descriptors at the end of the constructor, so adapter needs a
        // copy.
        adapter.reset(SC_CopyDeviceDescriptor(*controllers.begin()));
    }

    syscore::OwnedDescriptor LogicalDrive(std::uint16_t number) const
    {
        return syscore::OwnedDescriptor(SC_CreateSingleLogicalDeviceDescriptor(adapter.get(), number));
    }

    syscore::OwnedDescriptor PhysicalDevice(std::uint16_t number) const
    {
        for (auto* device : syscore::OwnedDescriptorList(SC_CreateAllPhysicalDeviceDescriptorList(adapter.get()))) {
            // A device without a number compares as different and is skipped.
            if (syscore::GetProperty<std::uint16_t>(device, kDevicePropertyNumber) != number) continue;
            return syscore::OwnedDescriptor(SC_CopyDeviceDescriptor(device));
        }
        return nullptr;
    }

    static void SetProtocol(DeviceDescriptor* descriptor, std::uint16_t protocol)
    {
        // Two bytes match the length of the protocol record, which the change requires.
        SC_ChangeDeviceSystemProperty(descriptor, kDevicePropertyProtocol, &protocol, sizeof protocol);
    }

    sim::Command LastCommand() const
    {
        const auto commands = traffic.Commands();
        // With no commands the index wraps to a huge value, and at throws instead of reading out
        // of bounds.
        return commands.at(commands.size() - 1);
    }

    syscore::OwnedDescriptor adapter;
};
