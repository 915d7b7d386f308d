// What a fuzz target provides to its two drivers, libfuzzer.cpp and replay.cpp.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace fuzz {

/// Runs one input. A finding ends the process: through a sanitizer, an exception or Require.
void Run(std::string_view input);

/// Well-formed inputs to start from.
std::vector<std::string> Seeds();

inline void Require(bool holds, const char* promise)
{
    if (holds) return;
    std::fprintf(stderr, "broken promise: %s\n", promise);
    std::abort();
}

/// Cuts the first byte off the input. An input that has run out gives zeros.
inline unsigned char TakeByte(std::string_view& input)
{
    if (input.empty()) return 0;
    const unsigned char byte = input.front();
    input.remove_prefix(1);
    return byte;
}

}  // namespace fuzz
