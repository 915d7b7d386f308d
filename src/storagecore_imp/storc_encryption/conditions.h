// What the checks of controller-based encryption have in common. The caller holds `cda_lock`.
#pragma once

#include "storagecore/controller_status.h"
#include "storagecore/encryption_credentials.h"
#include "storagecore/encryption_status.h"
#include "storc_config_controller/editable.h"
#include "storc_encryption/commands.h"
#include "storc_prop_logicaldrive/common.h"

/// The controller's encryption status at one moment.
class EncryptionState {
public:
    explicit EncryptionState(PCDA cda) : status_(SA_GetControllerEncryptionStatus(cda)) {}

    /// One of the encryption_status bits.
    bool Has(std::uint64_t bit) const { return (status_ & bit) != 0; }

    bool IsConfigured() const { return Has(encryption_status::kConfigured); }
    bool IsOn() const { return Has(encryption_status::kEnabled); }
    bool IsExpress() const { return Has(encryption_status::kExpress); }
    bool IsLocked() const { return Has(encryption_status::kLocked); }
    SA_ENCRYPTION_MODE Mode() const { return EncryptionModeOf(status_); }
    SA_BOOT_PASSWORD_STATE BootPasswordState() const { return BootPasswordStateOf(status_); }

private:
    std::uint64_t status_;
};

/// One of the encryption_feature bits.
inline bool Offers(PCDA cda, std::uint64_t feature)
{
    return (SA_GetControllerEncryptionEnabledFeatures(cda) & feature) != 0;
}

constexpr bool IsRole(SA_ENCRYPTION_ROLE role)
{
    return role == SA_ENCRYPTION_ROLE::kCryptoOfficer || role == SA_ENCRYPTION_ROLE::kUser;
}

/// One of the role_capability bits.
inline bool RoleMay(PCDA cda, SA_ENCRYPTION_ROLE role, std::uint32_t capability)
{
    return (SA_GetEncryptionUserCapabilities(cda, role) & capability) != 0;
}

/// Asks the controller. A password that is not given is not wrong.
inline bool IsWrongPassword(PCDA cda, const Login& login)
{
    return login.password.IsGiven() &&
           !SA_VerifyEncryptionPasswordSafe(cda, login.role, login.password.data(), login.password.size());
}

/// What a validator says about the characters of a credential: `DefectsOf(password, SA_CheckEncryptionPassword, cda)`.
template <class Validator, class... Arguments>
unsigned DefectsOf(Credential credential, const Validator& validator, Arguments... arguments)
{
    return static_cast<unsigned>(validator(arguments..., credential.data(), credential.length()));
}

/// A credential that is not given is not invalid.
template <class Validator, class... Arguments>
bool IsInvalid(Credential credential, const Validator& validator, Arguments... arguments)
{
    return credential.IsGiven() && DefectsOf(credential, validator, arguments...) != 0;
}

/// One of the ld_encryption bits, or any of a mask.
inline bool LogicalDriveHas(PCDA cda, std::uint16_t ld_number, std::uint32_t bits)
{
    return (SA_GetLogicalDriveEncryptionInfo(cda, ld_number) & bits) != 0;
}

inline bool AnyLogicalDriveHas(PCDA cda, std::uint32_t bits)
{
    return Enumerate(SA_EnumerateControllerLogicalDrives, cda).Any([=](std::uint16_t drive) {
        return LogicalDriveHas(cda, drive, bits);
    });
}

inline bool IsEncrypted(PCDA cda, std::uint16_t ld_number)
{
    return LogicalDriveHas(cda, ld_number, ld_encryption::kEncrypted);
}

inline bool HasIdleVolatileKeys(PCDA cda, std::uint16_t ld_number)
{
    return ld_encryption::VolatileKeyState(SA_GetLogicalDriveEncryptionInfo(cda, ld_number)) ==
           ld_encryption::kVolatileKeyIdle;
}

/// Passes on the outcome of an action, after which the cached state is out of date whether it succeeded or not.
inline bool Refreshed(PCDA cda, bool success)
{
    SA_ReInitializeCDA(cda);
    return success;
}
