#include <array>
#include <boost/format.hpp>
#include <cstdio>
#include <locale>
#include <memory>

#include "vekx/system.h"

namespace VEKX {
namespace {

constexpr int kReadBufferSize = 1024;

struct PipeCloser {
    void operator()(FILE* pipe) const { pclose(pipe); }
};

std::string Printable(std::string text)
{
    const std::locale locale;
    std::erase_if(text, [&locale](char character) { return !std::isprint(character, locale); });
    return text;
}

}  // namespace

bool CSystem::ExecuteCommand(const std::string& command, const std::string& arguments, std::vector<std::string>& lines)
{
    lines.clear();
    const std::string command_line = (boost::format("%s %s") % command % arguments).str();
    const std::unique_ptr<FILE, PipeCloser> pipe(popen(command_line.c_str(), "r"));
    if (!pipe) return false;

    std::array<char, kReadBufferSize> buffer{};
    while (std::fgets(buffer.data(), kReadBufferSize, pipe.get())) lines.push_back(Printable(buffer.data()));
    return true;
}

}  // namespace VEKX
