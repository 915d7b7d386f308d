#include "vekx/utf8.h"

#include <bit>

namespace {

constexpr int kLongestCharacter = 6;

/// 0 for ASCII, 1 for a continuation byte, and for a lead byte the length of its character.
int LeadingOnes(char byte) { return std::countl_one(static_cast<unsigned char>(byte)); }

}  // namespace

std::size_t UTF8length(const std::string& text)
{
    std::size_t characters = 0;
    for (std::size_t next = 0; next < text.size(); ++characters) {
        const int length = LeadingOnes(text[next++]);
        if (length == 1 || length > kLongestCharacter) return std::string::npos;
        for (int read = 1; read < length; ++read) {
            if (next == text.size() || LeadingOnes(text[next++]) != 1) return std::string::npos;
        }
    }
    return characters;
}

void ToUTF8(const std::string& in, std::string& out) { out = in.substr(0, in.find('\0')); }
