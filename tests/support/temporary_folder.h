/*
 * Gives a test a directory of its own: the constructor creates it, Write and Read exchange whole
 * files with it, and the destructor removes the tree. The object owns the directory, so it cannot
 * be copied; two owners would both remove the same path.
 */
#pragma once

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>

/// A new, empty folder that goes away with everything in it.
class TemporaryFolder {
public:
    TemporaryFolder()
    {
        std::string name = std::filesystem::temp_directory_path() / "kest-XXXXXX";
        // mkdtemp replaces the X characters in place, so it needs the writable buffer of name, and
        // m_Path takes the name only afterwards.
        if (!mkdtemp(name.data())) throw std::system_error(errno, std::generic_category(), name);
        m_Path = name;
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    ~TemporaryFolder()
    {
        // The error_code overload reports a failed removal without throwing, which in a destructor
        // would end the program.
        std::error_code ignored;
        std::filesystem::remove_all(m_Path, ignored);
    }

    const std::filesystem::path& Path() const { return m_Path; }

    /// Returns the file's path.
    std::filesystem::path Write(const std::string& name, std::string_view content) const
    {
        // The temporary stream closes at the end of the statement, so the file is complete before
        // its path is returned.
        std::ofstream(m_Path / name, std::ios::binary) << content;
        return m_Path / name;
    }

    /// Empty when the file is missing.
    std::string Read(const std::string& name) const
    {
        std::ostringstream content;
        content << std::ifstream(m_Path / name, std::ios::binary).rdbuf();
        return content.str();
    }

private:
    std::filesystem::path m_Path;
};
