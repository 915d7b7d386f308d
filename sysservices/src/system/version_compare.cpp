#include <algorithm>
#include <boost/algorithm/string/classification.hpp>
#include <boost/algorithm/string/split.hpp>
#include <exception>

#include "vek/decimal.h"
#include "vekx/system.h"

namespace VEKX {
namespace {

std::vector<std::string> Fields(const std::string& version)
{
    std::vector<std::string> fields;
    boost::split(fields, version, boost::is_any_of(".-"));
    return fields;
}

/// Throws at the first field that is no number.
int CompareFields(std::vector<std::string> first, std::vector<std::string> second, std::size_t limit)
{
    std::size_t count = std::max(first.size(), second.size());
    if (limit != 0) count = std::min(count, limit);
    first.resize(count, "0");
    second.resize(count, "0");

    for (std::size_t i = 0; i < count; ++i) {
        const int left = VEK::ReadDecimal<int>(first[i]).value();
        const int right = VEK::ReadDecimal<int>(second[i]).value();
        if (left != right) return left < right ? -1 : 1;
    }
    return 0;
}

}  // namespace

int CSystem::VersionCompare(const std::string& first, const std::string& second, unsigned long fields)
{
    if (first == second) return 0;
    if (first.empty()) return -1;
    if (second.empty()) return 1;
    try {
        return CompareFields(Fields(first), Fields(second), fields);
    } catch (const std::exception&) {
        return first.compare(second);
    }
}

}  // namespace VEKX
