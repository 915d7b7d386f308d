/*
 * Exercises the placeholders, copying, comparison and message text of an event. The fixture lends
 * each test the text of catalog label 10000 and puts the old text back afterwards, since the
 * catalog is static and outlives the test. Tests change that text or the stored placeholders, then
 * read through the getters or the stringified message.
 */
#include "pi/event.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <map>

#include "pi/plugin_helper.h"
#include "vek/catalog.h"

namespace PI {
namespace {

using testing::ElementsAre;
using testing::Pair;

/// Gives one event a catalog text of the test's choosing.
class Event : public testing::Test {
protected:
    ~Event() override { CatalogText() = m_Original; }

    static std::string& CatalogText()
    {
        auto& labels = CLanguageSupport::m_Languages.m_Languages.front().m_Labels;
        // The search result is dereferenced unchecked, so the first language must hold label
        // 10000. Returning a reference lets callers both read and replace the text.
        return std::ranges::find(labels, 10000U, &CXMLLabel::m_LabelID)->m_Text;
    }

    std::string Shown(const std::string& label)
    {
        const auto message = CPluginHelper::StringifyEventMessage(event);
        // at() throws for a label the message lacks, which fails the test instead of yielding an
        // empty text.
        return std::map(message.begin(), message.end()).at(label);
    }

    CEvent event;

private:
    std::string m_Original = CatalogText();
};

TEST_F(Event, StoredPlaceholderIsReadByItsPrefix)
{
    CatalogText() = "label";
    std::string label_zero;
    CLanguageSupport::ResolveString(0, label_zero);
    // Only one prefix is taken off, so T:I:10000 reads as literal text. 4294977296 is 2^32 + 10000
    // and must not wrap round to label 10000. Trailing characters after the number lead to label
    // 0.
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"T:", "T:"},
        {"T:I:10000", "I:10000"},
        {"t:x", "t:x"},
        {"I:", "I:"},
        {"I:10000", "label"},
        {"I: 10000", "label"},
        {"I:10000 ", label_zero},
        {"I:10000x", label_zero},
        {"I:4294977296", label_zero},
        {"I:-7", "?: There is no information available!"},
    };
    for (const auto& [stored, read] : cases) {
        event.m_PlaceHolder1 = stored;
        EXPECT_EQ(event.GetPlaceHolder1(), read) << stored;
    }
}

TEST_F(Event, LabelIsResolvedWhenItIsRead)
{
    event.SetPlaceHolder2(EVT_UNKNOWN);
    EXPECT_EQ(event.m_PlaceHolder2, "I:10000");
    for (const char* text : {"one", "another"}) {
        CatalogText() = text;
        EXPECT_EQ(event.GetPlaceHolder2(), text);
    }
}

TEST_F(Event, CopiesLeaveTheCachesBehind)
{
    event.SetPlaceHolder1("source");
    event.GetPlaceHolder1();
    CEvent copy = event;
    EXPECT_EQ(copy.m_ResolvedText1, "");

    copy.SetPlaceHolder1("target");
    // The reference points into the cache of copy. Assignment replaces the stored placeholder but
    // leaves that cache alone, so the reference still reads the old text.
    const std::string& read = copy.GetPlaceHolder1();
    copy = event;
    EXPECT_EQ(read, "target");
    EXPECT_EQ(copy.m_PlaceHolder1, "T:source");
}

TEST_F(Event, TextsPlayNoPartInComparison)
{
    CEvent other = event;
    other.SetPlaceHolder1("x");
    other.m_Source = other.m_Host = other.m_AdditionalText = "x";
    other.m_SequenceNumber = 3;
    EXPECT_EQ(other, event);
    other.m_Severity = SEVERITY_ERROR;
    EXPECT_NE(other, event);
}

TEST_F(Event, MessageHasNineLabelledTexts)
{
    // POSIX counts offsets westwards, so CET-1 is one hour ahead of UTC: 13:05:09 UTC is shown as
    // 14:05:09, and the 999 milliseconds are cut off.
    setenv("TZ", "CET-1", 1);
    tzset();
    CatalogText() = "%6 %5 %4 %3 %2 %1";
    event.m_Source = "Adapter 0";
    event.m_Timestamp = 1615122309999;
    event.m_Severity = SEVERITY_WARNING;
    event.m_SequenceNumber = UINT32_MAX;
    event.SetPlaceHolder1("a");
    event.SetPlaceHolder2("b");
    event.SetPlaceHolder3("c");
    event.SetPlaceHolder4("d");
    event.SetPlaceHolder5("e");
    event.SetPlaceHolder6("f");
    EXPECT_THAT(CPluginHelper::StringifyEventMessage(event),
                ElementsAre(Pair("EventID", "10000"), Pair("Host", "localhost"), Pair("Source", "Adapter 0"),
                            Pair("Timestamp", "1615122309999"), Pair("Datetime", "03/07/2021 14:05:09"),
                            Pair("Severity", "WARNING"), Pair("Placeholders", "[a, b, c, d, e, f]"),
                            Pair("Description", "f e d c b a"), Pair("SequenceNumber", "4294967295")));

    event.m_Host = " esx1";
    event.m_Severity = static_cast<_SEVERITY>(5);
    EXPECT_EQ(Shown("Host"), " esx1");
    EXPECT_EQ(Shown("Severity"), "DEBUG");
}

TEST_F(Event, EachPlaceholderReplacesItsFirstMarker)
{
    // Placeholders are filled in by number, and inserted text is searched again: %1 becomes %3,
    // which then becomes Z. An empty placeholder leaves its marker standing, and one without a
    // marker is not listed as used.
    const struct {
        const char *text, *stored_first, *third, *description, *used;
    } cases[] = {
        {"%3 and %3", "T:A", "Z", "Z and %3", "[Z]"},
        {"x %1 y", "T:%3", "Z", "x Z y", "[%3, Z]"},
        {"%1 %3", "", "Z", "%1 Z", "[Z]"},
        {"%1 %3", "T:", "Z", "T: Z", "[T:, Z]"},
        {"plain", "T:A", "Z", "plain", "[]"},
    };
    for (const auto& c : cases) {
        CatalogText() = c.text;
        event.m_PlaceHolder1 = c.stored_first;
        event.SetPlaceHolder3(c.third);
        EXPECT_EQ(Shown("Description"), c.description);
        EXPECT_EQ(Shown("Placeholders"), c.used);
    }
}

}  // namespace
}  // namespace PI
