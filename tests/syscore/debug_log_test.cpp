/*
 * Tests the debug log: filtering by level and mask, the callback, long messages, failed assertions
 * and hex dumps. The fixture's log collects what gets through, and Take hands over the entries and
 * empties it, so a test can check one step at a time. The mask set by one test would outlast it,
 * so the fixture puts it back.
 */
#include <gmock/gmock.h>

#include "support/debug_log.h"
#include "support/failing_allocation.h"
#include "syscore/syscore.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

const std::string kHeading =
    "\n"
    "0F 0E 0D 0C 0B 0A 09 08 07 06 05 04 03 02 01 00 |      | 0123456789ABCDEF\n"
    "----------------------------------------------- + ---- + ----------------\n";

class DebugLog : public testing::Test {
protected:
    ~DebugLog() override { SC_SetDebugLogMask(kLogAllMasks); }

    support::DebugLog log{kLogTrace};
};

TEST_F(DebugLog, FiltersByLevelAndMask)
{
    EXPECT_EQ(SC_SetDebugLogMask(0x0F), 0xFFFFFFFF);
    EXPECT_EQ(SC_SetDebugLogLevelMask(2, 0), 0x0FU);
    EXPECT_EQ(SC_SetDebugLogLevelMask(10, 0xF0), 0x0FU);
    // Level 11 takes no mask of its own: the call returns 0 and changes nothing. The rows for
    // level 11 show this, as 0x10 is still blocked and 0x01 still passes under 0x0F.
    EXPECT_EQ(SC_SetDebugLogLevelMask(11, 0xF0), 0U);
    EXPECT_EQ(SC_SetDebugLogLevel(11), 3);
    // A message needs a level from 1 to 11 and a bit in common with the mask of that level. At
    // level 1, 0x18 & 0x0F leaves 0x08 and passes, while 0x10 & 0x0F leaves 0. A message mask of 0
    // passes at level 1 but not at level 2, whose own mask is 0.
    const struct {
        std::uint8_t level;
        std::uint32_t mask;
        bool passes;
    } cases[] = {{0, 0, false},    {1, 0, true},      {1, 0x18, true},  {1, 0x10, false}, {2, 0, false},
                 {10, 0x10, true}, {11, 0x10, false}, {11, 0x01, true}, {12, 0, false}};
    for (const auto& row : cases) {
        EXPECT_EQ(SC_DebugLog(row.level, row.mask, "text"), 1U);
        SC_LogDataBuffer(row.level, row.mask, "A", 1);
        // A passing row leaves two entries, one from each call above. The unary plus prints the
        // level as a number instead of a character.
        EXPECT_EQ(log.Take().size(), row.passes ? 2U : 0U) << +row.level << ' ' << row.mask;
    }
}

TEST_F(DebugLog, TheCallbackGetsTheLevelAndTheCombinedMask)
{
    // Static, so that the lambda can reach it without a capture.
    static std::pair<int, std::uint32_t> got;
    SC_SetDebugCallback([](std::uint8_t level, std::uint32_t mask, const char*) { got = {level, mask}; });
    SC_SetDebugLogLevelMask(2, 0x0F);
    SC_DebugLog(2, 0x18, "text");
    // 0x18 & 0x0F is 0x08: the callback sees the bits that passed, not the mask of the call.
    EXPECT_EQ(got, std::pair(2, 0x08U));
}

TEST_F(DebugLog, WorksBeforeAndAfterTheSystemCore)
{
    SC_LOG_ERROR("before");
    InitializeSysCore();
    UnInitializeSysCore();
    SC_LOG_ERROR("after");
    EXPECT_THAT(log.Take(), ElementsAre("before", "after"));
}

TEST_F(DebugLog, OnlyALongMessageNeedsMemory)
{
    const std::string fits(511, 'a');
    const std::string too_long(512, 'b');
    // Only the first allocation fails. Had the text of 511 characters needed memory, it would be
    // missing; instead the first text of 512 is lost and the second gets through.
    const support::FailingAllocation failure(1);
    for (const std::string& text : {fits, too_long, too_long}) SC_LOG_INFO("%s", text.c_str());
    EXPECT_THAT(log.Take(), ElementsAre(fits, too_long));
}

TEST_F(DebugLog, ACallbackThatLogsKeepsItsText)
{
    static std::string seen;
    seen.clear();
    SC_SetDebugCallback([](std::uint8_t level, std::uint32_t, const char* text) {
        // The level check ends the recursion, since the inner message arrives with another level.
        // If both messages shared one buffer, the outer text would be overwritten before it is
        // appended.
        if (level == kLogError) SC_LOG_INFO("inner ");
        seen += text;
    });
    SC_LOG_ERROR("outer");
    EXPECT_EQ(seen, "inner outer");
}

TEST_F(DebugLog, AFailedAssertionIsLoggedAndExecutionGoesOn)
{
    EXPECT_TRUE(SA_ASSERT(true, "holds", "Never seen"));
    EXPECT_THAT(log.Take(), IsEmpty());

    // __LINE__ must stay on the same source line as the assertion, because the expected text is
    // built from it.
    const auto [holds, line] = std::pair(SA_ASSERT(false, "n < 4", "Too many: %u", 5U), __LINE__);
    EXPECT_FALSE(holds);
    EXPECT_THAT(log.Take(),
                ElementsAre("TestBody:" + std::to_string(line) + ": Assertion 'n < 4' failed: Too many: 5\n"));
}

TEST_F(DebugLog, AHexDumpRunsFromRightToLeft)
{
    // The 19 bytes are 18 characters and the terminator, so the second row holds three. Bytes
    // outside 0x20 to 0x7E appear as dots in the text column.
    SC_LogDataBuffer(kLogInfo, 0, "0123456789 ~\x7F\x80\xFF\nAB", 19);
    EXPECT_THAT(log.Take(),
                ElementsAre(kHeading + "0A FF 80 7F 7E 20 39 38 37 36 35 34 33 32 31 30 | 0000 | 0123456789 ~....\n"
                                       "                                       00 42 41 | 0010 | AB.\n"));
}

TEST_F(DebugLog, AHexDumpHasRoomForLongOffsets)
{
    // The last row starts at 0x20000 - 16 = 0x1FFF0, which needs five digits where short dumps
    // show four.
    const std::string data(0x20000, 'A');
    SC_LogDataBuffer(kLogInfo, 0, data.data(), data.size());
    EXPECT_THAT(log.Take(), ElementsAre(testing::EndsWith("41 41 | 1FFF0 | AAAAAAAAAAAAAAAA\n")));
}

TEST(LockUpDeathTest, NamesTheExpressionAndThePlace)
{
    EXPECT_DEATH(__SC_assert("a < b", "out of order", "where.cpp", 12), "where.cpp:12.*a < b, out of order");
}

}  // namespace
