#pragma once

#include <cstddef>
#include <string>

#include "vekx/export.h"

/// The number of characters, of up to six bytes each, or std::string::npos if the text is not well-formed.
/// Overlong forms and surrogates count as characters.
VEKX_API std::size_t UTF8length(const std::string& text);

/// Copies `in` up to its first NUL byte. Texts are UTF-8 on this platform, so no byte is converted.
VEKX_API void ToUTF8(const std::string& in, std::string& out);
