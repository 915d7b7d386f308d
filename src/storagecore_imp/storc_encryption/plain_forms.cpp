// The forms of the actions that take terminated texts.
#include "storagecore/encryption_operations.h"
#include "storc_common/credential.h"

bool SA_VerifyEncryptionPassword(PCDA cda, SA_ENCRYPTION_ROLE role, const char* password)
{
    return SA_VerifyEncryptionPasswordSafe(cda, role, password, SizeOfText(password));
}

SA_CAN_CLEAR_ENCRYPTION SA_CanClearEncryptionConfiguration(PCDA cda, const char* key)
{
    return SA_CanClearEncryptionConfigurationSafe(cda, key, SizeOfText(key));
}

bool SA_ClearEncryptionConfiguration(PCDA cda, const char* key)
{
    return SA_ClearEncryptionConfigurationSafe(cda, key, SizeOfText(key));
}

SA_CAN_REKEY_CONTROLLER SA_CanRekeyController(PCDA cda, SA_ENCRYPTION_ROLE role, const char* password)
{
    return SA_CanRekeyControllerSafe(cda, role, password, SizeOfText(password));
}

bool SA_RekeyController(PCDA cda, SA_ENCRYPTION_ROLE role, const char* password)
{
    return SA_RekeyControllerSafe(cda, role, password, SizeOfText(password));
}

SA_CAN_REKEY_VOLUME SA_CanRekeyEncryptionVolumeKey(PCDA cda, std::uint16_t ld_number, SA_REKEY_MODE mode,
                                                   SA_ENCRYPTION_ROLE role, const char* password)
{
    return SA_CanRekeyEncryptionVolumeKeySafe(cda, ld_number, mode, role, password, SizeOfText(password));
}

bool SA_RekeyEncryptionVolumeKey(PCDA cda, std::uint16_t ld_number, SA_REKEY_MODE mode, SA_ENCRYPTION_ROLE role,
                                 const char* password)
{
    return SA_RekeyEncryptionVolumeKeySafe(cda, ld_number, mode, role, password, SizeOfText(password));
}

SA_CAN_REKEY_VOLUME SA_CanRekeyArrayEncryptionVolumeKey(PCDA cda, std::uint16_t array_number, SA_REKEY_MODE mode,
                                                        SA_ENCRYPTION_ROLE role, const char* password)
{
    return SA_CanRekeyArrayEncryptionVolumeKeySafe(cda, array_number, mode, role, password, SizeOfText(password));
}

bool SA_RekeyArrayEncryptionVolumeKey(PCDA cda, std::uint16_t array_number, SA_REKEY_MODE mode, SA_ENCRYPTION_ROLE role,
                                      const char* password)
{
    return SA_RekeyArrayEncryptionVolumeKeySafe(cda, array_number, mode, role, password, SizeOfText(password));
}

SA_CAN_RESTORE_VOLATILE_KEY SA_CanRestoreLogicalDriveVolatileKey(PCDA cda, std::uint16_t ld_number,
                                                                 SA_ENCRYPTION_ROLE role, const char* password)
{
    return SA_CanRestoreLogicalDriveVolatileKeySafe(cda, ld_number, role, password, SizeOfText(password));
}

bool SA_RestoreLogicalDriveVolatileKey(PCDA cda, std::uint16_t ld_number, SA_ENCRYPTION_ROLE role, const char* password)
{
    return SA_RestoreLogicalDriveVolatileKeySafe(cda, ld_number, role, password, SizeOfText(password));
}

SA_CAN_IMPORT_FOREIGN_KEY SA_CanImportForeignEncryptionKey(PCDA cda, const char* key, SA_ENCRYPTION_ROLE role,
                                                           const char* password)
{
    return SA_CanImportForeignEncryptionKeySafe(cda, key, SizeOfText(key), role, password, SizeOfText(password));
}

SA_IMPORT_FOREIGN_KEY_RESULT SA_ImportForeignEncryptionKey(PCDA cda, const char* key, SA_ENCRYPTION_ROLE role,
                                                           const char* password)
{
    return SA_ImportForeignEncryptionKeySafe(cda, key, SizeOfText(key), role, password, SizeOfText(password));
}

SA_CAN_RESET_PASSWORD SA_CanResetEncryptionPassword(PCDA cda, const char* answer, const char* password)
{
    return SA_CanResetEncryptionPasswordSafe(cda, answer, SizeOfText(answer), password, SizeOfText(password));
}

bool SA_ResetEncryptionPassword(PCDA cda, const char* answer, const char* password)
{
    return SA_ResetEncryptionPasswordSafe(cda, answer, SizeOfText(answer), password, SizeOfText(password));
}

SA_CAN_CRYPTO_ERASE SA_CanCryptoEraseLogicalDrive(PCDA cda, std::uint16_t ld_number, SA_ENCRYPTION_ROLE role,
                                                  const char* password)
{
    return SA_CanCryptoEraseLogicalDriveSafe(cda, ld_number, role, password, SizeOfText(password));
}

bool SA_CryptoEraseLogicalDrive(PCDA cda, std::uint16_t ld_number, SA_ENCRYPTION_ROLE role, const char* password)
{
    return SA_CryptoEraseLogicalDriveSafe(cda, ld_number, role, password, SizeOfText(password));
}
