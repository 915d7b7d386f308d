// Start-up, a rescan and every change, again and again: first with its first command or allocation failing, then with
// its second, and so on to the last. The sanitizers watch for crashes and leaks, and the machine for harmful writes.

#include "support/controller_facts.h"
#include "support/failing_allocation.h"
#include "system/changes.h"

namespace {

using namespace support;
using namespace support::changes;

struct Trouble {
    const char* name;
    std::optional<sim::Fault> of_command;  ///< Without it, an allocation fails.
};

const Trouble kTransport{"Transport", sim::InvokeFailure()};
const Trouble kCheckCondition{"CheckCondition", sim::CheckCondition()};
const Trouble kNoMemory{"NoMemory", std::nullopt};

void PrintTo(const Trouble& trouble, std::ostream* out) { *out << trouble.name; }

class Sweep : public Rig {
protected:
    Sweep()
    {
        bystander = sim::LegacyController();
        bystander.pci = {.bus = 3};
    }

    /// Runs `round` until the step that it passes to Disturbed gets through without meeting the trouble.
    void ForEachPosition(const Trouble& trouble, const std::function<void()>& round)
    {
        trouble_ = trouble;
        for (position_ = 1, struck_ = true; struck_ && !HasFailure(); ++position_) {
            SCOPED_TRACE("position " + std::to_string(position_));
            host.Reload();
            round();
            ExpectNoObjection();
            EXPECT_THAT(controller.Writes(), testing::IsEmpty());
        }
        const int positions = static_cast<int>(position_) - 2;
        EXPECT_TRUE(positions > 0 || !trouble.of_command) << "a change need not allocate, but it sends a command";
        RecordProperty("positions", positions);
    }

    _ERROR_CODE Disturbed(const std::function<_ERROR_CODE()>& step)
    {
        if (!trouble_.of_command) {
            const FailingAllocation allocation(position_);
            const _ERROR_CODE result = step();
            struck_ = allocation.HasStruck();
            return result;
        }
        traffic.ClearLog();
        traffic.FailNth(position_, *trouble_.of_command);
        const _ERROR_CODE result = step();
        const auto failed = traffic.Commands(sim::kAnyCommand, {.skip = position_ - 1, .times = 1});
        traffic.Heal();
        struck_ = !failed.empty();
        if (struck_ && failed[0].is_write && !IsHousekeeping(failed[0])) {
            EXPECT_NE(result, ERR_SUCCESS) << "a write failed";
        }
        return result;
    }

    /// A clearing is done once the controller has taken it, whatever becomes of the cache settings that follow.
    bool HasCleared() const { return traffic.Count(sim::Bmic::kClearConfiguration) != 0; }

private:
    /// The wiping of partition tables before a deletion, and the cache settings after a clearing.
    bool IsHousekeeping(const sim::Command& write) const
    {
        return write.code == sim::Scsi::kWrite16 || (write.code == sim::Bmic::kSetCache && HasCleared());
    }

    Trouble trouble_{};
    unsigned position_ = 0;
    bool struck_ = false;
};

// Reading

class ReadingSweep : public Sweep, public testing::WithParamInterface<Trouble> {
protected:
    /// Both kinds of controller, and one of everything that a scan reads.
    void InstallMachine()
    {
        sim::Machine machine{
            {ControllerWithDrives(sim::Kind::kLegacy, 2), ControllerWithDrives(sim::Kind::kModern, 3)}};
        machine.controllers[kTarget].pci = {.bus = 9};
        for (sim::Controller& each : machine.controllers)
            sim::AddLogicalDrive(each, sim::Raid::k1, {0, 1}, kVolumeBlocks);
        sim::Controller& modern = machine.controllers[kTarget];
        modern.logical_drives[0].spares = {2};
        sim::AddDevice(modern, 3, sim::Ssd());
        sim::AddDevice(modern, 16, sim::Expander());
        sim::AddDevice(modern, 17, sim::EnclosureProcessor());
        Install(std::move(machine));
    }

    /// One pass, which rescans every controller.
    _ERROR_CODE Rescan()
    {
        for (const sim::Remote& each : {controller, target}) each.Do(sim::LogEvent, {.event_class = 5});
        const unsigned seen = host.Notifications();
        host.Wake();
        host.AwaitNotification(seen);
        return ERR_SUCCESS;
    }

    /// What the host sees, without the identifiers, which differ from one start to the next.
    Facts View()
    {
        Facts view;
        for (const CObject& object : host.Topology()) {
            for (const CProperty& property : object.m_Properties) {
                const auto& value = property.m_ValueData;
                view[TextOf(object, PROP_UNIQUE_ID) + " " + PropertyIDToString(property.m_ID)] =
                    value.m_String.m_Value + "/" + std::to_string(value.m_Long.m_Value) + "/" +
                    std::to_string(value.m_Choice.m_Value);
            }
        }
        return view;
    }

    void ExpectRecovery(const Facts& healthy)
    {
        EXPECT_FALSE(AnythingBusy());
        EXPECT_FALSE(host.Json().empty());
        Rescan();
        host.Pass();
        EXPECT_EQ(Deviations(View(), healthy), "");
        EXPECT_THAT(traffic.Writes(), testing::IsEmpty());
    }

    Facts HealthyView()
    {
        InstallMachine();
        host.Start();
        host.Pass();
        return View();
    }
};

TEST_P(ReadingSweep, StartUp)
{
    const Facts healthy = HealthyView();
    ForEachPosition(GetParam(), [&] {
        InstallMachine();
        Disturbed([&] { return host.Initialize(); });
        // A controller that was left out is found by the next start; all else by the next rescan.
        if (host.adapters.size() < 2) host.Reload();
        host.Start();
        ExpectRecovery(healthy);
    });
}

TEST_P(ReadingSweep, Rescan)
{
    const Facts healthy = HealthyView();
    ForEachPosition(GetParam(), [&] {
        InstallMachine();
        host.Start();
        Disturbed([&] { return Rescan(); });
        EXPECT_GT(traffic.Count(sim::Bmic::kIdentifyController), 0U);
        ExpectRecovery(healthy);
    });
}

INSTANTIATE_TEST_SUITE_P(, ReadingSweep, testing::Values(kTransport, kCheckCondition, kNoMemory),
                         testing::PrintToStringParamName());

// Changing

class ChangingSweep : public Sweep, public testing::WithParamInterface<std::tuple<Change, Trouble>> {
protected:
    /// With data to lose, and with settings that a failed read cannot hit by chance.
    void LoadFor(const Change& change)
    {
        Load([&](sim::Controller& c) {
            if (change.prepare) change.prepare(c);
            for (auto& volume : c.logical_drives) volume.second.sectors[0] = BootSector();
            c.settings.surface_scan_priority = 7;
            c.settings.parallel_surface_scans = 2;
            c.settings.mnp_delay = 45;
        });
    }

    Facts Now() const
    {
        Facts facts = FactsOf(target.State());
        if (clears) std::erase_if(facts, [](const auto& fact) { return fact.first.starts_with("cache"); });
        return facts;
    }

    bool clears = false;
};

TEST_P(ChangingSweep, DoesAllThatWasAskedOrSaysSoAndNeverAnythingElse)
{
    const Change& change = std::get<Change>(GetParam());
    LoadFor(change);
    ASSERT_EQ(change.request(*this), ERR_SUCCESS);
    clears = HasCleared();
    const Facts wanted = Now();

    ForEachPosition(std::get<Trouble>(GetParam()), [&] {
        LoadFor(change);
        const Facts before = Now();
        ASSERT_NE(before, wanted);
        const ObjectID adapter = Adapter().m_ID;
        _ERROR_CODE result = Disturbed([&] { return change.request(*this); });
        const Facts after = Now();
        EXPECT_EQ(Deviations(after, result == ERR_SUCCESS ? wanted : before, wanted), "") << "result " << result;
        if (result != ERR_SUCCESS || !change.stays_busy) {
            EXPECT_EQ(host.Check(adapter, Operation(OP_SCAN_CONFIGURATION)), ERR_SUCCESS);
        }

        if (after == before) {
            EXPECT_EQ(change.request(*this), ERR_SUCCESS) << "the second attempt";
            EXPECT_EQ(Deviations(Now(), wanted), "") << "the second attempt";
        } else {
            EXPECT_EQ(host.Execute(adapter, Creation(VAL_RAID0, {11})), ERR_SUCCESS) << "the next request";
        }
    });
}

std::string NameOf(const testing::TestParamInfo<ChangingSweep::ParamType>& info)
{
    return std::string(std::get<Change>(info.param).name) + "_" + std::get<Trouble>(info.param).name;
}

INSTANTIATE_TEST_SUITE_P(, ChangingSweep,
                         testing::Combine(testing::ValuesIn(Changes()),
                                          testing::Values(kTransport, kCheckCondition, kNoMemory)),
                         NameOf);

}  // namespace
