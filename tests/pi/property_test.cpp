/*
 * Checks CProperty, which stores one value together with its type code, format and descriptive
 * attributes. The overload of SetValue picks the type, and the getters read the matching holder.
 * Holders of earlier types keep their contents, which matters for reads of the wrong type, for
 * comparison and for copying. With(), Read() and Text() shorten the round trip and check the
 * result codes where there are any.
 */
#include "pi/property.h"

#include <gmock/gmock.h>

#include <cmath>
#include <stdexcept>

#include "pi/plugin_helper.h"
#include "support/trace_folder.h"

namespace PI {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using Integers = std::vector<std::int32_t>;
using Longs = std::vector<std::uint64_t>;
using Texts = std::vector<std::string>;

// The argument types choose the overload, so literal suffixes matter: 1UL gives type 5, 1L type 6
// and true type 4. The id PROP_NAME appears as 30007 in trace messages.
template <class... Values>
CProperty With(const Values&... values)
{
    CProperty property(PROP_NAME, false);
    EXPECT_EQ(property.SetValue(values...), ERR_SUCCESS);
    return property;
}

CProperty WithXml(const char* text)
{
    VEK::XML::xml_document document;
    document.load_string(text);
    // The local document dies on return, so the property must keep a copy of its own.
    return With(document);
}

template <class Value>
Value Read(const CProperty& property)
{
    Value value{};
    EXPECT_EQ(property.GetValue(value), ERR_SUCCESS);
    return value;
}

std::string Text(const CProperty& property) { return property.GetValue(nullptr); }

TEST(Property, EachTypeSetsItsCodesAndComparesItsOwnValue)
{
    // The two properties of a row differ only in their value. Format 1 belongs to the 64-bit
    // integers, alone or in a list.
    const struct {
        std::uint32_t type, format;
        CProperty one, other;
    } cases[] = {
        {2, 0, With("a"), With("b")},
        {3, 0, With(1, Integers{1, 2}), With(1, Integers{2, 1})},
        {4, 0, With(true), With(false)},
        {5, 1, With(1UL), With(2UL)},
        {6, 1, With(-1L), With(1L)},
        {7, 0, With(4, 0, 10, 1U), With(4, 0, 10, 2U)},
        {8, 0, With(Integers{1}, Integers{1, 2}), With(Integers{1}, Integers{1})},
        {9, 0, With(1.5F), With(2.5F)},
        {10, 1, With(Longs{1, 2}), With(Longs{1})},
        {11, 0, WithXml("<a n='1'/>"), WithXml("<a n='2'/>")},
        {12, 0, With(Texts{"a"}, 1U), With(Texts{"a"}, 3U)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(c.one.m_Type, c.type);
        EXPECT_EQ(c.one.m_ValueFormat, c.format);
        EXPECT_NE(c.one, c.other);
        // Starting from the other value proves that assignment really overwrites it before the
        // move is tried.
        CProperty copy = c.other;
        copy = c.one;
        EXPECT_EQ(CProperty(std::move(copy)), c.one);
    }
}

TEST(Property, ComparisonSeesAttributesButNotIdleHolders)
{
    CProperty once_a_range = With(4, 0, 10, 1U);
    // The range stays in its holder after the switch to bool, yet it must not affect comparison.
    once_a_range.SetValue(true);
    EXPECT_EQ(once_a_range, With(true));
    once_a_range.m_AuxValue = ICON_DEBUG;
    EXPECT_NE(once_a_range, With(true));

    const CProperty unset;
    EXPECT_NE(unset, unset);
    EXPECT_NE(With(NAN), With(NAN));
    EXPECT_EQ(With(0.0F), With(-0.0F));
}

TEST(Property, GettersReturnWhatWasSetWithoutATraceLine)
{
    // Must exist before the first read, so that any trace line lands in its folder and is seen by
    // the last check.
    const TraceFolder traces;
    EXPECT_TRUE(Read<bool>(With(true)));
    EXPECT_EQ(Read<std::uint64_t>(With(UINT64_MAX)), UINT64_MAX);
    EXPECT_EQ(Read<std::int64_t>(With(-5L)), -5);
    EXPECT_EQ(Read<float>(With(7.2F)), 7.2F);
    // White space is trimmed at both ends but kept inside the text.
    EXPECT_EQ(Read<std::string>(With(" \ta b\r\n")), "a b");
    EXPECT_THAT(Read<Texts>(With(Texts{"a", "b"}, 1U)), ElementsAre("a", "b"));

    std::int32_t value = 0, minimum = 0, maximum = 0;
    std::uint32_t step = 0;
    With(4, 2, 10, 3U).GetValue(value, minimum, maximum, step);
    EXPECT_EQ(std::tuple(value, minimum, maximum, step), std::tuple(4, 2, 10, 3U));

    Integers first, second;
    With(9, Integers{1, 2}).GetValue(value, first);
    EXPECT_EQ(std::tuple(value, first), std::tuple(9, Integers{1, 2}));
    With(Integers{3}, Integers{3, 4}).GetValue(first, second);
    EXPECT_EQ(std::tuple(first, second), std::tuple(Integers{3}, Integers{3, 4}));

    Longs longs{1};
    // Passing true accepts an empty list silently; the next test passes false and gets a trace
    // line. The old entry must go either way.
    With(Longs{}).GetValue(longs, true);
    EXPECT_THAT(longs, IsEmpty());
    EXPECT_THAT(traces.Messages("veklog.txt"), IsEmpty());
}

TEST(Property, WrongTypeOrMissingDataIsTracedAndStillAnswered)
{
    const TraceFolder traces;
    CProperty property = With("kept");
    // The text holder is idle now but still full, so reading text complains about the type and yet
    // returns the old text with success.
    property.SetValue(5UL);
    _ERROR_CODE result = ERR_GENERAL;
    EXPECT_EQ(property.GetValue(&result), "kept");
    EXPECT_EQ(result, ERR_SUCCESS);

    std::int32_t value = 0;
    EXPECT_EQ(property.GetValueChoice(value), ERR_SUCCESS);
    EXPECT_EQ(value, 1);
    With(4, 0, 10, 0U).GetValueRange(value);
    EXPECT_EQ(value, 4);
    Longs longs;
    With(Longs{}).GetValue(longs, false);
    EXPECT_EQ(Text(With(Texts{}, 1U)), "");

    // One line each for the choice that was never set, the range with step 0, the empty number
    // list and the empty text list.
    const std::string no_data = "Property 30007 has no or invalid data!";
    EXPECT_THAT(traces.Messages("veklog.txt"),
                ElementsAre("Property 30007 has type=5 but should have 2!",
                            "Property 30007 has type=5 but should have 3!", no_data, no_data, no_data, no_data));
}

TEST(Property, RangeIsClamped)
{
    // In the last two rows the minimum exceeds the maximum. The lower bound is tried first and
    // only one bound applies: 4 is below 5 and becomes 5, while 5 is not below 5 but above 2 and
    // becomes 2.
    const struct {
        std::int32_t value, minimum, maximum, stored;
    } cases[] = {{15, 0, 10, 10}, {-3, 0, 10, 0}, {7, 0, 10, 7}, {4, 5, 2, 5}, {5, 5, 2, 2}};
    for (const auto& c : cases) {
        CProperty property = With(c.value, c.minimum, c.maximum, 1U);
        std::int32_t value = 0;
        property.GetValueRange(value);
        EXPECT_EQ(value, c.stored);

        // Writing the field directly skips the clamping in SetValue. GetValueRange then returns
        // the raw number, and only the normalized getter clamps it.
        property.m_ValueData.m_Range.m_Value = c.value;
        property.GetValueRange(value);
        EXPECT_EQ(value, c.value);
        property.GetValueRangeNormalized(value);
        EXPECT_EQ(value, c.stored);
    }
}

TEST(Property, EncodedFormatAcceptsOnlyEncodedText)
{
    CProperty property;
    property.m_ValueFormat = kFormatEncoded;
    for (const char* refused : {" ENC1(x)", "enc1(x)", "ENC1"}) {
        // Storing an accepted text first shows that a refused one clears the property instead of
        // leaving the old text. Encoded text is not trimmed, so its trailing blank stays.
        property.SetValue("ENC1(x) ");
        EXPECT_EQ(Text(property), "ENC1(x) ");
        property.SetValue(refused);
        EXPECT_EQ(Text(property), "");
    }
    property.SetValue(true);
    EXPECT_EQ(property.m_ValueFormat, kFormatPlain);
}

TEST(Property, RefusedValueChangesNothing)
{
    CProperty property = With(5UL);
    EXPECT_EQ(property.SetValue(2, Integers{}), ERR_INVALID_PARAMETER);
    // The cast selects the text overload.
    EXPECT_THROW(property.SetValue(static_cast<const char*>(nullptr)), std::logic_error);
    EXPECT_EQ(property, With(5UL));
}

TEST(Property, TextOfAListJoinsTheSelectedEntries)
{
    // The number is a bit mask: 5 is binary 101 and selects entries 0 and 2. A separator is added
    // only once the result has text, so a leading empty entry leaves no trace but a middle one
    // does.
    EXPECT_EQ(Text(With(Texts{"a", "b", "c"}, 5U)), "a, c");
    EXPECT_EQ(Text(With(Texts{"a", "b", "c"}, 0U)), "");
    EXPECT_EQ(Text(With(Texts{"", "b"}, 3U)), "b");
    EXPECT_EQ(Text(With(Texts{"a", "", "b"}, 7U)), "a, , b");
    Texts many(34, "x");
    many[32] = "33rd";
    // The mask has 32 bits and starts over after them: entry 32 uses bit 0 again, while entry 33
    // uses bit 1, which is clear.
    EXPECT_EQ(Text(With(many, 1U)), "x, 33rd");
}

TEST(Property, XmlIsCopiedThroughTextWhateverTheType)
{
    CProperty source = WithXml("<a/>");
    // Copying through text drops comment nodes. If self-assignment also went through text, the
    // source would lose its comment and equal its copy.
    source.m_ValueData.m_XML.m_Document.Edit().child("a").append_child(VEK::XML::node_comment);
    const CProperty& same = source;
    source = same;
    EXPECT_NE(CProperty(source), source) << "only the copy loses the comment";

    // The type is no longer XML, but the idle document must still travel with the copy.
    source.SetValue(5UL);
    VEK::XML::xml_document document;
    document.append_child("stale");
    CProperty(source).GetValue(document);
    EXPECT_STREQ(document.first_child().name(), "a");

    source = With(5UL);
    source.GetValue(document);
    EXPECT_FALSE(document.first_child());
}

TEST(Property, DescriptionReplacesTheAttributesAndKeepsTheValue)
{
    CProperty property = With(5UL);
    property.m_AuxValue = 9;
    // The row overwrites the type but not the value, so the property is now marked as a float
    // while still holding 5 in its long holder with format 1.
    CPluginHelper::GenerateCProperty({PROP_STATUS, 23127, 2, 3, 4, TYPE_FLOAT, UNITS_BLOCK, false, true}, property);

    const CProperty& p = property;
    EXPECT_EQ(std::tuple(p.m_ID, p.m_SecondID, p.m_HelpID, p.m_DescValue1, p.m_DescValue2, p.m_DescValue3),
              std::tuple(PROP_STATUS, 30017U, 23127U, 2U, 3U, 4));
    EXPECT_EQ(std::tuple(p.m_Type, p.m_Unit, p.m_DescFlag, p.m_Settable),
              std::tuple(TYPE_FLOAT, UNITS_BLOCK, false, true));
    EXPECT_EQ(std::tuple(p.m_ValueData.m_Long.m_Value, p.m_ValueFormat, p.m_AuxValue), std::tuple(5UL, 1U, 9U));
}

}  // namespace
}  // namespace PI
