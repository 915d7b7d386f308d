// Every change: once accepted by the controller, and once refused.

#include "changes.h"
#include "pi/plugin_helper.h"

namespace {

using namespace support;
using namespace support::changes;
using testing::ContainsRegex;
using testing::ElementsAreArray;
using testing::Not;

class EveryChange : public Rig, public testing::WithParamInterface<Change> {};

TEST_P(EveryChange, ReachesTheControllerAndShowsAfterAPassWithTheEventsThatItLogs)
{
    Load(GetParam().prepare);
    ASSERT_EQ(GetParam().request(*this), ERR_SUCCESS);
    // Without this, a request that reports success but sends nothing could pass in rows whose
    // state already fits.
    EXPECT_FALSE(target.Writes().empty());
    EXPECT_EQ(Check(Adapter(), OP_SCAN_CONFIGURATION), GetParam().stays_busy ? ERR_ADAPTER_BUSY : ERR_SUCCESS);

    RunAPass();
    EXPECT_FALSE(AnythingBusy());
    GetParam().expect(*this);
    std::vector<std::string> texts;
    for (CEvent& event : host.TakeEvents()) {
        const auto fields = CPluginHelper::StringifyEventMessage(event);
        const std::string text = std::map(fields.begin(), fields.end()).at("Description");
        // A percent sign with a digit would be a placeholder that no argument has filled.
        EXPECT_THAT(text, Not(ContainsRegex("%[0-9]")));
        // Cuts the adapter's name and the two characters after it, so "Adapter X: Disk failed"
        // becomes "Disk failed".
        texts.push_back(text.substr(text.find(": ") + 2));
    }
    EXPECT_THAT(texts, ElementsAreArray(GetParam().events));
}

TEST_P(EveryChange, FailsWithNothingLeftBusyWhenTheControllerRefuses)
{
    Load(GetParam().prepare);
    // Fails writes only, so the plugin can still read the controller while it handles the refusal.
    target.Fail(sim::kAnyCommand, {.is_write = true});
    EXPECT_EQ(GetParam().request(*this), GetParam().refused);
    EXPECT_FALSE(AnythingBusy());

    target.Heal();
    // Sent again without a new load, so a lock or a half-made change left by the failure would
    // show here.
    EXPECT_EQ(GetParam().request(*this), ERR_SUCCESS) << "the failure left something behind";
}

INSTANTIATE_TEST_SUITE_P(, EveryChange, testing::ValuesIn(Changes()), testing::PrintToStringParamName());

using OneChange = Rig;

TEST_F(OneChange, DeletesASpareThatTheModelDoesNotKnowYet)
{
    Load([](sim::Controller& c) { c.logical_drives[1].spares = {}; });
    // Changes the controller behind the plugin's back: the model was loaded without a spare, and
    // the controller now has drive 5.
    target.Edit([](sim::Controller& c) { c.logical_drives[1].spares = {5}; });
    Check(Volume(0), OP_START_OCE);  // The storage core reads the controller again; the model stays.
    EXPECT_EQ(Run(Drive(5), DeleteSpare(1)), ERR_SUCCESS);
    EXPECT_EQ(Stored(1).spares, Numbers{});
}

}  // namespace
