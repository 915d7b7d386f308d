#pragma once

#include <string_view>

namespace VEKX {

/// The contents of the first section of that name in a little-endian ELF file of either class.
/// Empty if there is none, or if the file is no such file, cut short or malformed.
std::string_view FindElfSection(std::string_view file, std::string_view name);

}  // namespace VEKX
