#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "wire/commands.h"

#pragma GCC visibility push(default)
namespace sim {

using wire::Bmic;
using Bytes = std::vector<std::uint8_t>;

/// The SCSI operation codes that the simulated machine knows.
enum class Scsi : std::uint8_t {
    kTestUnitReady = 0x00,
    kInquiry = 0x12,
    kStartStopUnit = 0x1B,
    kBmicRead = 0x26,
    kBmicWrite = 0x27,
    kAtaPassThrough = 0x85,
    kRead16 = 0x88,
    kWrite16 = 0x8A,
    kReportLogicalLuns = 0xC2,
    kReportPhysicalLuns = 0xC3,
};

/// What a command is. Made from a `Bmic` or a `Scsi` value, or one of the two constants below.
struct Code {
    enum class Family : std::uint8_t { kAny, kBmic, kScsi, kRegisterNewDisks };

    constexpr explicit Code(Family of, std::uint8_t byte = 0) : family(of), value(byte) {}
    constexpr Code(Scsi operation) : Code(Family::kScsi, static_cast<std::uint8_t>(operation)) {}
    constexpr Code(Bmic command) : Code(Family::kBmic, static_cast<std::uint8_t>(command)) {}

    bool operator==(const Code&) const = default;

    Family family;
    std::uint8_t value;
};

inline constexpr Code kAnyCommand{Code::Family::kAny};
inline constexpr Code kRegisterNewDisks{Code::Family::kRegisterNewDisks};

/// Whom a command's LUN address names.
enum class Target : std::uint8_t { kController, kLogicalDrive, kDevice, kNobody };

/// One request to a controller, as its driver received it.
struct Command {
    Code code = kAnyCommand;
    std::size_t controller = 0;  ///< Position in Machine::controllers.
    Target target = Target::kController;
    /// The logical drive or device that the command is about, wherever the command carries that number. For the other
    /// BMIC commands, the drive field of the CDB.
    std::uint16_t drive = 0;
    std::uint32_t index = 0;  ///< BMIC only.
    bool is_write = false;    ///< A BMIC write, with or without data, or a block write.
    Bytes cdb;
    std::size_t length = 0;                      ///< Size of the caller's data buffer.
    Bytes payload;                               ///< The data sent to the controller.
    std::array<std::uint8_t, 86> passthrough{};  ///< The driver's record, byte for byte.
};

inline constexpr std::uint8_t kScsiGood = 0;
inline constexpr std::uint8_t kScsiCheckCondition = 2;

/// Sense data in the fixed format.
Bytes FixedSense(std::uint8_t key, std::uint8_t asc, std::uint8_t ascq = 0);

}  // namespace sim
#pragma GCC visibility pop
