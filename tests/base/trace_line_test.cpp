#include <gmock/gmock.h>
#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>

#include "support/trace_folder.h"
#include "tracing_library.h"
#include "vek/waiter.h"

namespace {

using namespace std::string_literals;
using namespace testing;

class TraceLine : public Test {
protected:
    template <typename... Arguments>
    std::string Message(const char* pattern, const Arguments&... arguments)
    {
        static_cast<void>((VEKTrace(VEK::kTraceOthers, pattern) << ... << arguments));
        return traces.Messages("veklog.txt").back();
    }

    TraceFolder traces;
};

TEST_F(TraceLine, StaysAsTypedUntilItsArgumentsAreComplete)
{
    EXPECT_EQ(Message("%d of 100%%"), "%d of 100%%");
    EXPECT_EQ(Message("%d of 100%%", 5), "5 of 100%");
    EXPECT_EQ(Message("%d-%d", 1), "%d-%d");
    EXPECT_EQ(Message("%d-%d", 1, 2, 3), "1-2");
    EXPECT_EQ(Message("%d-%d", 1, 2, 3, 4), "3-4");
    EXPECT_EQ(Message("%d", 1, 2), "2");
    EXPECT_EQ(Message("100%%", 1), "100%%");
}

TEST_F(TraceLine, RendersEachArgumentByItsOwnType)
{
    enum class Small : unsigned char { kValue = 65 };
    EXPECT_EQ(Message("%c %d", static_cast<unsigned char>(101), static_cast<unsigned char>(65)), "e A");
    EXPECT_EQ(Message("%d %s", Small::kValue, true), "65 1");
    EXPECT_EQ(Message("%x %04X %llu", -1, 171, ~0UL), "ffffffff 00AB 18446744073709551615");
    EXPECT_EQ(Message("%-4s|%4s|%.2s", "a", "b"s, "cde"), "a   |   b|cd");
    EXPECT_EQ(Message("%s!", "cut\0off"s), "cut");
}

TEST_F(TraceLine, FaultyLinesAreDroppedWithoutAnException)
{
    VEKTrace(VEK::kTraceOthers, "ends in %") << 1;
    VEKTrace(VEK::kTraceOthers, nullptr);
    VEKTrace(1, nullptr, VEK::kTraceOthers, "no name");
    EXPECT_THAT(traces.Lines("veklog.txt"), IsEmpty());
}

TEST_F(TraceLine, CategoryChoosesTagAndFile)
{
    const struct {
        int category;
        const char* tag;
        const char* file;
    } kCases[] = {
        {6, "VEK_TraceMemory", "veklog.txt"},
        {8, "defaultLog", "veklog.txt"},
        {20, "defaultLog", "veklog.txt"},
        {-1, "defaultLog", "veklog.txt"},
        {321, "defaultLog", "veklog.txt"},
        {258, "DP_TraceDebug", "dplog.txt"},
        {275, "PI_Trace", "pilog.txt"},
        {279, "KWZ_TraceLock", "kwzlog.txt"},
        {289, "LSIStoreLib_TraceFunction", "storeliblog.txt"},
        {310, "AHCI_TraceDatabase", "ahcilog.txt"},
        {311, "REST_Trace", "restlog.txt"},
        {317, "VizirAzidodaZevi_TraceData", "vaduderezlog.txt"},
        {517, "DB_TraceDebug", "databaselog.txt"},
        {781, "Marvell_TraceAction", "marvelllog.txt"},
        {889, "THREAD_Trace", "thread.txt"},
        {1000, "DUMMY_Trace", "dummy.txt"},
        {2003, "EXCLUSIVE_Trace_1", "ex_trace_1.txt"},
    };
    for (const auto& row : kCases) {
        VEKTrace(-3, "name", row.category, "c%d") << row.category;
        EXPECT_THAT(traces.Lines(row.file), Contains(MatchesRegex("\\["s + row.tag + R"(\]\[[0-9]+\]\[name\]\[-3\]c)" +
                                                                  std::to_string(row.category))));
    }
}

TEST_F(TraceLine, SomeCategoriesHaveNoFile)
{
    for (const int category : {7, 2001, 2002}) VEKTrace(category, "lost");
    EXPECT_TRUE(std::filesystem::is_empty(traces.Path()));
}

TEST_F(TraceLine, ReachesALoggerOfTheHostThatTakesDebugRecords)
{
    std::ostringstream received;
    const auto logger = spdlog::create<spdlog::sinks::ostream_sink_st>("VEK_Trace.2002", received);
    logger->set_level(spdlog::level::info);
    VEKTrace(2002, "refused");
    logger->set_level(spdlog::level::debug);
    VEKTrace(2002, "taken");
    spdlog::drop(logger->name());
    EXPECT_THAT(received.str(), AllOf(HasSubstr("[COMMAND_Trace]"), HasSubstr("taken"), Not(HasSubstr("refused"))));
}

TEST_F(TraceLine, TwoLibrariesShareOneFileAndOneTimeBase)
{
    VEK::CWaiter().Wait(20);  // traces in libvek, before and after the time-out
    TraceFromAnotherLibrary(VEK::kTraceWaiter, "from elsewhere");

    const std::vector<std::string> lines = traces.Lines("thread.txt");
    ASSERT_THAT(lines, ElementsAre(_, _, _, EndsWith("event TIMEOUT call"), EndsWith("from elsewhere")));
    const auto elapsed = [](const std::string& line) { return std::stoull(line.substr(line.find("][") + 2)); };
    EXPECT_GE(elapsed(lines.back()), elapsed(lines.front()) + 20);
    EXPECT_LT(elapsed(lines.back()), 3'600'000U);
}

}  // namespace
