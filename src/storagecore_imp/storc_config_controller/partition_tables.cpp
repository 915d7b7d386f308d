// Spoiling the partition tables of a logical drive that is about to be deleted.
#include "storagecore/encryption_status.h"
#include "storagecore/logical_drive_status.h"
#include "storc_cda_main/cached.h"
#include "storc_config_controller/editable_records.h"
#include "storc_config_controller/logical_drive_writes.h"
#include "syscore/commands.h"

namespace {

namespace mbr {
constexpr std::uint64_t kBlock = 0;
constexpr wire::BigEndian<std::uint16_t, 510> signature{};
constexpr std::uint16_t kValid = 0x55AA;
constexpr std::uint16_t kSpoilt = 0xDEAD;
}  // namespace mbr

namespace gpt {
constexpr std::uint64_t kBlock = 1;
constexpr wire::Text<0, 8> signature{};
constexpr wire::U64<32> alternate_block{};
constexpr std::string_view kValid = "EFI PART";
constexpr std::string_view kSpoilt = "DEADDEAD";
}  // namespace gpt

using Status = SA_LOGICAL_DRIVE_STATUS;
constexpr Status kInaccessible[] = {
    Status::kFailed,
    Status::kNotConfigured,
    Status::kWrongDriveReplaced,
    Status::kDriveBadlyConnected,
    Status::kNotYetAvailable,
    Status::kEjected,
    Status::kErasing,
    Status::kRapidParityInitializing,
};

/// Room for one block of a logical drive.
class Block {
public:
    Block(const DeviceDescriptor* drive, std::uint16_t size) : drive_(drive), bytes_(size) {}

    wire::MutableView view() const { return {bytes_.data(), bytes_.size()}; }

    bool Read(std::uint64_t address)
    {
        // A read that brings no data must not leave the previous block to be written to this address.
        std::ranges::fill(bytes_, 0);
        address_ = address;
        return Transfer(SC_DIRECTION::kRead);
    }

    bool WriteBack() { return Transfer(SC_DIRECTION::kWrite); }

private:
    bool Transfer(SC_DIRECTION direction)
    {
        const auto size = static_cast<std::uint16_t>(bytes_.size());
        IO_REQUEST request{
            .direction = direction, .lba = address_, .data = bytes_.data(), .data_size = size, .block_size = size};
        return bytes_ && SC_ExecuteIORequest(drive_, &request) == SC_RESULT::kSuccess;
    }

    const DeviceDescriptor* drive_;
    syscore::OwnedArray<std::uint8_t> bytes_;
    std::uint64_t address_ = 0;
};

void SpoilMasterBootRecord(Block& block)
{
    if (!block.Read(mbr::kBlock) || block.view().get(mbr::signature) != mbr::kValid) return;
    block.view().set(mbr::signature, mbr::kSpoilt);
    block.WriteBack();
}

/// True when there was a header, and it is spoilt. It stays in `block`.
bool SpoilGptHeader(Block& block, std::uint64_t address)
{
    if (!block.Read(address) || block.view().get(gpt::signature) != gpt::kValid) return false;
    block.view().set(gpt::signature, gpt::kSpoilt);
    return block.WriteBack();
}

bool HasPlainAccessibleBlocks(PCDA cda, std::uint16_t ld_number, const LogicalDriveRecord& drive)
{
    constexpr std::uint32_t kAnyEncryption = ld_encryption::kEncrypted | ld_encryption::kSedEncrypted;
    return std::ranges::count(kInaccessible, ld_status::Code(SA_GetLogicalDriveStatusInfo(cda, ld_number))) == 0 &&
           drive.kind != SA_VOLUME_KIND::kLuCache &&
           (SA_GetLogicalDriveEncryptionInfo(cda, ld_number) & kAnyEncryption) == 0;
}

}  // namespace

void _SA_InvalidateLogicalDrivePartitionTables(PCDA cda, std::uint16_t ld_number)
{
    const auto drive = FindLogicalDrive(cda, ld_number);
    if (!drive || !HasPlainAccessibleBlocks(cda, ld_number, *drive)) return;
    if (!SA_RequestLogicalDriveDescriptors(cda) || !drive->descriptor) return;

    Block block(drive->descriptor.get(), drive->block_size != 0 ? drive->block_size : kDefaultBlockSize);
    SpoilMasterBootRecord(block);
    if (!SpoilGptHeader(block, gpt::kBlock)) return;
    if (const std::uint64_t alternate = block.view().get(gpt::alternate_block)) SpoilGptHeader(block, alternate);
}
