// Passwords, keys and recovery texts: how they are passed around, checked and sent.
#pragma once

#include <cstring>
#include <span>
#include <string_view>

#include "storagecore/encryption_credentials.h"
#include "storc_cda_main/bmic.h"

/// A text in a caller's buffer: it ends at its first NUL, or with the buffer. Hand a validator `data()` and `length()`,
/// and a record `text()`.
class Credential {
public:
    Credential() = default;
    Credential(const char* buffer, std::size_t size) : buffer_(buffer), size_(size) {}
    template <std::size_t Size>
    Credential(const std::array<char, Size>& field)  // NOLINT(google-explicit-constructor)
        : Credential(field.data(), Size)
    {
    }

    const char* data() const { return buffer_; }
    std::size_t size() const { return size_; }  ///< Of the buffer.
    std::size_t length() const { return buffer_ ? strnlen(buffer_, size_) : 0; }
    std::string_view text() const { return {buffer_, length()}; }

    bool IsGiven() const { return buffer_ != nullptr; }
    /// Given, in a buffer of no bytes.
    bool LacksSize() const { return IsGiven() && size_ == 0; }
    /// Given, with a size.
    bool IsUsable() const { return IsGiven() && size_ != 0; }
    /// The text "", with which a staged credential is withdrawn.
    bool IsEmpty() const { return IsUsable() && length() == 0; }

    /// Wipes the field and copies as much as leaves it terminated.
    void StoreIn(std::span<char> field) const;

private:
    const char* buffer_ = nullptr;
    std::size_t size_ = 0;
};

/// The size that a plain form passes on to its `Safe` form: with the terminator, and 0 for null.
inline std::size_t SizeOfText(const char* text) { return text ? std::strlen(text) + 1 : 0; }

/// Zeroes an object in a way that the optimizer cannot drop.
template <class T>
void Wipe(T& secret)
{
    static_assert(std::is_trivially_copyable_v<T> && !std::is_pointer_v<T>);
    explicit_bzero(&secret, sizeof secret);
}

/// A record or an array that holds credentials, and is wiped when its scope ends.
template <class T>
struct Wiped : T {
    Wiped() : T{} {}
    Wiped(const Wiped&) = delete;
    Wiped& operator=(const Wiped&) = delete;
    ~Wiped() { Wipe<T>(*this); }
};

/// A command record under construction. It wipes itself.
///
///     return SecretCommand<Unlock>().With(Unlock::password, password.text()).Send(cda, {Bmic::kManagedSed, kUnlock});
template <class Record>
class SecretCommand : public Wiped<Record> {
public:
    template <class Field>
    SecretCommand& With(Field field, const typename Field::Value& value)
    {
        this->set(field, value);
        return *this;
    }

    /// True unless the command was lost or answered with CHECK CONDITION.
    bool Send(PCDA cda, const BmicCommand& command) const { return BmicWrite(cda, command, this->view()); }
};

/// What a validator asks of a text, and the bit that it reports for each defect. A bit left at 0 is no demand.
struct CredentialRule {
    std::size_t shortest;
    std::size_t longest;
    char lowest_character;  ///< '!' or ' '. The highest is always '~'.

    unsigned missing = 0;  ///< A null text has this defect and no other.
    unsigned too_short = 0;
    unsigned too_long = 0;
    unsigned bad_character = 0;
    unsigned no_lower_case = 0;
    unsigned no_upper_case = 0;
    unsigned no_digit = 0;
    unsigned no_symbol = 0;
};

inline constexpr std::size_t kShortestSecret = 8;

/// No blank, and a character of each class. It reports password_defect bits.
constexpr CredentialRule PasswordRule(std::size_t longest)
{
    using namespace password_defect;
    return {.shortest = kShortestSecret,
            .longest = longest,
            .lowest_character = '!',
            .missing = kMissing,
            .too_short = kTooShort,
            .too_long = kTooLong,
            .bad_character = kBadCharacter,
            .no_lower_case = kNoLowerCase,
            .no_upper_case = kNoUpperCase,
            .no_digit = kNoDigit,
            .no_symbol = kNoSymbol};
}

/// The bits of all defects, or 0. `length` itself is held against the limits; the scan also stops at a NUL.
unsigned FindDefects(const char* text, std::size_t length, const CredentialRule& rule);
