/*
 * Builds controller event records by hand and follows them through conversion, collection and
 * draining. The conversion tests turn one record into a plug-in event and read its id, severity
 * and placeholders. The collection tests pass whole lists through AddEvt, which picks the adapter
 * by its data area, and look at the events and descriptions that come out. The last test feeds two
 * handlers, which keep records outside their arguments until DrainControllers takes them, so
 * records left there would turn up in a later drain.
 */
#include <gmock/gmock.h>

#include <map>

#include "events/collection.h"
#include "events/conversion.h"
#include "events/event_table.h"
#include "pi/plugin_helper.h"
#include "unconfirmed_values.h"
#include "vek/waiter.h"

namespace ESXI_Vaduderez {
namespace {

using testing::ElementsAre;
using testing::Field;
using testing::SizeIs;

_ControllerEvent Record(EvtKey codes, std::string_view message = "")
{
    _ControllerEvent record;
    record.set(record.event_class_code, codes.event_class_code);
    record.set(record.event_subclass_code, codes.event_subclass_code);
    record.set(record.event_detail_code, codes.event_detail_code);
    record.set(record.message, message);
    return record;
}

TEST(EventConversion, TheIdsFollowTheOrderOfTheCodesWithoutAGap)
{
    int expected = 12000;
    // Packs a triple into 16 bits, the class in the high byte and the other two codes in four bits
    // each, so counting up visits them in order: 2, 6, 13 is 0x026D. Classes 0 to 16 are covered.
    for (std::uint16_t codes = 0; codes < 17 << 8; ++codes) {
        const auto digit = [codes](int shift, int mask) { return static_cast<std::uint16_t>(codes >> shift & mask); };
        if (const EvtDef* definition = FindEventDefinition({digit(8, 0xFF), digit(4, 0xF), digit(0, 0xF)})) {
            EXPECT_EQ(definition->id, expected++);
        }
    }
    EXPECT_EQ(expected, 12102);
}

TEST(EventConversion, FillsThePlaceholdersFromTheMessage)
{
    // The five parts between the bars are placeholders 2 to 6. A value that the message lacks
    // leaves its place empty and the later ones do not move up: "(90) passed, Port=1" has no
    // percentage, so the port stays in the second place. Brackets around a value are dropped, as
    // in "Box=[3]", but the free text "[phy 7]" keeps them and loses only the spaces around it.
    const struct {
        EvtKey codes;
        const char* message;
        unsigned severity;
        const char* placeholders;
    } cases[] = {
        {{1, 0, 0}, "Hot-plug drive removed, Port=1I Box=1 Bay=3", 2, "1I|1|3||"},
        {{1, 6, 0}, "Enclosure removed, port=2 Box=[3]", 4, "2|3|||"},
        {{4, 0, 0}, "Port=1 failed", 3, "||||"},
        {{2, 6, 10}, "Link down, Port=1 Box=2 Exp=3 Phy=4 Port on  Module=5", 2, "1|2|3|4|5"},
        {{2, 6, 12}, "Expander Phy Disabled: Excessive Link Errors, Port=1 Box=2 Device=3 Phy=4", 3, "1|2|3|4|"},
        {{3, 4, 0}, "Controller temperature Limit Reached, Controller=0 Sensor=1 Temp=95 Limit=90", 4, "0|1|95|90|"},
        {{2, 6, 13}, "Expander Phy Err Thresh Exceeded,  [phy 7]  ", 3, "[phy 7]||||"},
        {{4, 1, 3}, "90 percent threshold passed, Port=1 Box=1 Bay=2", 2, "90|1|1|2|"},
        {{4, 1, 3}, "(90) passed, Port=1", 2, "|1|||"},
        {{2, 4, 6}, "Incompatible cache, status=3", 2, "||||"},
    };
    for (const auto& each : cases) {
        PI::CEvent event;
        ASSERT_TRUE(ConvertVaduEvtDetailToPIEvt(Record(each.codes, each.message), event)) << each.message;
        EXPECT_EQ(event.m_Severity, each.severity) << each.message;
        EXPECT_EQ(event.GetPlaceHolder2() + "|" + event.GetPlaceHolder3() + "|" + event.GetPlaceHolder4() + "|" +
                      event.GetPlaceHolder5() + "|" + event.GetPlaceHolder6(),
                  each.placeholders);
    }
}

TEST(EventConversion, AnOccurrenceBelowOneFindsNothing)
{
    // Occurrences count from 1, so 0 and -1 must return an empty text, even with an empty key.
    EXPECT_EQ(FindStringValueAfter("", "90 percent", 0), "");
    EXPECT_EQ(FindStringValueAfter("Bay", "in Bay=2", -1), "");
}

TEST(EventCollection, LocationsAreComparedByTheirDigits)
{
    // A prefix of letters is ignored, but the digits are compared as text, so "02" differs from
    // "2". Equal texts are not enough: a port with a trailing letter, or a missing last part, does
    // not match even itself.
    EXPECT_TRUE(CompareLocationString("CN1:2:3", "1:2:3"));
    EXPECT_FALSE(CompareLocationString("1:02:3", "1:2:3"));
    EXPECT_FALSE(CompareLocationString("1I:1:3", "1I:1:3"));
    EXPECT_FALSE(CompareLocationString("1:2:", "1:2:"));
}

TEST(EventCollection, SkipsWhatTheHostIsNotToSeeAndAddsTheDrivesOwnSmartEvent)
{
    // Only two distinct addresses are needed here, as the data areas that tie each drive to its
    // adapter. Both drives get the same number and location, so nothing but the data area can tell
    // them apart.
    char areas[2];
    Topology model;
    for (char& area : areas) {
        model.m_Adapters.emplace_back().m_CDA = reinterpret_cast<PCDA>(&area);
        auto& drive = model.m_PhysicalDrives.emplace_back();
        drive.m_CDA = model.m_Adapters.back().m_CDA;
        drive.m_ID = model.m_PhysicalDrives.size();
        drive.m_Number = 17;
        drive.m_LocationText = "CN1:2:5";
    }
    model.m_Adapters[1].m_SubDeviceID = unconfirmed::kSubsystemIDWithoutEncryption;
    const EventRecords records{Record({2, 4, 3}), Record({2, 10, 0}),
                               Record({4, 0, 1}, "Imminent, Port=CN1 Box=2 Bay=5")};
    const auto events_of = [&](PCDA cda) {
        std::vector<PI::CEvent> events;
        AddEvt(model, cda, records, events);
        return events;
    };
    const auto is = [](int id) { return Field(&PI::CEvent::m_EventID, id); };

    EXPECT_THAT(events_of(model.m_Adapters[0].m_CDA), ElementsAre(is(12040), is(12072), is(10045)));
    auto events = events_of(model.m_Adapters[1].m_CDA);
    // This subsystem hides the first record. The third becomes an event of the drive itself, whose
    // id 2 is the source, and not the like-placed drive of the other adapter.
    ASSERT_THAT(events, ElementsAre(is(12072), is(10045)));
    EXPECT_EQ(events[1].m_SourceID, 2U);
    EXPECT_EQ(events[1].GetPlaceHolder2(), "17");

    // No adapter matches a null data area: nothing is hidden on account of a subsystem, no drive
    // can be found for the third record, and the source is all ones.
    events = events_of(nullptr);
    ASSERT_THAT(events, ElementsAre(is(12040), is(12072)));
    EXPECT_EQ(events[0].m_SourceID, 0xFFFFFFFFFFFFFFFF);
}

TEST(EventCollection, DescriptionsShowAnEmptyTextAsStoredAndLeaveAMissingValuesMarker)
{
    const EventRecords records{Record({2, 10, 0}), Record({2, 6, 13}, "Expander Phy Err Thresh Exceeded,  "),
                               Record({1, 0, 0}, "Hot-plug drive removed, Port=1I")};
    std::vector<PI::CEvent> events;
    AddEvt(Topology(), nullptr, records, events);  // No adapter has this data area, so its name is empty.
    std::vector<std::string> descriptions;
    for (PI::CEvent& event : events) {
        const auto fields = PI::CPluginHelper::StringifyEventMessage(event);
        descriptions.push_back(std::map(fields.begin(), fields.end()).at("Description"));
    }
    // An empty text prints as its stored "T:", so an empty name gives "Adapter T::", whose last
    // colon belongs to the sentence. A value that was not in the message leaves its marker, such
    // as %3.
    EXPECT_THAT(descriptions, ElementsAre("Adapter T:: Encryption hardware failed",
                                          "Adapter T:: Link (PHY) error threshold exceeded, T:",
                                          "Adapter T:: Hot-plug drive removed, Port=1I Box=%3 Bay=%4"));
}

TEST(EventCollection, WhatTheSinksReceiveGoesWithTheNextDrain)
{
    VEK::CWaiter waiter;
    VEK::CEvent arrived;
    waiter << arrived;
    Topology model;
    model.m_Adapters.emplace_back();  // Without a data area, its own log is empty.
    const _ControllerEvent record = Record({1, 0, 0});

    EventHandler(nullptr, nullptr, &arrived);
    EventHandlerSerial(nullptr, &record, &arrived);
    // A null record and a serial record raise no signal. The serial one is kept all the same and
    // goes with the drain after the next ordinary record.
    EXPECT_EQ(waiter.Wait(0), -1);
    EventHandler(nullptr, &record, &arrived);
    EXPECT_EQ(waiter.Wait(0), 2);

    std::vector<PendingRecords> taken;
    DrainControllers(model, taken);
    ASSERT_THAT(taken, SizeIs(1));
    EXPECT_THAT(taken[0].ordinary, ElementsAre(record));
    EXPECT_THAT(taken[0].serial, ElementsAre(record));
    // A null event is allowed: the record is kept and nobody is woken.
    EventHandler(nullptr, &record, nullptr);
    DrainControllers(model, taken);
    ASSERT_THAT(taken, SizeIs(1));
    EXPECT_THAT(taken[0].ordinary, ElementsAre(record, record)) << "the second drain joins what the first took";
    EXPECT_THAT(taken[0].serial, ElementsAre(record));
}

}  // namespace
}  // namespace ESXI_Vaduderez
