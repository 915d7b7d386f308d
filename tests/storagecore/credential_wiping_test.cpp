// What is left in a record that held credentials, at the moment when its memory is given back.
#include <optional>

#include "encryption_fixture.h"
#include "sed_fixture.h"
#include "storc_config_controller/editable.h"
#include "storc_config_sed_encryption/settings.h"

namespace {

// The bytes of the record under test, not a copy, so the record has to stay alive until the free
// hook below has taken them. Both variables are per thread, so a free on another thread is not
// recorded.
thread_local std::string_view watched;
thread_local std::optional<std::string> remains;

/// Calls `release`, which has to free `record`, and expects the secrets to be gone from it by then.
template <class Record>
void ExpectWiped(const Record* record, std::initializer_list<const char*> secrets, const std::function<void()>& release)
{
    watched = {reinterpret_cast<const char*>(record), sizeof *record};
    remains.reset();
    // Without this check a record that never held the secret would pass. Only the first secret is
    // looked for, since a later one may enter the record during `release`, as the login password
    // does in a commit.
    ASSERT_NE(watched.find(*secrets.begin()), watched.npos);
    release();
    ASSERT_TRUE(remains);
    for (const char* secret : secrets) EXPECT_EQ(remains->find(secret), remains->npos) << secret;
}

using EncryptionWiping = EncryptionTest;
using SedWiping = SedTest;

TEST_F(EncryptionWiping, CommitLeavesNeitherWhatWasStagedNorItsLogin)
{
    Begin(Local);
    ASSERT_TRUE(SA_SetEditableControllerEncryptionPassword(cda, kUser, kNewPassword));
    ASSERT_TRUE(SA_SetEditableControllerEncryptionKey(cda, kMasterKey));
    ASSERT_TRUE(SA_SetEditableEncryptionQuestionAndAnswer(cda, kQuestion, kAnswer));
    ASSERT_TRUE(SA_SetEditableEncryptionBootPassword(cda, kBootPassword));
    ExpectWiped(FindEditableConfiguration(cda), {kNewPassword, kMasterKey, kAnswer, kBootPassword, kPassword},
                [this] { EXPECT_EQ(CommitAs(kOfficer, kPassword), 1); });
}

TEST_F(SedWiping, SettingsRecord)
{
    Begin();
    SA_CONTROLLER_SED_INFO* info = nullptr;
    ASSERT_EQ(Code(SA_GetControllerSEDEncryptionInfoForUpdate(cda, &info)), 0);
    SA_DoChangeControllerSEDEncryptionMasterKey(info, kNewKey, sizeof kNewKey);
    ExpectWiped(info, {kNewKey}, [info] { SA_DestroyControllerSEDEncryptionInfoForUpdate(info); });
}

TEST(CommandWiping, EndsWithTheCommandsLifetime)
{
    // The command has to live on the heap: only a block passed to _SA_free is captured, and
    // without a capture ExpectWiped fails.
    auto command = syscore::Allocate<SecretCommand<wire::SED_UNLOCK>>();
    command->With(wire::SED_UNLOCK::adapter_password, "secret");
    ExpectWiped(command.get(), {"secret"}, [&] { command.reset(); });
}

}  // namespace

// With the linker's --wrap option for _SA_free, calls to it land in the __wrap_ function, and the
// __real_ name reaches the genuine one.
extern "C" void __real__SA_free(void* block, const char* file, unsigned line);

extern "C" void __wrap__SA_free(void* block, const char* file, unsigned line)
{
    // The copy has to be made before the real free, after which the bytes may no longer be read.
    // Clearing `watched` keeps a later block at the same address from replacing the copy, and the
    // null test is needed because an empty view's data() is null too.
    if (block && block == watched.data()) remains = std::exchange(watched, {});
    __real__SA_free(block, file, line);
}
