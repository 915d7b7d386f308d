// The plug-in's own rules that no request reaches, or only through a file that this platform does not keep.

#include <gmock/gmock.h>

#include <map>

#include "events/status_change.h"
#include "export/configuration_xml.h"
#include "model/object_model.h"
#include "scan/naming.h"
#include "settings.h"
#include "text.h"

namespace ESXI_Vaduderez {
namespace {

using namespace PI;

// Runs both readers over one map of keys. A key that the map lacks reads as an empty text, because
// operator[] inserts one, so a case names only the key it is about.
SettingValues Configured(std::map<std::string, std::string> keys)
{
    SettingValues values;
    const auto lookup = [&](const char* key) { return keys[key]; };
    values.ReadPluginKeys(lookup);
    values.ReadCustomOptions(lookup);
    return values;
}

TEST(Settings, ThePollIntervalIsClampedAndATextKeepsTheDefault)
{
    // A number is clamped to 2 through 255, so "1" gives 2 and "256" gives 255. A text without a
    // number leaves the default of 30; it is not read as 0, which would give 2.
    const std::map<std::string, unsigned> cases{{"0", 2}, {"1", 2}, {"255", 255}, {"256", 255}, {"soon", 30}, {"", 30}};
    for (const auto& [text, seconds] : cases)
        EXPECT_EQ(Configured({{"PollInterval", text}}).m_PollInterval, seconds) << text;
}

TEST(Settings, ReportTimesAreReadFieldByField)
{
    // Each field is clamped by itself, so "25:75" becomes 23:59. Without a colon the one number
    // serves both fields. A field that is no number keeps its default, 11 for the hour and 0 for
    // the minute.
    const std::map<std::string, std::pair<unsigned, unsigned>> cases{
        {"25:75", {23, 59}}, {"7", {7, 7}}, {"noon:15", {11, 15}}, {"", {11, 0}}};
    for (const auto& [text, expected] : cases) {
        const auto time = Configured({{"SnmpTrapReportTime1", text}}).m_SnmpTrapReportTime1;
        EXPECT_EQ(std::pair(time.m_Hour, time.m_Minute), expected) << text;
    }
}

TEST(Texts, OptionNamesLosePunctuationAndCase)
{
    // In the key a space or a slash becomes an underscore, while the other punctuation and the
    // name's own underscore vanish, so " - " leaves two in a row. Both outputs start filled to
    // show that they are replaced.
    std::string key = "stale", word = "stale";
    OptionStrings("S.M.A.R.T. - Read/Write_(1)", key, word);
    EXPECT_EQ(key, "smart__read_write1");
    EXPECT_EQ(word, "smartreadwrite1");
}

TEST(Naming, ArraysAfterZGetTwoLetters)
{
    // Counting starts at 0, and past Z the first letter counts whole alphabets: 63 is 2 * 26 + 11,
    // which gives B and L.
    const std::map<std::uint16_t, std::string> cases{{0, "A"}, {25, "Z"}, {26, "AA"}, {51, "AZ"}, {63, "BL"}};
    for (const auto& [number, letters] : cases) EXPECT_EQ(ArrayLetters(number), letters);
}

TEST(Naming, TheSubsystemChoosesTheAdaptersFamily)
{
    // One product text gives three names: the second family drops its " /e", and a subsystem of
    // neither family falls back to the vendor's text.
    const std::map<std::uint16_t, std::string> cases{
        {0x1102, "VESK CP640 /e (3)"}, {0x1205, "TOLMA EP640 (3)"}, {0x0001, "Acme 640 /e (3)"}};
    for (const auto& [subsystem, name] : cases) {
        CVizirAzidodaZeviAdapter adapter;
        adapter.m_SubDeviceID = subsystem;
        adapter.m_VendorText = "Acme";
        adapter.m_ProductID = "640 /e";
        adapter.m_AdapterNumber = 3;
        NameAdapter(adapter);
        EXPECT_EQ(adapter.m_Name, name);
    }
}

TEST(StatusChange, NamesTheEventAndItsSeverity)
{
    const struct {
        int from, to, event;
        unsigned severity;
    } cases[] = {
        {40093, 40095, 10471, 4},  // Both tables have it, and the physical drives' wins.
        {40093, 40094, 10412, 3}, {40242, 40093, 10419, 2}, {40105, 40180, 12114, 2},
        {40098, 40658, 10462, 2}, {40560, 40034, 12127, 3}, {40177, 40191, 12144, 3},
        {40191, 40094, 12357, 3}, {40099, 40180, 10000, 2},  // No event from here on.
        {40094, 40094, 10000, 2}, {40099, 40094, 10000, 2},
    };
    for (const auto& each : cases) {
        CEvent event;
        // A change without an event returns false but still fills the event in, with 10000 and
        // severity 2.
        EXPECT_EQ(GetStatusChangeEvent(_PROPERTY_VALUE{each.from}, _PROPERTY_VALUE{each.to}, event),
                  each.event != 10000);
        EXPECT_EQ(event.m_EventID, each.event) << each.from << " to " << each.to;
        EXPECT_EQ(event.m_Severity, each.severity) << each.from << " to " << each.to;
    }
}

TEST(ConfigurationXml, WritesOnlyTheListsThatHaveEntries)
{
    CLogicalDrive drive;
    drive.m_Size = 5;
    drive.m_SpanCount = 1;
    drive.m_SpanSize = 2;
    CDrive& segment = drive.m_Containers.emplace_back().m_Drives.emplace_back();
    // The id is written in decimal: 0x013B is 315, and 315 * 2^48 + 1 is the number expected
    // below.
    segment.m_ObjectID = 0x013B000000000001;
    segment.m_UsedSize = 9;
    drive.m_DedicatedHotSpares = {7};

    VEK::XML::xml_document document;
    const auto text = [&] {
        std::string saved;
        VEK::XML::save(document, saved, "", VEK::XML::format_raw | VEK::XML::format_no_declaration);
        return saved;
    };
    LogicalDriveConfigToXml(drive, document);
    EXPECT_EQ(text(),
              R"(<LogicalDriveConfiguration Size="5" Units="21006" SpanCount="1" SpanSize="2"><Containers><Container>)"
              R"(<Drive ObjectID="88664617663856641" StartAddress="0" UsedSize="9"/></Container></Containers>)"
              R"(<DedicatedHotSpares><Drive ObjectID="7"/></DedicatedHotSpares></LogicalDriveConfiguration>)");
    // The same document is used again, so the new element must replace the old one. Size and Units
    // are written even for an empty array.
    ArrayConfigToXml({}, document);
    EXPECT_EQ(text(), R"(<ArrayConfiguration Size="0" Units="21006"/>)");
}

TEST(ObjectModel, ASelectiveLockMarksOneObjectOfThatAdapter)
{
    ObjectModel model;
    for (const int adapter : {0, 1}) {
        const auto add = [&](auto& list) -> auto&
        {
            auto& object = list.emplace_back();
            object.m_ID = model.NewID();
            object.m_AdapterNumber = adapter;
            return object;
        };
        add(model.m_Adapters);
        add(model.m_LogicalDrives).m_Number = 4;
        add(model.m_Ports).m_ConnectorIndex = 0;
        add(model.m_PhysicalDrives).m_Number = 6;
    }
    const auto busy_after = [&](int adapter, int port, int device, int logical_drive) {
        model.UnlockObjects();
        model.LockObjects(adapter, port, device, logical_drive);
        std::vector<ObjectID> busy;
        forEachObject(
            [&](const CObject& object) {
                // The low byte counts the ids from 0 in the order of the loop above: adapter 1 has
                // 4, its logical drive 5, its port 6 and its physical drive 7.
                if (object.m_Locked) busy.push_back(object.m_ID & 0xFF);
            },
            model);
        return busy;
    };
    // An argument of -1 names nothing. A device without a port marks the adapter itself, and a
    // given port takes precedence over a logical drive.
    EXPECT_THAT(busy_after(1, -1, 6, -1), testing::ElementsAre(4));
    EXPECT_THAT(busy_after(1, -1, -1, 4), testing::ElementsAre(5));
    EXPECT_THAT(busy_after(1, 0, -1, 4), testing::ElementsAre(6));
    EXPECT_THAT(busy_after(1, 0, 6, -1), testing::ElementsAre(7));
    // A port that does not exist marks nothing; there is no fallback to the adapter.
    EXPECT_THAT(busy_after(1, 1, 6, -1), testing::IsEmpty());
    EXPECT_THAT(busy_after(-1, 0, 6, 4), testing::SizeIs(8));
}

// A rescan leaves the objects it keeps in order, and appends the new ones: these are merged into the others.
TEST(ObjectModel, NewObjectsAreSortedInAmongTheKeptOnes)
{
    ObjectModel model;
    std::vector<ObjectID> ids(48);
    for (ObjectID& id : ids) id = model.NewID();
    for (std::size_t i = 0; i < ids.size(); i += 2) model.m_PhysicalDrives.emplace_back().m_ID = ids[i];
    // The odd ids follow in falling order, 47 down to 1. After 1 the unsigned index wraps to a
    // huge value, which ends the loop.
    for (std::size_t i = ids.size() - 1; i < ids.size(); i -= 2) model.m_PhysicalDrives.emplace_back().m_ID = ids[i];

    model.IDToObjects();
    std::vector<ObjectID> sorted;
    for (const auto& drive : model.m_PhysicalDrives) sorted.push_back(drive.m_ID);
    EXPECT_EQ(sorted, ids);
    for (std::size_t i = 0; i < ids.size(); ++i) EXPECT_EQ(model.m_ObjectIndex.at(ids[i]).m_Index, i);
}

}  // namespace
}  // namespace ESXI_Vaduderez
