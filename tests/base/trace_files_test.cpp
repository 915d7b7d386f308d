#include <gmock/gmock.h>

#include <thread>

#include "support/trace_folder.h"
#include "tracing_library.h"

namespace {

using namespace testing;

class TraceFiles : public Test {
protected:
    bool Exists(const char* name) const { return std::filesystem::exists(traces.Path() / name); }

    /// Leaves the file as an earlier run might have: one line, of exactly the size limit.
    void FillToTheLimit(const char* name) const { traces.Write(name, std::string(999'999, 'x') + '\n'); }

    TraceFolder traces;
};

TEST_F(TraceFiles, OpenAtTheFirstLineWithAByteOrderMark)
{
    EXPECT_TRUE(std::filesystem::is_empty(traces.Path()));
    VEKTrace(VEK::kTraceOthers, "first");
    EXPECT_THAT(traces.Read("veklog.txt"),
                AllOf(StartsWith("\xEF\xBB\xBF[VEK_TraceOthers]["), EndsWith("][494]first\n")));
}

TEST_F(TraceFiles, OffAndOnAgainWritesEachLineOnce)
{
    VEKTrace(VEK::kTraceOthers, "before");
    VEKTrace::initLogFiles(false);
    VEKTrace(VEK::kTraceOthers, "off");
    VEKTrace::initLogFilesIn(traces.Path(), true);
    VEKTrace(VEK::kTraceOthers, "after");
    EXPECT_THAT(traces.Messages("veklog.txt"), ElementsAre("before", "after"));
}

TEST_F(TraceFiles, RollOncePastTheLimitIntoOneOlderCopy)
{
    FillToTheLimit("veklog.txt");
    traces.Write("veklog.1.txt", "oldest\n");

    VEKTrace(VEK::kTraceOthers, "still fits");
    TraceFromAnotherLibrary(VEK::kTraceData, "rolls");
    VEKTrace(VEK::kTraceOthers, "follows");

    EXPECT_THAT(traces.Messages("veklog.1.txt"), ElementsAre(SizeIs(999'999), "still fits"));
    EXPECT_EQ(traces.Read("veklog.1.txt").find(TraceFolder::kByteOrderMark), std::string::npos);
    EXPECT_THAT(traces.Messages("veklog.txt"), ElementsAre("rolls", "follows"));
    EXPECT_TRUE(traces.Read("veklog.txt").starts_with(TraceFolder::kByteOrderMark));
}

TEST_F(TraceFiles, TheThreadFileKeepsNoOlderCopy)
{
    FillToTheLimit("thread.txt");
    VEKTrace(VEK::kTraceWaiter, "still fits");
    VEKTrace(VEK::kTraceWaiter, "rolls");
    EXPECT_THAT(traces.Messages("thread.txt"), ElementsAre("rolls"));
    EXPECT_FALSE(Exists("thread.1.txt"));
}

TEST_F(TraceFiles, AFailedOpenIsFinalForThatFile)
{
    VEKTrace::initLogFilesIn(traces.Path() / "late", true);
    VEKTrace(VEK::kTraceOthers, "no directory");
    ASSERT_TRUE(std::filesystem::create_directory(traces.Path() / "late"));

    VEKTrace::initLogFilesIn(traces.Path() / "late", true);
    VEKTrace(VEK::kTraceOthers, "too late");
    VEKTrace(VEK::kTraceWaiter, "first of another file");
    EXPECT_FALSE(Exists("late/veklog.txt"));
    EXPECT_TRUE(Exists("late/thread.txt"));
}

TEST_F(TraceFiles, LinesOfSeveralThreadsStayWhole)
{
    {
        std::vector<std::jthread> threads;
        for (const int category : {0, 1, 2, 3}) {
            threads.emplace_back([category] {
                for (int i = 0; i < 100; ++i) VEKTrace(category, "a %s line") << "whole";
            });
        }
    }
    EXPECT_THAT(traces.Messages("veklog.txt"), AllOf(SizeIs(400), Each("a whole line")));
}

// The catalog traces from its destructor, by which time the loggers may be gone.
TEST_F(TraceFiles, TheProcessEndsCleanlyWithTracingOn) { EXPECT_EXIT(std::exit(0), ExitedWithCode(0), ""); }

}  // namespace
