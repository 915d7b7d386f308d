/*
 * Turns a trace statement into one line of a log. Begin allocates a Line and parses its format,
 * Feed adds the arguments one by one, and Finish composes the text, chooses a logger by category
 * and frees the Line. initLogFiles sets the shared tracesEnabled, which Finish checks before it
 * writes.
 */
#include "vek/trace.h"

#include <boost/format.hpp>
#include <memory>

#include "trace/families.h"
#include "trace/loggers.h"
#include "vek/process.h"

namespace {

constexpr const char* kTraceDirectory = "/var/log/raid/logs/";

struct Route {
    std::string_view tag;
    int logger_id;
};

Route RouteOf(int category)
{
    for (const VEK::TraceFamily& family : VEK::kTraceFamilies) {
        // The distance from the first category picks the tag: in a family that starts at 10,
        // category 12 gets tags[2].
        if (family.Holds(category)) return {family.tags[category - family.first_category], category};
    }
    return {"[defaultLog]", VEK::kTraceOthers};
}

/// The first call in the process fixes the time base.
std::uint64_t ElapsedMilliseconds()
{
    static const std::uint64_t lastTimeStamp = VEK::now();
    return VEK::now() - lastTimeStamp;
}

std::string Bracketed(const std::string& text) { return '[' + text + ']'; }

}  // namespace

struct [[gnu::visibility("hidden")]] VEKTrace::Line
{
    int number;
    std::string name;
    int category;
    boost::format format;
    std::string message;
};

bool VEKTrace::tracesEnabled = false;

void VEKTrace::initLogFiles(bool enable) { initLogFilesIn(kTraceDirectory, enable); }

void VEKTrace::initLogFilesIn(const std::string& directory, bool enable)
{
    tracesEnabled = enable;
    if (enable) VEK::AttachTraceFiles(directory);
}

// Switching tracing on must not change what the traced code does, so the three steps of a line let no exception out.

VEKTrace::Line* VEKTrace::Begin(int number, const char* name, int category, const char* format) noexcept
{
    if (!name || !format) return nullptr;
    try {
        // The message starts as the bare format, which is what gets logged if the arguments never
        // become complete.
        return new Line{number, name, category, boost::format(format), format};
    } catch (...) {
        return nullptr;
    }
}

void VEKTrace::Feed(Line& line, Argument argument) noexcept
{
    if (line.format.expected_args() == 0) return;
    try {
        line.format % argument;
        // str() throws while arguments are missing, so "%d, %s" yields its message only after the
        // second one.
        if (line.format.remaining_args() == 0) line.message = line.format.str();
    } catch (...) {
        // The message stays as it was.
    }
}

void VEKTrace::Finish(Line* line) noexcept
{
    // Owns the line before the first return, so it is freed even when nothing is written.
    const std::unique_ptr<Line> owner(line);
    if (!tracesEnabled) return;
    const std::uint64_t elapsed = ElapsedMilliseconds();
    if (line->category == VEK::kTraceNothing) return;

    try {
        const Route route = RouteOf(line->category);
        const std::string text = std::string(route.tag) + Bracketed(std::to_string(elapsed)) + Bracketed(line->name) +
                                 Bracketed(std::to_string(line->number)) + line->message;
        // The text ends at its first NUL; without one, find gives npos and substr keeps it all.
        VEK::WriteToLogger(route.logger_id, std::string_view(text).substr(0, text.find('\0')));
    } catch (...) {
        // Only this line is lost.
    }
}
