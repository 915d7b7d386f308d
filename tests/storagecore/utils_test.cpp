/*
 * Checks the helpers for text, arithmetic and sets against fixed results, above all at the edges:
 * buffers one byte too small, null and empty texts, and numbers at the end of their range. Most
 * buffers that a helper may leave untouched or fill only in part start out as '#', so a stray or
 * missing write shows. The tests share no state. Only the one for TextResult starts the system
 * core, because it reads the debug log.
 */
#include "storagecore/utils.h"

#include <gmock/gmock.h>

#include <array>
#include <cstdlib>
#include <limits>
#include <string>

#include "storc_common/device_set.h"
#include "storc_common/text_result.h"
#include "support/debug_log.h"
#include "support/failing_allocation.h"
#include "syscore/syscore.h"

namespace {

using namespace std::string_view_literals;
using ::testing::ElementsAre;
using ::testing::EndsWith;

// There is no letter for zero, so each extra letter starts a new range: Z is 25, AA is 26, ZZ is
// 701 and AAA is 702. The largest number takes seven letters, which with the terminator fill `id`.
TEST(Utils, ArrayIdsCountLikeSpreadsheetColumns)
{
    const std::pair<std::uint32_t, const char*> cases[] = {
        {0, "A"}, {25, "Z"}, {26, "AA"}, {63, "BL"}, {701, "ZZ"}, {702, "AAA"}, {0xFFFFFFFF, "MWLQKWV"}};
    std::array<char, 8> id{};
    for (const auto& [number, letters] : cases) EXPECT_STREQ(SA_ConvertNumberToArrayID(id.data(), number), letters);

    std::vector<char> small(2, '#');
    EXPECT_STREQ(SA_ConvertNumberToArrayIDSafe(small.data(), small.size(), 25), "Z");
    // AA needs three bytes, so the result is an empty text and not a cut one.
    EXPECT_STREQ(SA_ConvertNumberToArrayIDSafe(small.data(), small.size(), 26), "");
}

TEST(Utils, NumbersBecomeTextInEveryBase)
{
    // Base 2 needs the most room: 64 digits and the terminator.
    std::array<char, 65> text{};
    EXPECT_STREQ(SA_ultoa(0, text.data()), "0");
    EXPECT_STREQ(SA_ultoxa(255, text.data()), "FF");
    EXPECT_STREQ(SA_ultooa(64, text.data()), "100");
    EXPECT_EQ(SA_ultoba(~0ULL, text.data()), std::string(64, '1'));
    EXPECT_STREQ(SA_ltoa(std::numeric_limits<std::int64_t>::min(), text.data()), "-9223372036854775808");
}

TEST(Utils, HexTextIsWrittenWholeOrNotAtAll)
{
    const std::uint8_t bytes[] = {0x0A, 0xFF};
    char text[] = "####";
    // Two bytes make four digits, and the terminator is a fifth character, so a size of 4 leaves
    // the text as it was.
    SA_ConvertBufferToHexStringSafe(text, 4, bytes, 2);
    EXPECT_STREQ(text, "####");
    SA_ConvertBufferToHexStringSafe(text, 5, bytes, 2);
    EXPECT_STREQ(text, "0AFF");
}

TEST(Utils, FixedWidthFieldsAreTrimmedAndFiltered)
{
    struct Case {
        std::string_view field;
        bool leading, trailing, any, unprintable;
        char replacement;
        std::string_view text;
    };
    // A null byte ends the field, even before any text. Without `any` the dashes are dropped, or
    // replaced if a replacement is given. Ten digits fill all eight bytes and leave no terminator.
    const Case cases[] = {
        {"  a b \0\0"sv, true, true, true, true, 0, "a b"},   {"  a b \0\0"sv, false, true, true, true, 0, "  a b"},
        {"  a b \0\0"sv, true, false, true, true, 0, "a b "}, {" \0ab"sv, true, true, true, true, 0, ""},
        {"-a-b-", true, true, false, true, 0, "ab"},          {"-a-b-", true, true, false, true, '_', "_a_b_"},
        {"a\x01-\xFF", true, true, true, false, '?', "a?-?"}, {"0123456789", true, true, true, true, 0, "01234567"},
    };
    for (const Case& c : cases) {
        std::string text(8, '#');
        __SA_ConvertCharBufferToString(c.field.data(), c.field.size(), text.data(), text.size(), c.leading, c.trailing,
                                       c.any, c.unprintable, c.replacement);
        EXPECT_EQ(text, std::string(c.text).append(8 - c.text.size(), '\0'));
    }
}

TEST(Utils, TextsAreComparedAndSearchedWithinTheirBounds)
{
    EXPECT_TRUE(SA_IsDigitString("042"));
    for (const char* text : {"", "4a", static_cast<const char*>(nullptr)}) EXPECT_FALSE(SA_IsDigitString(text));

    EXPECT_EQ(SA_stricmp("Raid", "rAID"), 0);
    // Letters are compared in lower case, and the result is the difference at the first mismatch:
    // here the terminator, 0, minus 'i'.
    EXPECT_EQ(SA_stricmp("ra", "RAI"), -'i');
    EXPECT_EQ(SA_strnicmp("raid5", "RAID6", 4), 0);
    EXPECT_EQ(SA_strnicmp("raid5", "RAID6", 5), -1);

    // The search starts at index 3, past the colon at 2, and the result counts from the start of
    // the text.
    EXPECT_EQ(SA_find_first_of("1I:1:3", ".:", 3), 4);
    EXPECT_EQ(SA_find_first_of("1I:1:3", ":", 6), -1);
    EXPECT_EQ(SA_find_first_of(nullptr, ":", 0), -1);
    // A size of 2 covers only "1I", so the colon is out of reach. In the next call the size of 1
    // limits the set to the dot.
    EXPECT_EQ(SA_find_first_of_safe("1I:1:3", 2, ":", 2, 0), -1);
    EXPECT_EQ(SA_find_first_of_safe("1I:1:3", 7, ".:", 1, 0), -1);
}

TEST(Utils, ArithmeticGivesTheKnownValues)
{
    EXPECT_EQ(SA_crc32("123456789", 9), 0xCBF43926);
    EXPECT_EQ(SA_crc8("123456789", 9), 0xF4);
    EXPECT_EQ(SA_gcd(12, 18), 6U);
    // A zero argument gives 0, unlike std::gcd, which would return 5.
    EXPECT_EQ(SA_gcd(0, 5), 0U);
    EXPECT_EQ(SA_lcm(4, 6), 12U);
    EXPECT_EQ(SA_lcm(5, 0), 0U);
    EXPECT_EQ(__SA_MemoryPopCount("\xFF\x00\x81", 3), 10U);
    EXPECT_EQ(SA_ConvertInt32ToBigEndian(0x01020304), 0x04030201U);
    EXPECT_EQ(SA_ConvertInt16ToLittleEndian(0x0102), 0x0102);
}

TEST(Utils, DuplicatesMoveBehindTheCount)
{
    std::array numbers{1, 2, 1, 1, 3, 2};
    std::size_t count = numbers.size();
    SA_uniq(numbers.data(), &count, sizeof(int),
            [](const void* a, const void* b) { return *static_cast<const int*>(a) - *static_cast<const int*>(b); });
    EXPECT_EQ(count, 3U);
    // First occurrences keep their order. The duplicates 1, 1, 2 end up behind them in reverse, so
    // no element is lost.
    EXPECT_THAT(numbers, ElementsAre(1, 2, 3, 2, 1, 1));
}

TEST(Utils, TableShowsTheFirstByteOfALineOnTheRight)
{
    char* text = nullptr;
    std::size_t length = 0;
    std::FILE* stream = open_memstream(&text, &length);
    SA_print_table(stream, "ABCDEFGHIJKLMNO\x7F\x01", 17);
    // The stream sets `text` for certain only when it is flushed or closed, and the caller then
    // has to free it.
    std::fclose(stream);
    EXPECT_STREQ(text,
                 "0F 0E 0D 0C 0B 0A 09 08 07 06 05 04 03 02 01 00 |    | 0123456789ABCDEF\n"
                 "-- -- -- -- -- -- -- -- -- -- -- -- -- -- -- -- | -- | ----------------\n"
                 "7F 4F 4E 4D 4C 4B 4A 49 48 47 46 45 44 43 42 41 | 00 | ABCDEFGHIJKLMNO.\n"
                 "                                             01 | 10 | .               \n");
    std::free(text);
}

TEST(TextResult, StaysTerminatedAndTakesNothingWhenTooSmall)
{
    InitializeSysCore();
    {
        // The inner scope ends the log before the core is shut down.
        support::DebugLog log;
        constexpr TextRule kRule{6, {"name != NULL", "No name"}, {"size > 5", "No room"}};
        std::vector<char> buffer(6, '#');

        TextResult text(buffer.data(), 6, kRule);
        text.AppendTrimmed(" ab \0x"sv);
        // Four digits do not fit behind "ab" and are left out whole, whereas the number below is
        // cut to the three digits that fit.
        text.AppendHex(std::array<std::uint8_t, 2>{1, 2});
        text.AppendNumber(12345);
        EXPECT_STREQ(buffer.data(), "ab123");

        TextResult(buffer.data(), 5, kRule).Append("ab");
        EXPECT_THAT(buffer, ::testing::Each(0));
        TextResult(nullptr, 6, kRule).Append("ab");
        EXPECT_THAT(log.Take(), ElementsAre(EndsWith(": Assertion 'size > 5' failed: No room\n"),
                                            EndsWith(": Assertion 'name != NULL' failed: No name\n")));
    }
    UnInitializeSysCore();
}

// Numbers from 384 up are ignored, and the walk is in ascending order however they were added. The
// limit of Below is exclusive, so 64 itself is left out.
TEST(DeviceSet, HoldsOnlySupportedNumbers)
{
    DeviceSet set;
    for (const std::size_t number : {383, 0, 384, 0xFFFF, 64}) set.Add(number);
    std::vector<int> walked;
    for (const std::uint16_t number : set) walked.push_back(number);
    EXPECT_THAT(walked, ElementsAre(0, 64, 383));
    EXPECT_EQ(set.Below(64).Count(), 1);
    EXPECT_EQ(set.Below(1000), set);
    EXPECT_TRUE(set.Below(0).Empty());
}

}  // namespace
