// What a host that only reads the document and the events learns about its machine.

#include <gmock/gmock.h>
#include <rapidjson/document.h>
#include <rapidjson/pointer.h>

#include "pi/plugin_helper.h"
#include "sim/incidents.h"
#include "support/host.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using Texts = std::vector<std::string>;

// Keeps the parsed document between calls. Paths are JSON pointers whose first part is the
// position of the adapter, and they can be looked up only after Read or News has filled the
// document.
class Document : public support::PluginTest {
protected:
    void Read() { ASSERT_FALSE(document.Parse(host.Json()).HasParseError()); }

    const rapidjson::Value& At(const std::string& path)
    {
        // Get gives null for a path that does not exist. The exception ends the test with the path
        // in its message, where using the null would crash. The returned reference holds until the
        // next Read replaces the document.
        const rapidjson::Value* value = rapidjson::Pointer(path).Get(document);
        if (!value) throw std::out_of_range("the document has no " + path);
        return *value;
    }

    std::string Text(const std::string& path) { return At(path).GetString(); }

    std::vector<int> Numbers(const std::string& path)
    {
        std::vector<int> numbers;
        // The path has to exist even when nothing is in it: an empty array gives no numbers, while
        // a missing one throws.
        for (const auto& entry : At(path).GetArray()) numbers.push_back(entry["@Nr"].GetInt());
        return numbers;
    }

    /// Lets the worker run, reads the document again, and gives the texts of the new events.
    Texts News()
    {
        host.Pass();
        Read();
        Texts texts;
        for (PI::CEvent& event : host.TakeEvents()) {
            const auto fields = PI::CPluginHelper::StringifyEventMessage(event);
            std::map<std::string, std::string> message(fields.begin(), fields.end());
            // A field that the message lacks becomes an empty string here, which the comparison of
            // the whole text then exposes.
            texts.push_back(message["Severity"] + " " + message["Description"]);
        }
        return texts;
    }

    rapidjson::Document document;
};

TEST_F(Document, PlacesEverythingOfTheDefaultMachineUnderItsOwnAdapter)
{
    ASSERT_EQ(host.Initialize(), PI::ERR_SUCCESS);
    // Only the second adapter gets a number of its own. The first keeps what Initialize gave it
    // and has to appear as 0, its position.
    host.adapters.at(1).m_AdapterUniqueID = 42;
    ASSERT_EQ(host.Send(PI::SET_ADAPTER_IDS, 0, &host.adapters), PI::ERR_SUCCESS);
    Read();

    EXPECT_EQ(At("/0/AdapterNumber").GetInt(), 0);
    EXPECT_THAT(Numbers("/0/Port/0/PhysicalDrive"), ElementsAre(0, 1, 2, 3));
    EXPECT_THAT(Numbers("/0/Port/1/PhysicalDrive"), IsEmpty());
    EXPECT_THAT(Numbers("/0/Array/0/Layout/Container/PhysicalDrive"), ElementsAre(0, 1));
    EXPECT_EQ(Text("/0/Port/0/PhysicalDrive/1/Layout/0/Name"), "Boot");
    EXPECT_THAT(Numbers("/0/BBU"), ElementsAre(0));

    EXPECT_EQ(At("/1/AdapterNumber").GetInt(), 42);
    EXPECT_THAT(Numbers("/1/Port/0/Enclosure/0/PhysicalDrive"), ElementsAre(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10));
    EXPECT_EQ(Text("/1/Port/0/Enclosure/0/PhysicalDrive/1/Layout/0/Name"), "System");
    // Drive 5 belongs to no array's data drives but is a spare, so it names array 1 as the one it
    // guards.
    EXPECT_EQ(At("/1/Port/0/Enclosure/0/PhysicalDrive/5/GuardedArrays/0").GetInt(), 1);
    EXPECT_EQ(Text("/1/LogicalDrive/1/RAIDLevel"), "RAID-5");
    EXPECT_THAT(Numbers("/1/LogicalDrive/1/Layout/Container/PhysicalDrive"), ElementsAre(2, 3, 4));
    EXPECT_THAT(Numbers("/1/Array/1/Layout/Container/LogicalDrive"), ElementsAre(1));
    EXPECT_THAT(Numbers("/1/BBU"), ElementsAre(0));
}

TEST_F(Document, AFailureTheSparesRebuildAndTheReturnToHealthArriveInOrderOnceEach)
{
    sim::Controller modern = support::ControllerWithDrives(sim::Kind::kModern, 4);
    // Three of the four drives carry the data and the fourth is the spare, so a single failure
    // leaves the volume degraded with a drive ready to rebuild onto.
    sim::AddLogicalDrive(modern, sim::Raid::k5, {0, 1, 2}).spares = {3};
    Install(modern);
    host.Start();
    // Shows that starting causes no events, so the later ones come from the failure. It also reads
    // the document, which the adapter's name below is taken from.
    EXPECT_THAT(News(), IsEmpty());
    const std::string adapter = "Adapter " + Text("/0/Name") + ": ";
    const std::string state_change = "INFORMATION " + adapter + "State change on logical drive 0 to ";

    controller.Do(sim::FailDrive, 1);
    EXPECT_THAT(News(),
                ElementsAre("WARNING " + adapter + "Disk failed, Port=CN0 Box=1 Bay=2", state_change + "DEGRADED"));
    EXPECT_EQ(Text("/0/Port/0/PhysicalDrive/1/Status"), "Failed");
    EXPECT_EQ(Text("/0/LogicalDrive/0/Status"), "Degraded");

    // Halfway through the rebuild. The reported progress may differ from 50 by one, which allows
    // for rounding.
    controller.Do(sim::StepRebuild, 0, 50);
    EXPECT_THAT(News(), ElementsAre(state_change + "REBUILDING"));
    EXPECT_EQ(Text("/0/LogicalDrive/0/Activity"), "Rebuilding");
    EXPECT_NEAR(At("/0/LogicalDrive/0/RebuildProgress").GetInt(), 50, 1);

    controller.Do(sim::StepRebuild, 0, 100);
    EXPECT_THAT(News(), ElementsAre(state_change + "OK"));
    EXPECT_EQ(Text("/0/LogicalDrive/0/Status"), "Operational");
    EXPECT_EQ(Text("/0/LogicalDrive/0/Activity"), "Idle");

    // Another pass over an unchanged controller must not repeat an event.
    EXPECT_THAT(News(), IsEmpty());
}

TEST_F(Document, ARebootTellsOfTheModesThatItPutsInForce)
{
    const sim::Remote modern(1);
    host.Start();
    // The name of the adapter is looked up below, and no call of News has read the document by
    // then.
    Read();
    modern.Edit([](sim::Controller& c) {
        // Both edits touch only the pending modes. They take effect with the reboot, and a single
        // pass then has to report the connectors first and the power mode second.
        c.settings.power.set(wire::POWER_MODE::pending_mode, static_cast<std::uint32_t>(wire::PowerMode::kBalanced));
        c.connectors[2].pending_mode = sim::Mode::kHba;
    });
    modern.Do(sim::Reboot);
    const std::string adapter = "INFORMATION Adapter " + Text("/1/Name") + ": ";
    EXPECT_THAT(News(), ElementsAre(adapter + "Connector modes were changed",
                                    adapter + "Controller Power Mode:Balanced Next Mode:Balanced Warning:None "
                                              "D-State:D0 P-Rate:100"));
}

}  // namespace
