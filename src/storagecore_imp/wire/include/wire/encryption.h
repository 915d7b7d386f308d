// What the controller tells about its own encryption and about the self-encrypting drives that it manages.
#pragma once

#include "wire/record.h"

namespace wire {

/// The sub-commands of Bmic::kEncryption that read.
namespace encryption_read {
inline constexpr std::uint32_t kKekCacheAttributes = 1;
inline constexpr std::uint32_t kRoleAttributes = 2;
inline constexpr std::uint32_t kRecoveryQuestion = 3;
inline constexpr std::uint32_t kServerName = 5;
inline constexpr std::uint32_t kBootPasswordStatus = 6;
inline constexpr std::uint32_t kIkekStatus = 7;
inline constexpr std::uint32_t kBootStatus = 8;
inline constexpr std::uint32_t kPasswordStatus = 9;
inline constexpr std::uint32_t kKeyManagerStatus = 10;
inline constexpr std::uint32_t kFeatures = 13;
}  // namespace encryption_read

struct KEK_CACHE_ATTRIBUTES : Record<20> {
    static constexpr Bit<0, 0> present{};
    static constexpr Bit<0, 1> has_first_size{};
    static constexpr Bit<0, 2> has_second_size{};
    static constexpr U32<4> first_size_range{};
    static constexpr U16<8> first_size{};
    static constexpr U32<10> second_size_range{};  ///< two u16
    static constexpr U16<14> second_size{};
    static constexpr U32<16> flags{};  ///< as in SET_KEK_CACHE
    static constexpr Bit<16, 1> second_flag{};
};

struct ENCRYPTION_ROLE_ATTRIBUTES : Record<204> {
    static constexpr Repeated<U32<20>, 2, 20> capabilities{};  ///< by role
};

struct ENCRYPTION_PASSWORD_STATUS : Record<20> {
    static constexpr Array<std::uint64_t, 4, 2> status{};  ///< by role
};

struct ENCRYPTION_RECOVERY_QUESTION : Record<256> {
    static constexpr Text<0, 256> question{};
};

struct ENCRYPTION_SERVER_NAME : Record<64> {};

struct BOOT_PASSWORD_STATUS : Record<4> {
    static constexpr Bit<0, 0> password_set{};
    static constexpr Bit<0, 1> locked{};
    static constexpr Bit<0, 2> suspended{};
};

/// How far the controller has come with fetching its master key from the key server.
struct IKEK_STATUS : Record<4> {
    static constexpr U8<0> bIkek{};
    static constexpr U8<1> bIkekReset{};
    static constexpr U8<2> third_state{};
    static constexpr Bits<0, 0, 24, std::uint32_t> all_states{};

    static constexpr std::uint8_t kIdle = 0;
    static constexpr std::uint8_t kDone = 3;
    static constexpr std::uint8_t kFailed = 4;
};

struct ENCRYPTION_BOOT_STATUS : Record<8> {
    static constexpr U32<0> state{};
    static constexpr Bits<4, 0, 5> flags{};  ///< in state 1
};

struct KEY_MANAGER_STATUS : Record<4> {
    static constexpr U8<0> mode{};
    static constexpr U8<1> state{};  ///< in kModeWithState

    static constexpr std::uint8_t kModeWithState = 3;
};

struct ENCRYPTION_FEATURES : Record<512> {
    static constexpr U8<0> bitmap_length{};  ///< in bytes
    static constexpr Bytes<4, 8> bitmap{};   ///< as much of it as has a meaning
};

/// The sub-commands of Bmic::kManagedSed that read.
namespace managed_sed_read {
inline constexpr std::uint32_t kAdapterPasswordStatus = 1;
inline constexpr std::uint32_t kStatus = 2;
inline constexpr std::uint32_t kForeignKeyIdentifiers = 3;  ///< of the drive in the drive field
inline constexpr std::uint32_t kMasterKeyIdentifier = 4;

/// This one asks about controller encryption, and says so in the drive field and the extra value.
inline constexpr std::uint32_t kKeyServerStatus = 6;
inline constexpr std::uint16_t kKeyServerStatusDrive = 0x100;
inline constexpr std::uint64_t kKeyServerStatusExtra = 0x10000000000;
}  // namespace managed_sed_read

struct MANAGED_SED_STATUS : Record<8> {
    static constexpr U32<0> flags{};
    static constexpr Bit<0, 0> locked{};
    static constexpr Bit<0, 6> changes_blocked{};
};

struct MANAGED_SED_MASTER_KEY_IDENTIFIER : Record<33> {
    static constexpr Text<0, 32> identifier{};
};

struct KEY_SERVER_STATUS : Record<4> {
    static constexpr U32<0> status{};
};

}  // namespace wire
