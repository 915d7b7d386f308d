/*
 * Writes trace lines straight to a file descriptor. The sink's base class calls sink_it_ with its
 * mutex held, and that call drives the rest: open at first use, roll if the file is too large,
 * then append. The size is counted along with the writes, so it misses what another process adds.
 */
#include "trace/rolling_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <utility>

namespace VEK {
namespace {

constexpr std::size_t kSizeLimit = 1'000'000;
constexpr mode_t kPermissions = 0644;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

}  // namespace

RollingFile::RollingFile(std::filesystem::path path, bool keeps_older_copy)
    : m_Path(std::move(path)), m_KeepsOlderCopy(keeps_older_copy)
{
}

RollingFile::~RollingFile() { Close(); }

void RollingFile::sink_it_(const spdlog::details::log_msg& message)
{
    if (!std::exchange(m_Started, true)) Open();
    // Tested before the write, so the last line may pass the limit: at 999,990 bytes a line of 50
    // still goes in, and the next one rolls the file.
    if (IsOpen() && m_Size > kSizeLimit) Roll();
    if (IsOpen()) Append(std::string(message.payload.data(), message.payload.size()) + '\n');
}

void RollingFile::Open()
{
    m_Descriptor = open(m_Path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, kPermissions);
    if (!IsOpen()) return;
    // Starts from what the file already holds, so the limit also counts lines of earlier runs.
    m_Size = std::max<off_t>(lseek(m_Descriptor, 0, SEEK_END), 0);
    if (m_Size == 0) Append(kByteOrderMark);
}

void RollingFile::Close()
{
    if (IsOpen()) close(std::exchange(m_Descriptor, -1));
}

void RollingFile::Roll()
{
    Close();
    std::error_code ignored;
    if (m_KeepsOlderCopy) {
        const auto older_copy = std::filesystem::path(m_Path).replace_extension(".1" + m_Path.extension().string());
        std::filesystem::remove(older_copy, ignored);
        // If the rename fails, Open takes up the same oversized file again and the next line makes
        // another attempt.
        std::filesystem::rename(m_Path, older_copy, ignored);
    } else {
        std::filesystem::remove(m_Path, ignored);
    }
    Open();
}

void RollingFile::Append(std::string_view bytes)
{
    const ssize_t written = write(m_Descriptor, bytes.data(), bytes.size());
    if (written > 0) m_Size += written;
}

}  // namespace VEK
