#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/utsname.h>

#include <algorithm>
#include <boost/format.hpp>
#include <optional>
#include <string_view>

#include "input_file.h"
#include "system/elf.h"
#include "vekx/system.h"

namespace VEKX {
namespace {

using std::string_view;

constexpr auto npos = string_view::npos;

/// A whole file in memory. One that cannot be opened or mapped has no bytes.
class MappedFile {
public:
    explicit MappedFile(const std::string& path)
    {
        const InputFile file(path);
        m_Missing = file.IsMissing();

        struct stat status {};
        if (file.Descriptor() < 0 || fstat(file.Descriptor(), &status) != 0) return;
        const void* start = mmap(nullptr, status.st_size, PROT_READ, MAP_PRIVATE, file.Descriptor(), 0);
        if (start != MAP_FAILED) m_Bytes = string_view(static_cast<const char*>(start), status.st_size);
    }
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    ~MappedFile()
    {
        if (!m_Bytes.empty()) munmap(const_cast<char*>(m_Bytes.data()), m_Bytes.size());
    }

    string_view Bytes() const { return m_Bytes; }
    bool IsMissing() const { return m_Missing; }

private:
    string_view m_Bytes;
    bool m_Missing = false;
};

/// Cuts the first piece, and the separator behind it, off `text`.
string_view TakeUpTo(char separator, string_view& text)
{
    const string_view piece = text.substr(0, text.find(separator));
    text.remove_prefix(std::min(piece.size() + 1, text.size()));
    return piece;
}

// The module list

bool IsComment(string_view line)
{
    const std::size_t first = line.find_first_not_of(" \t");
    return first != npos && line[first] == '#';
}

/// Whether `text` starts with the module's name and a dot.
bool StartsWithModule(string_view text, string_view module)
{
    const auto is_dash = [](char character) { return character == '-' || character == '_'; };
    const auto matches = [&](char wanted, char found) {
        return wanted == found || wanted == ':' || (is_dash(wanted) && is_dash(found));
    };
    return text.size() > module.size() && text[module.size()] == '.' &&
           std::equal(module.begin(), module.end(), text.begin(), matches);
}

std::optional<std::string> FindObjectFile(const std::string& directory, string_view module)
{
    const MappedFile list(directory + "modules.dep");
    for (string_view rest = list.Bytes(); !rest.empty();) {
        const string_view line = TakeUpTo('\n', rest);
        const std::size_t colon = line.find(':');
        if (colon == npos || IsComment(line)) continue;

        const std::string_view path = line.substr(0, colon);
        const std::size_t slash = path.rfind('/');
        if (StartsWithModule(line.substr(slash == npos ? 0 : slash + 1), module)) {
            return (path.starts_with('/') ? "" : directory) + std::string(path);
        }
    }
    return std::nullopt;
}

// The object file

string_view VersionOf(const MappedFile& object)
{
    constexpr string_view kKey = "version=";
    constexpr string_view kWhiteSpace = " \t\n\v\f\r";

    for (string_view rest = FindElfSection(object.Bytes(), ".modinfo"); !rest.empty();) {
        string_view entry = TakeUpTo('\0', rest);
        if (!entry.starts_with(kKey)) continue;
        entry.remove_prefix(kKey.size());
        return entry.substr(0, entry.find_first_of(kWhiteSpace));
    }
    return {};
}

std::string FindVersion(const std::string& directory, const std::string& module)
{
    if (const MappedFile object(module); !object.IsMissing()) return std::string(VersionOf(object));
    const std::optional<std::string> path = FindObjectFile(directory, module);
    return path ? std::string(VersionOf(MappedFile(*path))) : std::string();
}

}  // namespace

void CSystem::GetModuleVersion(const std::string& module, std::string& version)
{
    utsname kernel{};
    uname(&kernel);  // fails only for a bad address
    GetModuleVersionIn((boost::format("/lib/modules/%s/") % kernel.release).str(), module, version);
}

void CSystem::GetModuleVersionIn(const std::string& directory, const std::string& module, std::string& version)
{
    version = FindVersion(directory, module);
}

}  // namespace VEKX
