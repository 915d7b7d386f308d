#pragma once

#include <spdlog/sinks/base_sink.h>

#include <filesystem>
#include <mutex>
#include <string_view>

namespace VEK {

/// A trace file. It is opened at its first line and starts anew once it has passed its limit. It makes no directory,
/// and after a failure to open it drops every line for good.
class RollingFile final : public spdlog::sinks::base_sink<std::mutex> {
public:
    /// The older copy of veklog.txt is veklog.1.txt.
    RollingFile(std::filesystem::path path, bool keeps_older_copy);
    ~RollingFile() override;

private:
    void sink_it_(const spdlog::details::log_msg& message) override;
    void flush_() override {}  // nothing is buffered

    bool IsOpen() const { return m_Descriptor >= 0; }
    void Open();
    void Close();
    void Roll();
    void Append(std::string_view bytes);

    const std::filesystem::path m_Path;
    const bool m_KeepsOlderCopy;
    bool m_Started = false;
    int m_Descriptor = -1;
    std::size_t m_Size = 0;
};

}  // namespace VEK
