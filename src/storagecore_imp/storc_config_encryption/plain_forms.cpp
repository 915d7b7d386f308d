// The forms that take terminated texts.
#include "storagecore/editable_encryption.h"
#include "storc_common/credential.h"

SA_CAN_SET_MASTER_KEY SA_CanSetEditableControllerEncryptionKey(PCDA cda, const char* key)
{
    return SA_CanSetEditableControllerEncryptionKeySafe(cda, key, SizeOfText(key));
}

bool SA_SetEditableControllerEncryptionKey(PCDA cda, const char* key)
{
    return SA_SetEditableControllerEncryptionKeySafe(cda, key, SizeOfText(key));
}

SA_CAN_SET_PASSWORD SA_CanSetEditableControllerEncryptionPassword(PCDA cda, SA_ENCRYPTION_ROLE role,
                                                                  const char* password)
{
    return SA_CanSetEditableControllerEncryptionPasswordSafe(cda, role, password, SizeOfText(password));
}

bool SA_SetEditableControllerEncryptionPassword(PCDA cda, SA_ENCRYPTION_ROLE role, const char* password)
{
    return SA_SetEditableControllerEncryptionPasswordSafe(cda, role, password, SizeOfText(password));
}

SA_CAN_SET_RECOVERY SA_CanSetEditableEncryptionQuestionAndAnswer(PCDA cda, const char* question, const char* answer)
{
    return SA_CanSetEditableEncryptionQuestionAndAnswerSafe(cda, question, SizeOfText(question), answer,
                                                            SizeOfText(answer));
}

bool SA_SetEditableEncryptionQuestionAndAnswer(PCDA cda, const char* question, const char* answer)
{
    return SA_SetEditableEncryptionQuestionAndAnswerSafe(cda, question, SizeOfText(question), answer,
                                                         SizeOfText(answer));
}

SA_CAN_SET_BOOT_PASSWORD SA_CanSetEditableEncryptionBootPassword(PCDA cda, const char* password)
{
    return SA_CanSetEditableEncryptionBootPasswordSafe(cda, password, SizeOfText(password));
}

bool SA_SetEditableEncryptionBootPassword(PCDA cda, const char* password)
{
    return SA_SetEditableEncryptionBootPasswordSafe(cda, password, SizeOfText(password));
}

SA_CAN_COMMIT SA_CanCommitEncryptedEditableConfiguration(PCDA cda, SA_ENCRYPTION_ROLE role, const char* password)
{
    return SA_CanCommitEncryptedEditableConfigurationSafe(cda, role, password, SizeOfText(password));
}

SA_COMMIT_RESULT SA_CommitEncryptedEditableConfiguration(PCDA cda, SA_ENCRYPTION_ROLE role, const char* password)
{
    return SA_CommitEncryptedEditableConfigurationSafe(cda, role, password, SizeOfText(password));
}
