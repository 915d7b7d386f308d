// The records in which callers hand commands to the executors. Start from a zeroed record.
#pragma once

#include <array>
#include <cstdint>

enum class SC_DIRECTION : std::uint32_t {
    kRead = 0,
    kReadMessage = 1,  ///< kRead with the type bit of the driver's record set.
    kWrite = 2,
    kWriteMessage = 3,
    kBoth = 4,
    kNone = 5,
};

inline constexpr std::uint8_t kScsiStatusGood = 0;
inline constexpr std::uint8_t kScsiStatusCheckCondition = 2;

inline constexpr std::uint8_t kMaxCdbLength = 16;
/// The most sense bytes that a driver returns.
inline constexpr std::uint32_t kMaxSenseLength = 32;

/// The driver sees only the low 16 bits of `timeout` and `data_size`, here and in the records below.
struct SCSI_REQUEST {
    SC_DIRECTION direction;
    std::uint32_t timeout;
    std::uint8_t* cdb;
    std::uint8_t cdb_length;  ///< At most kMaxCdbLength.
    void* data;
    std::uint32_t data_size;
    std::int32_t transport_result;  ///< Out.
    std::uint16_t command_status;   ///< Out; untouched when the transport fails.
    std::uint8_t scsi_status;       ///< Out; untouched when the transport fails.
    std::uint8_t* sense_data;       ///< May be null.
    std::uint32_t sense_data_size;
    std::uint32_t sense_length;  ///< Out: what the driver returned, even if more than `sense_data_size`.
};

struct BMIC_REQUEST {
    SC_DIRECTION direction;  ///< kRead makes a BMIC read, any other a BMIC write.
    std::uint32_t timeout;
    std::uint8_t command;
    std::uint32_t index;
    std::uint16_t drive_index;
    void* data;
    std::uint32_t data_size;
    std::int32_t transport_result;  ///< Out.
    std::uint16_t command_status;   ///< Out.
    std::uint8_t scsi_status;       ///< Out.
    std::uint8_t* sense_data;       ///< May be null.
    std::uint32_t sense_data_size;
    std::uint32_t transfer_length;  ///< Unless 0, goes into the CDB in place of `data_size`.
    std::uint32_t sense_length;     ///< Out.
    std::uint64_t extra;            ///< Its low 48 bits end the CDB.
};

struct SMP_REQUEST {
    std::uint8_t phy_identifier;
    std::uint8_t port_identifier;
    std::array<std::uint8_t, 8> destination_sas_address;
    std::uint8_t frame_type;  ///< Replaced by the response's.
    std::uint8_t function;    ///< Replaced by the response's.
    std::uint8_t request_byte_2;
    std::uint8_t request_byte_3;
    const void* request_data;  ///< The frame after its 4-byte header; at most 1,016 bytes are sent.
    std::uint32_t request_length;
    std::uint8_t function_result;  ///< Out.
    std::uint8_t response_byte_3;  ///< Out.
    void* response_data;           ///< Receives the frame after its header, at most 1,016 bytes.
    std::uint32_t response_size;
    std::uint32_t open_result;  ///< Out.
};

/// One half of the 48-bit register set.
struct ATA_REGISTERS {
    std::uint8_t features;
    std::uint8_t count;  ///< When 0, it is derived from the data size.
    std::uint8_t lba_low;
    std::uint8_t lba_mid;
    std::uint8_t lba_high;
    std::uint8_t device;   ///< Read only in the current half.
    std::uint8_t command;  ///< Read only in the current half.
    std::uint8_t reserved;
};

/// In the order of the ATA status return descriptor.
struct ATA_RETURNED_REGISTERS {
    std::uint8_t error;
    std::uint8_t count_15_8;
    std::uint8_t count_7_0;
    std::uint8_t lba_31_24;
    std::uint8_t lba_7_0;
    std::uint8_t lba_39_32;
    std::uint8_t lba_15_8;
    std::uint8_t lba_47_40;
    std::uint8_t lba_23_16;
    std::uint8_t device;
    std::uint8_t status;
};

struct ATA_REQUEST {
    SC_DIRECTION direction;  ///< kRead is data in, kWrite and kBoth are data out, any other has no data.
    std::uint32_t timeout;
    ATA_REGISTERS previous;            ///< Features and count 15:8, LBA 47:24.
    ATA_REGISTERS current;             ///< Features and count 7:0, LBA 23:0.
    ATA_RETURNED_REGISTERS returned;   ///< Out.
    std::uint8_t sense_response_code;  ///< Out.
    void* data;
    std::uint32_t data_size;
    std::uint32_t transport_result;  ///< Out.
    std::uint16_t command_status;    ///< Out.
    std::uint8_t scsi_status;        ///< Out.
    std::uint8_t* sense_data;        ///< May be null.
    std::uint32_t sense_data_size;
};

struct IO_REQUEST {
    SC_DIRECTION direction;  ///< kRead reads, any other writes.
    std::uint64_t lba;
    void* data;
    std::uint32_t data_size;  ///< In bytes.
    std::uint16_t block_size;
    std::uint32_t transport_result;  ///< Out.
};

/// No ESXi driver takes one, so it has no layout.
struct NVME_REQUEST;
