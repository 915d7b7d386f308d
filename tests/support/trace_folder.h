/*
 * Points VEKTrace at a fresh temporary folder for the lifetime of an object and reads the
 * resulting files back as lines. The base class is built first and destroyed last, so the folder
 * exists before tracing is switched on and is removed only after tracing is switched off.
 */
#pragma once

#include <string>
#include <vector>

#include "support/temporary_folder.h"
#include "vek/trace.h"

/// Switches tracing on for as long as it lives, with the files in a temporary folder.
class TraceFolder : public TemporaryFolder {
public:
    static constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

    TraceFolder() { VEKTrace::initLogFilesIn(Path(), true); }
    ~TraceFolder() { VEKTrace::initLogFiles(false); }

    std::vector<std::string> Lines(const std::string& file) const
    {
        std::string content = Read(file);
        // The mark would otherwise become part of the first line and spoil comparisons.
        if (content.starts_with(kByteOrderMark)) content.erase(0, kByteOrderMark.size());
        std::istringstream stream(content);
        std::vector<std::string> lines;
        for (std::string line; std::getline(stream, line);) lines.push_back(line);
        return lines;
    }

    /// The lines without tag and prefix.
    std::vector<std::string> Messages(const std::string& file) const
    {
        constexpr std::string_view kEndOfPrefix = "[VEK_Trace][494]";
        std::vector<std::string> lines = Lines(file);
        for (std::string& line : lines) {
            const std::size_t at = line.find(kEndOfPrefix);
            // A line without the marker stays whole; otherwise everything up to the end of its
            // first occurrence goes.
            if (at != std::string::npos) line.erase(0, at + kEndOfPrefix.size());
        }
        return lines;
    }
};
