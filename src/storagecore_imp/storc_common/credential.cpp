#include "storc_common/credential.h"

namespace {

constexpr char kHighestCharacter = '~';

constexpr bool IsWithin(char character, char first, char last) { return character >= first && character <= last; }

/// The defect that this character of a good text rules out.
unsigned ClassOf(char character, const CredentialRule& rule)
{
    if (IsWithin(character, 'a', 'z')) return rule.no_lower_case;
    if (IsWithin(character, 'A', 'Z')) return rule.no_upper_case;
    if (IsWithin(character, '0', '9')) return rule.no_digit;
    return rule.no_symbol;
}

}  // namespace

void Credential::StoreIn(std::span<char> field) const
{
    explicit_bzero(field.data(), field.size());
    text().copy(field.data(), field.size() - 1);
}

unsigned FindDefects(const char* text, std::size_t length, const CredentialRule& rule)
{
    if (!text) return rule.missing;

    unsigned defects = rule.no_lower_case | rule.no_upper_case | rule.no_digit | rule.no_symbol;
    if (length < rule.shortest) defects |= rule.too_short;
    if (length > rule.longest) defects |= rule.too_long;
    for (const char character : Credential(text, length).text()) {
        if (IsWithin(character, rule.lowest_character, kHighestCharacter)) {
            defects &= ~ClassOf(character, rule);
        } else {
            defects |= rule.bad_character;
        }
    }
    return defects;
}
