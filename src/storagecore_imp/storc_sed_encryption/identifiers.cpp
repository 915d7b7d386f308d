// The names by which master keys are known. They are no secrets.
#include "storagecore/controller.h"
#include "storc_common/text_result.h"
#include "storc_sed_encryption/common.h"
#include "syscore/debug.h"

namespace {

constexpr std::size_t kBufferSize = kMinDefaultMasterKeyIdentifierBufferSize;

bool IsReachableForeignDrive(PCDA cda, std::uint16_t pd_number)
{
    if (!pd_encryption::IsForeign(SA_GetPhysicalDriveEncryptionInfo(cda, pd_number))) return false;
    const auto drive = FindModelledDrive(cda, pd_number);
    return drive && drive->is_drive && drive->listed_present;
}

}  // namespace

char* SA_GetControllerSEDEncryptionMasterKeyIdentifier(PCDA cda, char* buffer, std::size_t size)
{
    const CdaLock lock(cda);
    if (size < kBufferSize || !HasSedStatus(cda, sed_status::kOn)) return buffer;
    const auto reply = Cached(cda, SA_RequestManagedSEDMasterKeyIdentifier, &CDA::managed_sed_master_key_identifier);
    if (reply) TextResult(buffer, size).Append(reply->get(wire::MANAGED_SED_MASTER_KEY_IDENTIFIER::identifier));
    return buffer;
}

const char* SA_GetSEDEncryptionDefaultMasterKeyIdentifier(PCDA cda, char* buffer, std::size_t size)
{
    const CdaLock lock(cda);
    TextResult text(buffer, size, kBufferSize);
    SA_ASSERT(size >= kBufferSize, "master_key_id_size >= kMinDefaultMasterKeyIdentifierBufferSize",
              "The buffer size of default master key identifier size must be at least %u bytes", unsigned{kBufferSize});
    if (!text) return "";

    std::array<char, kControllerWWNSize> wwn{};
    std::array<char, kControllerProductIDSize> product{};
    text.Append(SA_GetControllerWWN(cda, wwn.data(), wwn.size()));
    text.Append(SA_GetControllerProductID(cda, product.data(), product.size()));
    return buffer;
}

char* SA_GetForeignSEDKeyIdentifier(PCDA cda, std::uint16_t pd_number, char* first, std::size_t first_size,
                                    char* second, std::size_t second_size)
{
    using Identifiers = wire::SED_FOREIGN_KEY_IDENTIFIERS;
    if (first_size < kBufferSize || second_size < kBufferSize) return first;
    TextResult first_text(first, first_size);
    TextResult second_text(second, second_size);

    const CdaLock lock(cda);
    const BmicCommand command{wire::Bmic::kManagedSed, wire::managed_sed_read::kForeignKeyIdentifiers, pd_number};
    Identifiers reply;
    if (IsReachableForeignDrive(cda, pd_number) && BmicRead(cda, command, reply.view())) {
        first_text.Append(reply.get(Identifiers::first));
        second_text.Append(reply.get(Identifiers::second));
    }
    return first;
}
