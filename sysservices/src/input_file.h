#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace VEKX {

/// A file or device, open for reading. Opening never blocks, not even on a pipe.
class InputFile {
public:
    explicit InputFile(const std::string& path)
        : m_Descriptor(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)),
          m_Missing(m_Descriptor < 0 && errno == ENOENT)
    {
    }
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    ~InputFile()
    {
        if (m_Descriptor >= 0) close(m_Descriptor);
    }

    /// Negative if the file did not open.
    int Descriptor() const { return m_Descriptor; }
    bool IsMissing() const { return m_Missing; }

private:
    int m_Descriptor;
    bool m_Missing;
};

}  // namespace VEKX
