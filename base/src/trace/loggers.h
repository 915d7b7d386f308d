#pragma once

#include <string>
#include <string_view>

// The loggers are spdlog's, registered under "VEK_Trace." and their id. A host may register further ones that way.
namespace VEK {

/// Gives each category that has a file its logger. A further call with the same directory changes nothing.
void AttachTraceFiles(const std::string& directory);

/// Drops the line when the logger does not exist, takes no debug records, or is gone because the library unloads.
void WriteToLogger(int logger_id, std::string_view line);

}  // namespace VEK
