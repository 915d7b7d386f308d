// The controller as a board: sensors, manufacturing data, out-of-band access, firmware activation and the clock.
#pragma once

#include "wire/record.h"

namespace wire {

inline constexpr std::uint8_t kAllSensors = 0;          ///< sub-command of SENSE SENSORS
inline constexpr std::uint8_t kTemperatureSensors = 1;  ///< sub-command of SENSE SENSORS

struct SENSOR_INFO : Record<47> {
    static constexpr U8<0> kind{};  ///< kNotValid: the entry is unused
    static constexpr U32<4> reading{};
    static constexpr U8<10> location{};
    static constexpr U32<15> max_reading{};
    static constexpr Array<std::uint32_t, 23, 3> thresholds{};

    static constexpr std::uint8_t kNotValid = 0xFF;
};

/// The start of the reply to SENSE SENSORS. One `SENSOR_INFO` per sensor follows.
struct SENSE_SENSORS_INFO_FIXED : Record<12> {
    static constexpr U32<0> number_of_sensors{};

    /// Where entry `index` starts, which is also the length of a reply with that many sensors.
    static constexpr std::size_t EntryOffset(std::size_t index) { return kSize + index * SENSOR_INFO::kSize; }
};

/// Reply to SENSE MANUFACTURING DATA. The fields are those of OEM id 0; any other OEM has a layout of its own.
struct MANUFACTURING_DATA : Record<256> {
    static constexpr U8<0> oem_format{};
    static constexpr Bytes<0, 8> first_code{};
    static constexpr Bytes<8, 15> first_text{};
    static constexpr Bytes<23, 15> second_text{};
    static constexpr Bytes<38, 12> second_code{};
    static constexpr U8<50> third_code{};
    static constexpr Bytes<51, 15> part_number{};
};

/// The I2C configuration. It is set through the index and drive fields of a command without data.
struct PBSI_CONFIGURATION : Record<4> {
    static constexpr U8<0> i2c_address{};
    static constexpr U8<1> settings{};

    std::uint32_t SetIndex() const { return std::uint32_t{get(i2c_address)} << 24; }
};

struct OOB_CONFIGURATION : Record<4> {
    static constexpr U8<0> interface_type{};  ///< 0: none
    static constexpr U8<1> settings{};
    static constexpr U16<2> further_settings{};
};

struct OOB_MESSAGE_INTERFACE : Record<8> {
    static constexpr Field<OOB_CONFIGURATION, 0> active{};
    static constexpr Field<OOB_CONFIGURATION, 4> pending{};
};

/// Reply to ONLINE FIRMWARE ACTIVATION with kOfaStatusIndex.
struct OFA_STATUS : Record<16> {
    static constexpr U8<0> state{};  ///< one of the values below, or a step from kFirstStep to kLastStep
    static constexpr U8<1> progress{};
    static constexpr U16<2> first_detail{};
    static constexpr U16<4> second_detail{};

    static constexpr std::uint8_t kFirstStep = 1;
    static constexpr std::uint8_t kLastStep = 6;
    static constexpr std::uint8_t kFinished = 251;
    static constexpr std::uint8_t kAborted = 252;
    static constexpr std::uint8_t kPending = 253;
    static constexpr std::uint8_t kIdle = 254;
    static constexpr std::uint8_t kNotSupported = 255;
};

/// The data of SET TIME. The numbers from hour to year are packed BCD.
struct CONTROLLER_TIME : Record<20> {
    static constexpr Text<0, 6> start_tag{};
    static constexpr U16<6> time_length{};
    static constexpr U8<8> hour{};
    static constexpr U8<9> minute{};
    static constexpr U8<10> second{};
    static constexpr U8<12> month{};
    static constexpr U8<13> day{};
    static constexpr U8<14> century{};
    static constexpr U8<15> year{};
    static constexpr Text<16, 4> end_tag{};

    static constexpr std::string_view kStartTag = "<HW>TD";
    static constexpr std::uint16_t kTimeLength = 8;
    static constexpr std::string_view kEndTag = "DWZZ";
};

}  // namespace wire
