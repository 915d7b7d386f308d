#pragma once

#include "fixture.h"
#include "sim/incidents.h"
#include "storagecore/array.h"
#include "storagecore/physical_drive.h"

/// For the operations that rewrite every logical drive of an array.
template <class Base>
class LiveArrayFixture : public Base {
protected:
    static constexpr std::uint64_t kBlocks = 1'044'480;

    /// Eight disks; one logical drive of each of the levels lies on `drives`.
    static sim::Controller WithArray(std::initializer_list<sim::Raid> levels, const sim::Numbers& drives,
                                     sim::Kind kind = sim::Kind::kModern)
    {
        sim::Controller built = support::ControllerWithDrives(kind, 8);
        for (const sim::Raid level : levels) sim::AddLogicalDrive(built, level, drives, kBlocks);
        return built;
    }

    /// With encryption set up and on. The passwords are "Officer#1" and "User#2345".
    static sim::Controller Encrypting(sim::Controller built)
    {
        built.settings.identify.set(wire::IDENTIFY_CONTROLLER::encryption_enabled, true);
        built.settings.identify.set(wire::IDENTIFY_CONTROLLER::encryption_configured, true);
        built.settings.identify.set(wire::IDENTIFY_CONTROLLER::local_key_management, true);
        built.encryption = {.passwords = {"Officer#1", "User#2345"}, .master_key = "The master key"};
        return built;
    }

    sim::LogicalDrive Volume(std::uint16_t number) const { return this->controller.LogicalDrives().at(number); }

    sim::Bytes Sent(sim::Bmic command, std::size_t position = 0) const
    {
        return this->controller.Commands(command).at(position).payload;
    }

    void Lose(std::uint16_t drive)
    {
        this->controller.Do(sim::FailDrive, drive);
        this->Rescan();
    }
};

using LiveArrayTest = LiveArrayFixture<StorageCoreTest>;

inline sim::Bytes Slice(const sim::Bytes& bytes, std::size_t offset, std::size_t length)
{
    const auto part = std::span(bytes).subspan(offset, length);
    return {part.begin(), part.end()};
}
