// The commands that change the controller's own encryption. No text in them needs a terminator.
#pragma once

#include "wire/record.h"

namespace wire {

/// The sub-commands of Bmic::kEncryption that write.
enum class EncryptionWrite : std::uint32_t {
    kSetRemoteKey = 10,
    kSetPassword = 12,
    kSetKeyManagementMode = 13,
    kSetKekCache = 14,
    kRekey = 16,
    kUnlockFirmware = 17,
    kClear = 18,
    kSetLocalKey = 19,
    kVerifyPassword = 20,
    kSetRecovery = 21,
    kResetPassword = 22,
    kImportForeignKey = 23,
    kRescanRemoteKeys = 24,
    kSetBootPassword = 25,
    kUnlockController = 26,
    kRemoveBootPassword = 27,
    kSuspendBootPassword = 28,
    kResumeBootPassword = 29,
    kVolatileKeys = 34,
};

/// Most commands start with a login.
template <std::size_t N>
struct LoginRecord : Record<N> {
    static constexpr Text<0, 16> login_password{};
    static constexpr U32<16> login_role{};  ///< 0 crypto officer, 1 user
};

using VERIFY_PASSWORD = LoginRecord<20>;

struct SET_ENCRYPTION_PASSWORD : Record<40> {
    static constexpr U32<0> login_role{};
    static constexpr Text<4, 16> login_password{};
    static constexpr U32<20> role{};
    static constexpr Text<24, 16> password{};
};

/// Also imports a foreign key.
struct SET_LOCAL_KEY : LoginRecord<52> {
    static constexpr Text<20, 32> key{};
};

struct SET_REMOTE_KEY : LoginRecord<84> {
    static constexpr Text<20, 64> key{};
};

struct SET_KEY_MANAGEMENT_MODE : LoginRecord<24> {
    static constexpr Bit<20, 0> enabled{};
    static constexpr Bit<20, 1> local{};
    static constexpr Bit<20, 2> plaintext_allowed{};
};

struct SET_KEK_CACHE : Record<28> {
    static constexpr Text<0, 15> login_password{};  ///< Here the sixteenth byte is always 0.
    static constexpr U32<16> login_role{};
    static constexpr U32<20> flags{};
    static constexpr Bit<20, 0> enabled{};
    static constexpr Bit<20, 1> second_flag{};
    static constexpr U16<24> first_size{};
    static constexpr U16<26> second_size{};
};

enum class RekeyOperation : std::uint32_t {
    kController = 1,
    kNewKeyKeepingData = 2,
    kEncode = 4,  ///< Encrypts a plaintext drive, keeping its data.
    kNewKeyDiscardingData = 8,
    kPlaintextDiscardingData = 16,
};

struct REKEY : LoginRecord<32> {
    static constexpr Field<RekeyOperation, 20> operation{};
    static constexpr U16<24> logical_drive{};
};

struct UNLOCK_FIRMWARE : LoginRecord<24> {
    static constexpr Bit<20, 0> unlock{};
};

struct CLEAR_ENCRYPTION : Record<88> {
    static constexpr Bit<0, 0> confirmed{};
    static constexpr Text<4, 64> key{};
};

struct SET_RECOVERY : LoginRecord<340> {
    static constexpr Text<20, 256> question{};
    static constexpr Text<276, 64> answer{};
};

struct RESET_PASSWORD : Record<80> {
    static constexpr Text<0, 64> answer{};
    static constexpr Text<64, 16> password{};
};

using RESCAN_REMOTE_KEYS = Record<512>;

/// Also removes, suspends and resumes it, with the login alone.
struct SET_BOOT_PASSWORD : LoginRecord<148> {
    static constexpr Text<20, 128> boot_password{};
};

struct UNLOCK_CONTROLLER : Record<3969> {
    static constexpr Flag<0> unlock{};
    static constexpr Text<1, 3968> boot_password{};
};

/// A 16-bit kind (0 the keys, 1 their backup) and, above it, a 16-bit operation.
enum class VolatileKeyRequest : std::uint32_t {
    kDisable = 0x0'0000,
    kEnable = 0x1'0000,
    kEnableBackup = 0x0'0001,
    kRestore = 0x1'0001,
    kDisableBackup = 0x2'0001,
    kEnableWithBackup = 0x3'0001,
};

struct VOLATILE_KEYS : LoginRecord<32> {
    static constexpr Field<VolatileKeyRequest, 20> request{};
    static constexpr U32<24> logical_drive{};
};

}  // namespace wire
