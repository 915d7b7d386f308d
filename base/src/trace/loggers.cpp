#include "trace/loggers.h"

#include <spdlog/spdlog.h>

#include <atomic>
#include <optional>
#include <vector>

#include "trace/families.h"
#include "trace/rolling_file.h"

namespace VEK {
namespace {

std::string LoggerName(int id) { return "VEK_Trace." + std::to_string(id); }

/// Has no destructor, so that other static objects can still ask it from theirs.
std::atomic<bool> loggers_alive = false;

class Loggers {
public:
    Loggers()
    {
        spdlog::details::registry::instance();  // made before this object, and so destroyed after it
        loggers_alive = true;
    }

    // The registry may outlive this library, and must not keep sinks whose code is gone.
    ~Loggers()
    {
        loggers_alive = false;
        Detach();
    }

    void Attach(const std::string& directory)
    {
        if (m_Directory == directory) return;
        Detach();
        for (const TraceFamily& family : kTraceFamilies) {
            if (family.file.empty()) continue;
            const auto file =
                std::make_shared<RollingFile>(std::filesystem::path(directory) / family.file, family.keeps_older_copy);
            for (int id = family.first_category; family.Holds(id); ++id) Register(id, file);
        }
        m_Directory = directory;
    }

private:
    void Register(int id, const spdlog::sink_ptr& file)
    {
        const auto logger = std::make_shared<spdlog::logger>(LoggerName(id), file);
        logger->set_level(spdlog::level::debug);
        logger->set_error_handler([](const std::string&) {});  // a lost line is no reason to write to the host's stderr
        spdlog::register_logger(logger);
        m_Names.push_back(logger->name());
    }

    void Detach()
    {
        for (const std::string& name : m_Names) spdlog::drop(name);
        m_Names.clear();
        m_Directory.reset();
    }

    std::optional<std::string> m_Directory;
    std::vector<std::string> m_Names;
};

Loggers loggers;

}  // namespace

void AttachTraceFiles(const std::string& directory)
{
    if (loggers_alive) loggers.Attach(directory);
}

void WriteToLogger(int logger_id, std::string_view line)
{
    if (!loggers_alive) return;
    if (const auto logger = spdlog::get(LoggerName(logger_id))) {
        logger->log(spdlog::level::debug, spdlog::string_view_t(line.data(), line.size()));
    }
}

}  // namespace VEK
