// The command descriptor blocks that the system core builds. Their fields are unaligned, so none has padding.
#pragma once

#include <array>
#include <boost/endian/arithmetic.hpp>
#include <boost/endian/conversion.hpp>
#include <climits>
#include <cstdint>

#include "syscore/requests.h"

namespace syscore {

// Lays out SCSI command blocks as structs whose fields stand in the byte order of the command, so
// that building a command is just filling in fields. The Boost big-endian types store multi-byte
// values with the high byte first, whatever the order of the host. MakeBmicCdb fills such a block
// from a caller's BMIC_REQUEST, and MakeRequest wraps a block by address and size into a
// SCSI_REQUEST.
enum class Opcode : std::uint8_t {
    kBmicRead = 0x26,
    kBmicWrite = 0x27,
    kAtaPassThrough16 = 0x85,
    kRead16 = 0x88,
    kWrite16 = 0x8A,
    kReportLogicalLuns = 0xC2,
    kReportPhysicalLuns = 0xC3,
    kForeignReportLogicalLuns = 0xC4,
};

struct BmicCdb {
    Opcode opcode;
    std::uint8_t drive_index_low;
    boost::endian::big_uint32_t index;
    std::uint8_t command;
    boost::endian::big_uint16_t transfer_length;
    std::uint8_t drive_index_high;
    boost::endian::big_uint48_t extra;
};
static_assert(sizeof(BmicCdb) == 16);

inline BmicCdb MakeBmicCdb(const BMIC_REQUEST& request)
{
    // The field has 16 bits, so a length of up to 65,535 goes through unchanged.
    const std::uint32_t length = request.transfer_length ? request.transfer_length : request.data_size;
    // The drive index is split over two separate bytes: 0x0123 puts 0x23 in byte 1 and 0x01 in
    // byte 9.
    return {.opcode = request.direction == SC_DIRECTION::kRead ? Opcode::kBmicRead : Opcode::kBmicWrite,
            .drive_index_low = static_cast<std::uint8_t>(request.drive_index),
            .index = request.index,
            .command = request.command,
            .transfer_length = static_cast<std::uint16_t>(length),
            .drive_index_high = static_cast<std::uint8_t>(request.drive_index >> CHAR_BIT),
            .extra = request.extra};
}

/// READ (16) and WRITE (16).
struct BlockCdb {
    Opcode opcode;
    std::uint8_t flags;
    boost::endian::big_uint64_t lba;
    boost::endian::big_uint32_t block_count;
    std::uint8_t group;
    std::uint8_t control;
};
static_assert(sizeof(BlockCdb) == 16);

// LBA 0x010203040506 fills the bytes from `lba_low` on as 03 06 02 05 01 04.
struct AtaPassThroughCdb {
    /// A 48-bit register: the half that the device receives first, then the other.
    struct Register {
        std::uint8_t previous;
        std::uint8_t current;
    };

    Opcode opcode;
    std::uint8_t protocol;
    std::uint8_t transfer;
    Register features;
    Register count;
    Register lba_low;
    Register lba_mid;
    Register lba_high;
    std::uint8_t device;
    std::uint8_t command;
    std::uint8_t control;
};
static_assert(sizeof(AtaPassThroughCdb) == 16);

struct CissReportCdb {
    Opcode opcode;
    std::uint8_t format;
    std::array<std::uint8_t, 4> reserved;
    boost::endian::big_uint32_t allocation_length;
    std::array<std::uint8_t, 2> trailer;
};
static_assert(sizeof(CissReportCdb) == 12);

using SenseBuffer = std::array<std::uint8_t, kMaxSenseLength>;

/// A request without a sense buffer. It refers to `cdb`, which has to outlive it.
template <typename Cdb>
SCSI_REQUEST MakeRequest(Cdb& cdb, SC_DIRECTION direction, std::uint32_t timeout, void* data, std::uint32_t data_size)
{
    // The length comes from the type, so pass the block itself and not a pointer to it. Fields
    // that are not named here start as zero or null.
    return {.direction = direction,
            .timeout = timeout,
            .cdb = reinterpret_cast<std::uint8_t*>(&cdb),
            .cdb_length = sizeof cdb,
            .data = data,
            .data_size = data_size};
}

}  // namespace syscore
