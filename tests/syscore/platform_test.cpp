/*
 * Tests the platform helpers: bounded string functions, trimmed copying, local time and the size
 * check of OwnedArray. The DebugLog objects collect messages, so the tests can demand silence
 * within the bounds and one entry with the caller's place for an overflow.
 */
#include <gmock/gmock.h>

#include <cstdlib>
#include <limits>

#include "support/debug_log.h"
#include "syscore/memory.h"
#include "syscore/platform.h"
#include "syscore/syscore.h"

namespace {

using testing::ElementsAre;
using testing::StartsWith;

TEST(BoundedFunctions, WorkSilentlyWithinTheirBounds)
{
    support::DebugLog log;
    char text[12];
    EXPECT_EQ(_SA_strcpy_s(text, sizeof text, "ab"), 0);
    EXPECT_EQ(_SA_strcat_s(text, sizeof text, ":c"), 0);
    // Takes only two of the four characters, which makes "ab" + ":c" + "de".
    EXPECT_EQ(_SA_strncat_s(text, sizeof text, "defg", 2), 0);
    EXPECT_STREQ(text, "ab:cde");
    EXPECT_EQ(_SA_strnlen_s(text, 4), 4U);

    // The tokenizer keeps its position in left and context, so both must be passed on unchanged. A
    // null text continues with the previous one.
    std::size_t left = sizeof text;
    char* context = nullptr;
    EXPECT_STREQ(_SA_strtok_s(text, &left, ":", &context), "ab");
    EXPECT_STREQ(_SA_strtok_s(nullptr, &left, ":", &context), "cde");

    unsigned number = 0;
    EXPECT_EQ(_SA_sprintf_s(text, sizeof text, "ld %02u", 7U), 5);
    EXPECT_STREQ(text, "ld 07");
    EXPECT_EQ(_SA_sscanf_s(text, "ld %u", &number), 1);
    EXPECT_EQ(number, 7U);
    EXPECT_THAT(log.Take(), testing::IsEmpty());
}

TEST(BoundedFunctions, LogAnOverflowWithTheCallersPlace)
{
    support::DebugLog log;
    char text[4] = "";
    EXPECT_NE(_SA_strcpy_s(text, sizeof text, "abcdef", "caller.cpp", 12), 0);
    EXPECT_NE(_SA_strcat_s(text, sizeof text, "abcdef"), 0);
    EXPECT_NE(_SA_strncpy_s(text, sizeof text, "abcdef", 5), 0);
    EXPECT_NE(_SA_strncat_s(text, sizeof text, "abcdef", 5), 0);
    EXPECT_NE(_SA_memcpy_s(text, sizeof text, "abcdef", 5), 0);
    // A formatted text that does not fit gives a negative result but no log entry, so only five
    // are expected for six failures.
    EXPECT_LT(_SA_sprintf_s(text, sizeof text, "%u", 123456U), 0);
    EXPECT_THAT(log.Take(),
                ElementsAre("Failed to strcpy_s: caller.cpp:12\n", StartsWith("Failed to strcat_s: " __FILE__),
                            StartsWith("Failed to strncpy_s: "), StartsWith("Failed to strncat_s: "),
                            StartsWith("Failed to memcpy_s: ")));
}

TEST(CopyTrimmed, DropsTheBlanksAroundATextAndWritesNoTerminator)
{
    // The destination takes 4 characters, and maximum limits how much of the source is read: 4
    // characters of " ab cd" are " ab ", which leaves "ab". Vertical tabs and form feeds are not
    // blanks here.
    const struct {
        const char* source;
        std::size_t maximum;
        const char* expected;
    } cases[] = {{" \t\r\na b \n", 99, "a b##"},
                 {"\va\f", 99, "\va\f##"},
                 {"  ", 99, "#####"},
                 {" ab cd", 4, "ab###"},
                 {"abcdefg", 99, "abcd#"}};
    for (const auto& row : cases) {
        std::string text = "#####";
        const std::size_t copied = _SC_CopyTrimmed(text.data(), 4, row.source, row.maximum);
        EXPECT_EQ(text, row.expected);
        // The first remaining # marks the end of the copy; a terminator would have replaced it.
        EXPECT_EQ(copied, text.find('#'));
    }
}

TEST(LocalTime, FollowsTheTimeZoneAndFailsForATimeWithoutADate)
{
    // Offsets in TZ count westwards, so EAST-2 is two hours ahead of UTC and 01:46 becomes 03:46.
    // The zone is set before the core starts.
    setenv("TZ", "EAST-2", 1);
    InitializeSysCore();
    const std::time_t time = 1'000'000'000;  // 2001-09-09 01:46:40 UTC
    const syscore::Owned<std::tm> local(SA_localtime_s(&time));
    ASSERT_NE(local, nullptr);
    EXPECT_EQ(local->tm_hour, 3);
    EXPECT_EQ(SA_localtime(&time)->tm_hour, 3);
    EXPECT_EQ(SA_mktime(local.get()), time);

    // The year of this time does not fit into the int of std::tm, so the conversion must fail.
    const std::time_t end_of_time = std::numeric_limits<std::time_t>::max();
    EXPECT_EQ(SA_localtime_s(&end_of_time), nullptr);
    UnInitializeSysCore();
}

TEST(OwnedArray, RefusesACountWhoseSizeWraps)
{
    // (2^61 + 1) * 8 wraps to 8 in 64 bits; unchecked, a tiny block would pass for a huge array.
    EXPECT_FALSE(syscore::OwnedArray<std::uint64_t>((std::size_t{1} << 61) + 1));
    EXPECT_TRUE(syscore::OwnedArray<std::uint64_t>(0));
}

}  // namespace
