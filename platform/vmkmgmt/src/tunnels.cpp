// Requests of other protocols that travel inside a SCSI command: ATA to a SATA drive, SMP to an expander.
#include "handlers.h"

namespace sim {
namespace {

enum class Ata : std::uint8_t { kSmart = 0xB0, kCheckPowerMode = 0xE5, kIdentifyDevice = 0xEC };

constexpr wire::U8<4> kAtaFeatures{};
constexpr wire::Field<Ata, 14> kAtaCommand{};
constexpr std::uint8_t kSmartReturnStatus = 0xDA;

/// Descriptor sense with the ATA status return descriptor.
struct AtaSense : wire::Record<22> {
    static constexpr wire::U8<1> key{};
    static constexpr wire::Bit<11, 2> aborted{};
    static constexpr wire::U8<13> count{};
    static constexpr wire::U8<17> lba_mid{};
    static constexpr wire::U8<19> lba_high{};
    static constexpr wire::Bit<21, 0> error{};

    static constexpr std::uint8_t kAbortedCommand = 0x0B;
    static constexpr std::uint8_t kActive = 0xFF;
};

/// Recovered error, "ATA pass through information available", with the status "ready".
constexpr AtaSense kAtaDone{{{0x72, 0x01, 0x00, 0x1D, 0, 0, 0, 14, 9, 12, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x50}}};

struct SmartVerdict {
    std::uint8_t lba_mid, lba_high;
};
constexpr SmartVerdict kSmartPassed{0x4F, 0xC2};
constexpr SmartVerdict kSmartTripped{0xF4, 0x2C};

struct AtaIdentity : wire::Record<512> {
    static constexpr wire::Text<20, 20, ' '> serial{};
    static constexpr wire::Text<46, 8, ' '> firmware{};
    static constexpr wire::Text<54, 40, ' '> model{};
    static constexpr wire::U64<200> blocks{};
    static constexpr wire::U16<434> rotation_rate{};
};

struct CsmiSmp : wire::Record<2092> {
    static constexpr wire::U32<16> control_code{};
    static constexpr wire::BigEndian<std::uint64_t, 32> destination{};
    static constexpr wire::U8<45> function{};
    static constexpr wire::U32<1068> response_length{};
    static constexpr wire::U8<1072> response_frame_type{};
    static constexpr wire::U8<1073> response_function{};
    static constexpr wire::U8<1074> function_result{};
    static constexpr wire::U8<1075> response_words{};
    static constexpr wire::U8<1081> phy_count{};

    static constexpr std::uint8_t kResponse = 0x41;
    static constexpr std::uint8_t kReportGeneral = 0x00;
    static constexpr std::uint8_t kUnknownFunction = 0x01;
    static constexpr std::uint8_t kReportGeneralWords = 6;
    static constexpr std::uint8_t kExpanderPhys = 36;
};

Bytes IdentityOf(const Device& drive)
{
    using R = AtaIdentity;
    R identity;
    identity.set(R::serial, drive.serial);
    identity.set(R::firmware, drive.firmware);
    identity.set(R::model, drive.product);
    // ATA texts hold the first character of each pair in the word's high byte.
    for (std::size_t at = R::serial.offset; at < R::model.end; at += 2) {
        std::swap(identity.bytes[at], identity.bytes[at + 1]);
    }
    identity.set(R::blocks, drive.blocks);
    identity.set(R::rotation_rate, static_cast<std::uint16_t>(drive.rpm));
    return Reply(identity).data;
}

}  // namespace

Reply AtaPassThrough(Controller& controller, const Command& command)
{
    const Device* drive = command.target == Target::kDevice ? Find(controller.devices, command.drive) : nullptr;
    if (!drive || drive->type != DeviceType::kSata || !drive->Works()) return Refuse();

    const wire::View cdb = ViewOf(command.cdb);
    const Ata request = cdb.get(kAtaCommand);
    AtaSense sense = kAtaDone;
    Reply reply;
    if (request == Ata::kIdentifyDevice) {
        reply.data = IdentityOf(*drive);
    } else if (request == Ata::kCheckPowerMode) {
        sense.set(AtaSense::count, drive->spinning ? AtaSense::kActive : std::uint8_t{0});
    } else if (request == Ata::kSmart && cdb.get(kAtaFeatures) == kSmartReturnStatus) {
        const SmartVerdict verdict = drive->smart_tripped ? kSmartTripped : kSmartPassed;
        sense.set(AtaSense::lba_mid, verdict.lba_mid);
        sense.set(AtaSense::lba_high, verdict.lba_high);
    } else {
        sense.set(AtaSense::key, AtaSense::kAbortedCommand);
        sense.set(AtaSense::aborted, true);
        sense.set(AtaSense::error, true);
    }
    // The registers can only come back as sense data, so even success is a CHECK CONDITION.
    reply.outcome = CheckCondition(Reply(sense).data);
    return reply;
}

Reply SmpPassThrough(Controller& controller, const Command& command)
{
    using R = CsmiSmp;
    auto buffer = ViewOf(command.payload).as<R>();
    const auto is_destination = [&](const auto& entry) {
        const Device& device = entry.second;
        return device.type == DeviceType::kExpander && device.Works() && device.wwid == buffer.get(R::destination);
    };
    if (command.index != wire::kCsmiSmpPassThrough || buffer.get(R::control_code) != command.index) return Refuse();
    if (std::ranges::none_of(controller.devices, is_destination)) return Refuse();

    buffer.set(R::response_frame_type, R::kResponse);
    buffer.set(R::response_function, buffer.get(R::function));
    if (buffer.get(R::function) == R::kReportGeneral) {
        buffer.set(R::response_words, R::kReportGeneralWords);
        buffer.set(R::phy_count, R::kExpanderPhys);
    } else {
        buffer.set(R::function_result, R::kUnknownFunction);
    }
    buffer.set(R::response_length, (buffer.get(R::response_words) + 1U) * sizeof(std::uint32_t));
    return buffer;
}

}  // namespace sim
