/*
 * Checks the helpers for SCSI sense texts, text conversion, passwords, adapter types, byte units
 * and drive combinations. The functions are called independently of each other, mostly from tables
 * of input and expected result. Outputs are preset to stale values, so a helper that forgets to
 * write or clear its result is caught.
 */
#include <gtest/gtest.h>

#include "pi/plugin_helper.h"

namespace PI {
namespace {

using namespace std::string_literals;
using Helper = CPluginHelper;

TEST(SenseTexts, OnlyTheLowBitsOfAKeyCount)
{
    // Only the lowest four bits select the text: 0x25 counts as 5 and 0xF0 as 0.
    const std::tuple<std::uint8_t, const char*, unsigned> cases[] = {{0x25, "illegal request", 3},
                                                                     {0xF0, "no sense", 2},
                                                                     {7, "data protect", 2},
                                                                     {13, "volume overflow", 3},
                                                                     {15, "completed", 2}};
    for (const auto& [key, expected_text, expected_severity] : cases) {
        std::string text = "stale";
        _SEVERITY severity = SEVERITY_ERROR;
        EXPECT_EQ(Helper::TranslateSenseKey(key, text, severity), ERR_SUCCESS);
        EXPECT_EQ(text, expected_text);
        EXPECT_EQ(severity, expected_severity);
    }
}

TEST(SenseTexts, ACodeIsListedFormedOrUnknown)
{
    // Some texts are formed from the second code. For 0x40 this starts at 0x80, while 0x00 has a
    // listed text and 0x7F none. The number is not padded, so 7 appears as 0x7. An empty
    // expectation means ERR_GENERAL and a cleared text.
    const std::tuple<std::uint8_t, std::uint8_t, std::string> cases[] = {
        {0x00, 0x00, "no additional sense information"},
        {0x04, 0x01, "logical unit is in process of becoming ready"},
        {0x74, 0x79, "security conflict in translated device"},
        {0x40, 0x00, "ram failure (should use 40 nn)"},
        {0x40, 0x7F, ""},
        {0x40, 0x80, "diagnostic failure on component 0x80"},
        {0x4D, 0x07, "tagged overlapped commands (task tag 0x7)"},
        {0x70, 0xAB, "decompression exception short algorithm id of 0xab"},
        {0x04, 0x0F, ""},
        {0x80, 0x00, ""},
    };
    for (const auto& [asc, ascq, expected] : cases) {
        std::string text = "stale";
        EXPECT_EQ(Helper::TranslateSenseASC(asc, ascq, text), expected.empty() ? ERR_GENERAL : ERR_SUCCESS);
        EXPECT_EQ(text, expected);
    }
}

TEST(Texts, AreMadeFitForXmlAndMatchedWithTheCatalog)
{
    std::string name = "stale";
    // The s suffix keeps the embedded zero byte, which would otherwise end the string. That byte,
    // the ampersand and the byte above 127 all stay.
    Helper::GenXMLNodeConformantString("a #()./:<=>&-\0\xE9"s, name);
    EXPECT_EQ(name, "a&-\0\xE9"s);

    EXPECT_TRUE(Helper::MatchNLS("LOGICAL drive", OBJ_LOGICAL_DRIVE, false));
    EXPECT_FALSE(Helper::MatchNLS("logicaldrive", OBJ_LOGICAL_DRIVE, false));
    // With true the name is matched in its form without blanks, but the given text is not
    // stripped, so a blank in it prevents a match.
    EXPECT_TRUE(Helper::MatchNLS("logicaldrive", OBJ_LOGICAL_DRIVE, true));
    EXPECT_FALSE(Helper::MatchNLS("Logical drive", OBJ_LOGICAL_DRIVE, true));
}

TEST(Texts, BytesAreEncodedAndDumped)
{
    // The slash, the percent sign, the zero byte and 0xE9 become lower-case hex, while the last
    // four bytes are dropped altogether.
    EXPECT_EQ(Helper::stringurlencode("aZ9 ()-.:_~/%\0\xE9\x01\x16\xBE\xEE"s), "aZ9 ()-.:_~%2f%25%00%e9");

    const std::uint8_t bytes[] = {0x00, 0x0A, 0xFF};
    // The end is exclusive, and an empty or reversed range clears the text.
    for (const auto& [first, end, expected] : {std::tuple{0, 3, "00 0A FF"}, {1, 2, "0A"}, {2, 2, ""}, {3, 1, ""}}) {
        std::string text = "stale";
        Helper::HexDump(text, bytes, first, end);
        EXPECT_EQ(text, expected);
    }
}

TEST(Texts, AStrongPasswordHasFourClassesAndAFairLength)
{
    // The lengths are the limits, 8 and 32. Blanks and bytes above 127 are allowed but do not
    // count as the special character.
    for (const std::string& strong : {"aB3~aaaa"s, "aB3_ \xE9"s + std::string(26, 'a')}) {
        EXPECT_TRUE(Helper::ValidatePasswordStrength(strong)) << strong;
    }
    // The first two are 7 and 33 long. Each of the others lacks one class; in the last, a blank,
    // 0x7F and 0xA7 do not stand in for a special character.
    for (const std::string& weak :
         {"aB3~aaa"s, "aB3~" + std::string(29, 'a'), "ab3~aaaa"s, "AB3~AAAA"s, "aBc~aaaa"s, "aB3 \x7F\xA7zz"s}) {
        EXPECT_FALSE(Helper::ValidatePasswordStrength(weak)) << weak;
    }
}

TEST(Values, NineTypesAreAdapters)
{
    std::vector<int> adapters;
    for (int type = 19000; type < 19100; ++type) {
        if (Helper::IsAdapterType(static_cast<_OBJECT_TYPE>(type))) adapters.push_back(type);
    }
    EXPECT_EQ(adapters, (std::vector{19007, 19009, 19010, 19012, 19037, 19038, 19039, 19042, 19051}));
}

TEST(Values, BytesScaleToTheLargestUnit)
{
    // 1073741823 is one byte short of 2^30, but as a float it rounds up to it and so moves to the
    // next unit. UINT64_MAX rounds to 2^64 and stays in the largest unit as 2^64 / 2^50 = 16384.
    const std::tuple<std::uint64_t, float, int> cases[] = {
        {0, 0, 21025},          {1023, 1023, 21025},   {1536, 1.5F, 21003},        {1 << 20, 1, 21002},
        {1073741823, 1, 21022}, {1UL << 40, 1, 21026}, {UINT64_MAX, 16384, 21027},
    };
    for (const auto& [bytes, expected_value, expected_unit] : cases) {
        float value = -1;
        _UNITS unit = UNITS_UNDEFINED;
        Helper::ConvertBytesToOtherUnit(bytes, value, unit);
        EXPECT_EQ(value, expected_value) << bytes;
        EXPECT_EQ(unit, expected_unit) << bytes;
    }
}

TEST(DriveCombination, EachSetOfFlagsHasItsRules)
{
    const struct {
        std::int32_t first_media, second_type, second_media;
        bool second_trait;
    } pairs[] = {
        {VAL_HDD, 2, VAL_HDD, false}, {VAL_SSD, 2, VAL_SSD, false},  // the types differ
        {VAL_HDD, 1, VAL_SSD, false},                                // the media
        {VAL_HDD, 2, VAL_SSD, false},                                // both
        {VAL_HDD, 1, VAL_HDD, true},                                 // the traits
        {VAL_HDD, 0, VAL_SSD, true},  {VAL_HDD, 2, 0, true},         // no second drive
    };
    // For each pair: refused for its (t)ypes, for its (m)edia, or allowed.
    const std::pair<std::string, std::string> cases[] = {
        {"0111", "t......"}, {"1011", ".t....."}, {"0011", "tt.t..."}, {"1101", "..mm..."}, {"0101", "t.mm..."},
        {"1001", ".tmm..."}, {"0001", "ttmt..."}, {"1111", "......."}, {"1110", "ttmtt.."}, {"0010", "tt.tt.."},
    };
    for (const auto& [flags, expected] : cases) {
        std::string verdicts;
        for (const auto& pair : pairs) {
            const int result = Helper::ValidatePhysicalDriveCombination(
                flags[0] == '1', flags[1] == '1', flags[2] == '1', flags[3] == '1', 1, pair.first_media, false,
                pair.second_type, pair.second_media, pair.second_trait);
            // Each pair adds one letter, so a position in the verdict is the pair's index. Any
            // other result becomes a question mark, which matches no expectation.
            verdicts += result == 20116 ? 't' : result == 20122 ? 'm' : result == 0 ? '.' : '?';
        }
        EXPECT_EQ(verdicts, expected) << flags;
    }
}

}  // namespace
}  // namespace PI
