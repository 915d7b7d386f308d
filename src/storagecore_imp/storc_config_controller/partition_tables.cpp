// Spoiling the partition tables of a logical drive that is about to be deleted.
#include "storagecore/encryption_status.h"
#include "storagecore/logical_drive_status.h"
#include "storc_cda_main/bmic.h"
#include "storc_cda_main/cached.h"
#include "storc_config_controller/editable_records.h"
#include "storc_config_controller/logical_drive_writes.h"
#include "syscore/commands.h"
#include "syscore/debug.h"
#include "wire/logical_drive_status.h"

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

    std::uint64_t address() const { return address_; }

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

/// Writes the block with one field changed, once `kept` has it as it was read and as it is written. A block that
/// cannot be kept is left as it is: a refused deletion could not give it back.
template <class Field>
bool Spoil(Block& block, Field field, const typename Field::Value& spoilt, std::uint16_t ld_number,
           KeptPartitionTables& kept)
{
    const syscore::OwnedArray<std::uint8_t> read(block.view().size());
    if (!read) return false;
    std::ranges::copy(block.view().bytes(), read.begin());
    block.view().set(field, spoilt);
    return kept.Keep(ld_number, block.address(), {read.data(), read.size()}, block.view().bytes()) && block.WriteBack();
}

void SpoilMasterBootRecord(Block& block, std::uint16_t ld_number, KeptPartitionTables& kept)
{
    if (!block.Read(mbr::kBlock) || block.view().get(mbr::signature) != mbr::kValid) return;
    Spoil(block, mbr::signature, mbr::kSpoilt, ld_number, kept);
}

/// True when there was a header, and it is spoilt. It stays in `block`.
bool SpoilGptHeader(Block& block, std::uint64_t address, std::uint16_t ld_number, KeptPartitionTables& kept)
{
    if (!block.Read(address) || block.view().get(gpt::signature) != gpt::kValid) return false;
    return Spoil(block, gpt::signature, gpt::kSpoilt, ld_number, kept);
}

/// Puts the block back where it still holds what was written over it.
bool PutBack(Block& block, std::uint64_t address, wire::ByteSpan read, wire::ByteSpan written)
{
    if (!block.Read(address)) return false;
    if (!std::ranges::equal(block.view().bytes(), written)) return true;
    block.view().assign(read);
    return block.WriteBack();
}

/// As the controller reports it now, since the data area still shows the drives as they were before the commit. None
/// when it cannot be read, or when it is blank and so tells no drive from another.
std::optional<VolumeIdentifier> ReadVolumeIdentifier(PCDA cda, std::uint16_t ld_number)
{
    wire::IDENTIFY_LOGICAL_DRIVE reply;
    if (!BmicRead(cda, {wire::Bmic::kIdentifyLogicalDrive, 0, ld_number}, reply.view())) return std::nullopt;
    VolumeIdentifier identifier{};
    wire::MutableView(identifier).assign(reply.get(wire::IDENTIFY_LOGICAL_DRIVE::bPage83Identifier));
    if (std::ranges::all_of(identifier, [](std::uint8_t byte) { return byte == 0; })) return std::nullopt;
    return identifier;
}

bool HasPlainAccessibleBlocks(PCDA cda, std::uint16_t ld_number, const LogicalDriveRecord& drive)
{
    constexpr std::uint32_t kAnyEncryption = ld_encryption::kEncrypted | ld_encryption::kSedEncrypted;
    return std::ranges::count(kInaccessible, ld_status::Code(SA_GetLogicalDriveStatusInfo(cda, ld_number))) == 0 &&
           drive.kind != SA_VOLUME_KIND::kLuCache &&
           (SA_GetLogicalDriveEncryptionInfo(cda, ld_number) & kAnyEncryption) == 0;
}

}  // namespace

void KeptPartitionTables::Own(std::uint16_t ld_number, const VolumeIdentifier& owner)
{
    Drive& drive = drives_.at(ld_number);
    if (drive.owner != owner) drive = Drive{.owner = owner};
}

bool KeptPartitionTables::Keep(std::uint16_t ld_number, std::uint64_t address, wire::ByteSpan read,
                               wire::ByteSpan written)
{
    Drive& drive = drives_.at(ld_number);
    if (!drive.owner) return false;
    const auto used = std::span(drive.blocks).first(drive.count);
    // A block that is kept already reads as valid again only when the first write did not take or someone wrote it
    // since: either way, this read is what the drive holds.
    if (const auto found = std::ranges::find(used, address, &Kept::address); found != used.end()) {
        if (found->read.size() != read.size() || found->written.size() != written.size()) return false;
        std::ranges::copy(read, found->read.begin());
        std::ranges::copy(written, found->written.begin());
        return true;
    }

    if (drive.count == drive.blocks.size()) return false;
    Kept block{.address = address,
               .read = syscore::OwnedArray<std::uint8_t>(read.size()),
               .written = syscore::OwnedArray<std::uint8_t>(written.size())};
    if (!block.read || !block.written) return false;
    std::ranges::copy(read, block.read.begin());
    std::ranges::copy(written, block.written.begin());
    drive.blocks[drive.count++] = std::move(block);
    return true;
}

void KeptPartitionTables::Restore(PCDA cda, const LogicalDriveSet& survivors) const
{
    for (std::uint16_t ld_number = 0; ld_number < drives_.size(); ++ld_number) {
        const Drive& kept = drives_[ld_number];
        if (!survivors[ld_number] || kept.Blocks().empty()) continue;
        // Another drive may have been made in its number and place since: the tables go back only where they came from.
        if (const auto now = ReadVolumeIdentifier(cda, ld_number); !now || now != kept.owner) {
            SC_LOG_ERROR("Failed to restore the partition tables of ld %u: it may be another drive\n", ld_number);
            continue;
        }
        const auto drive = FindLogicalDrive(cda, ld_number);
        const bool reachable = drive && SA_RequestLogicalDriveDescriptors(cda) && drive->descriptor;
        for (const Kept& block : kept.Blocks()) {
            if (reachable) {
                Block room(drive->descriptor.get(), static_cast<std::uint16_t>(block.read.size()));
                if (PutBack(room, block.address, {block.read.data(), block.read.size()},
                            {block.written.data(), block.written.size()}))
                    continue;
            }
            SC_LOG_ERROR("Failed to restore block %llu of ld %u\n", static_cast<unsigned long long>(block.address),
                         ld_number);
        }
    }
}

LogicalDriveSet KeptPartitionTables::Drives() const
{
    LogicalDriveSet drives;
    for (std::uint16_t ld_number = 0; ld_number < drives_.size(); ++ld_number) {
        drives[ld_number] = !drives_[ld_number].Blocks().empty();
    }
    return drives;
}

void _SA_InvalidateLogicalDrivePartitionTables(PCDA cda, std::uint16_t ld_number, KeptPartitionTables& kept)
{
    const auto drive = FindLogicalDrive(cda, ld_number);
    if (!drive || !HasPlainAccessibleBlocks(cda, ld_number, *drive)) return;
    if (!SA_RequestLogicalDriveDescriptors(cda) || !drive->descriptor) return;
    // Without its identifier a refused deletion could not tell the drive from one made later in its place, and so could
    // not give the blocks back: they are left as they are, as when there is no room to keep them.
    const auto identifier = ReadVolumeIdentifier(cda, ld_number);
    if (!identifier) return;
    kept.Own(ld_number, *identifier);

    Block block(drive->descriptor.get(), drive->block_size != 0 ? drive->block_size : kDefaultBlockSize);
    SpoilMasterBootRecord(block, ld_number, kept);
    if (!SpoilGptHeader(block, gpt::kBlock, ld_number, kept)) return;
    if (const std::uint64_t alternate = block.view().get(gpt::alternate_block)) {
        SpoilGptHeader(block, alternate, ld_number, kept);
    }
}
