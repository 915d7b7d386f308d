#include "vek/catalog.h"

#include <gmock/gmock.h>

#include <algorithm>

#include "support/trace_folder.h"

namespace {

using testing::ElementsAre;

constexpr std::uint32_t kArray = 19016;
constexpr std::uint32_t kLogicalDrive = 19017;

std::string Resolve(std::uint32_t id)
{
    std::string text = "stale";
    CLanguageSupport::ResolveString(id, text);
    return text;
}

CXMLLanguage German(const std::string& file)
{
    CXMLLanguage language{.m_Code = 0x6465, .m_File = file};
    language.Load();
    return language;
}

std::string TextOf(const CXMLLanguage& language, std::uint32_t id)
{
    const auto label = std::ranges::find(language.m_Labels, id, &CXMLLabel::m_LabelID);
    return label == language.m_Labels.end() ? "no label" : label->m_Text;
}

bool HasTheEnglishTexts(const CXMLLanguage& language)
{
    return std::ranges::equal(
        language.m_Labels, CLanguageSupport::m_Languages.m_Languages.at(0).m_Labels,
        [](const CXMLLabel& a, const CXMLLabel& b) { return a.m_LabelID == b.m_LabelID && a.m_Text == b.m_Text; });
}

TEST(Catalog, ResolvesIdsAndTracesTheUnknown)
{
    const TraceFolder traces;
    EXPECT_EQ(Resolve(1), "Undefined event");
    EXPECT_EQ(Resolve(kLogicalDrive), "Logical drive");
    EXPECT_EQ(Resolve(40605), "Rapid");
    EXPECT_EQ(Resolve(35607), "?");
    EXPECT_EQ(Resolve(2147483647), "?");
    for (const std::uint32_t id : {0U, 35051U, 4294967295U})
        EXPECT_EQ(Resolve(id), "?: There is no information available!");

    EXPECT_THAT(traces.Messages("veklog.txt"),
                ElementsAre("Label-ID=0\t??? not found ???", "Label-ID=35051\t??? not found ???",
                            "Label-ID=4294967295\t??? not found ???"));
}

TEST(Catalog, StartsWithEnglishAloneLoadedAndSorted)
{
    ASSERT_EQ(CLanguageSupport::m_Languages.m_Languages.size(), 1U);
    const CXMLLanguage& english = CLanguageSupport::m_Languages.m_Languages[0];
    EXPECT_EQ(english.m_Code, 0x656E);
    EXPECT_EQ(english.m_Labels.size(), 3559U);
    EXPECT_TRUE(std::ranges::is_sorted(english.m_Labels, {}, &CXMLLabel::m_LabelID));
    EXPECT_EQ(TextOf(english, 35607), "?");
    EXPECT_EQ(TextOf(english, 2147483647), "");
}

TEST(Catalog, LanguagesOutliveTheBuiltInRowsAndBuildThemAgain)
{
    CXMLLanguages::UnInitDefaults();
    CXMLLanguages::UnInitDefaults();
    EXPECT_EQ(Resolve(kLogicalDrive), "Logical drive");
    EXPECT_TRUE(HasTheEnglishTexts(German("")));

    CXMLLanguages::UnInitDefaults();
    CXMLLanguages::InitDefaults();
    EXPECT_TRUE(HasTheEnglishTexts(German("")));
}

TEST(LanguageFile, OverlaysTheLabelsThatItNamesOnce)
{
    const TraceFolder folder;
    CXMLLanguage german = German(folder.Write("de.xml", R"(<LOCALE>
        <OBJ_LOGICAL_DRIVE Text="overridden"/>
        <OBJ_LOGICAL_DRIVE Text="Logisches\nLaufwerk\r\t &amp;lt;&amp;gt;&amp;apos;&amp;quot;&amp;amp;&lt;"/>
        <OBJ_ARRAY Text="Verbund"/> <OBJ_ARRAY/>
        <obj_array Text="wrong case"/> <PSEUDO_OBJ_ARRAY Text="ignored"/>
    </LOCALE>)"));
    folder.Write("de.xml", R"(<LOCALE><OBJ_ARRAY Text="never read"/></LOCALE>)");
    german.Load();

    EXPECT_EQ(TextOf(german, kLogicalDrive), "Logisches\nLaufwerk\r\\t <>'\"&amp;<");
    EXPECT_EQ(TextOf(german, kArray), "Array");
    EXPECT_THAT(folder.Messages("veklog.txt"), ElementsAre("NLS: Loading language: de"));
}

TEST(LanguageFile, LeavesEnglishWhereverTheParserDeliversNothing)
{
    const TemporaryFolder folder;
    EXPECT_TRUE(HasTheEnglishTexts(German(folder.Path() / "missing.xml")));
    for (const char* content : {"", "<<<", R"(<OTHER><OBJ_ARRAY Text="Verbund"/></OTHER>)"}) {
        EXPECT_TRUE(HasTheEnglishTexts(German(folder.Write("de.xml", content)))) << content;
    }

    const CXMLLanguage broken = German(
        folder.Write("de.xml", R"(<LOCALE><OBJ_ARRAY Text="Verbund"/><<OBJ_LOGICAL_DRIVE Text="Laufwerk"/></LOCALE>)"));
    EXPECT_EQ(TextOf(broken, kArray), "Verbund");
    EXPECT_EQ(TextOf(broken, kLogicalDrive), "Logical drive");
}

TEST(Replace, SearchesAgainFromTheStartAndAlwaysEnds)
{
    const struct {
        const char *text, *what, *with, *expected;
    } kCases[] = {
        {"a%1b%1", "%1", "x", "axbx"}, {"aabb", "ab", "a", "aa"}, {"aab", "ab", "bca", "bcaca"},
        {"ab", "ab", "xaby", "ab"},    {"ab", "", "x", "ab"},     {"aab", "ab", "bbaa", "abbaa"},
    };
    for (const auto& row : kCases) {
        std::string text = row.text;
        CXMLLanguages::Replace(text, row.what, row.with);
        EXPECT_EQ(text, row.expected) << row.text << ' ' << row.what << ' ' << row.with;
    }
}

}  // namespace
