// The commands with which a controller is told to manage self-encrypting drives. Its status is in wire/encryption.h.
#pragma once

#include "wire/record.h"

namespace wire {

/// The sub-commands of Bmic::kManagedSed that write.
namespace managed_sed_write {
inline constexpr std::uint32_t kTurnOn = 1;
inline constexpr std::uint32_t kChangeAdapterPassword = 2;
inline constexpr std::uint32_t kChangeMasterKey = 3;
inline constexpr std::uint32_t kTurnOff = 4;  ///< without data
inline constexpr std::uint32_t kUnlock = 5;
inline constexpr std::uint32_t kRevert = 6;
inline constexpr std::uint32_t kRevertWithPsid = 7;
inline constexpr std::uint32_t kTakeOwnership = 8;
inline constexpr std::uint32_t kEncryptLogicalDrives = 9;
inline constexpr std::uint32_t kImport = 10;
}  // namespace managed_sed_write

/// Of a key, an identifier, a password or a PSID.
inline constexpr std::size_t kLongestSedText = 32;

template <std::size_t Offset>
using SedText = Text<Offset, kLongestSedText>;

struct SED_ADAPTER_PASSWORD_STATUS : Record<6> {
    static constexpr U32<1> state{};
    static constexpr U8<5> attempts{};
};

struct SED_FOREIGN_KEY_IDENTIFIERS : Record<64> {
    static constexpr SedText<0> first{};
    static constexpr SedText<32> second{};
};

struct SED_TURN_ON : Record<100> {
    static constexpr SedText<0> adapter_password{};  ///< empty for none
    static constexpr SedText<32> master_key{};
    static constexpr SedText<64> identifier{};
};

struct SED_CHANGE_ADAPTER_PASSWORD : Record<64> {
    static constexpr SedText<0> adapter_password{};  ///< empty for none
    static constexpr SedText<32> current_key{};
};

/// What is left empty stays as it is.
struct SED_CHANGE_MASTER_KEY : Record<96> {
    static constexpr SedText<0> current_key{};
    static constexpr SedText<32> new_key{};
    static constexpr SedText<64> new_identifier{};
};

struct SED_UNLOCK : Record<32> {
    static constexpr SedText<0> adapter_password{};
};

/// A bit for each device number: the drives to take into ownership, or to revert.
struct SED_DRIVE_MAP : Record<128> {};

struct SED_REVERT_WITH_PSID : Record<36> {
    static constexpr U32<0> drive{};
    static constexpr SedText<4> psid{};
};

/// A bit for each logical drive.
struct SED_LOGICAL_DRIVE_MAP : Record<8> {};

struct SED_IMPORT : Record<194> {
    static constexpr Field<SED_DRIVE_MAP, 0> drives{};
    static constexpr SedText<128> master_key{};
    static constexpr SedText<160> second_key{};
};

}  // namespace wire
