// The records that the management interfaces of the two ESXi drivers exchange.
#pragma once

#include <array>
#include <boost/endian/arithmetic.hpp>
#include <cstddef>
#include <cstdint>

#include "syscore/descriptor.h"
#include "syscore/export.h"
#include "syscore/requests.h"

enum class DriverCallback : std::uint64_t {
    kDiscoverControllers = 0x10,
    kUnused11 = 0x11,
    kScsiPassThrough = 0x12,
    kRegisterNewDisks = 0x13,
    kUnused14 = 0x14,
};

struct MgmtCallbackInfo {
    enum ParameterType : std::uint32_t { kIn = 0, kOut = 1, kInOut = 2 };
    static constexpr std::uint32_t kRunsInDriver = 1;
    static constexpr std::size_t kMaxParameters = 4;

    std::uint32_t location = kRunsInDriver;
    void* callback = nullptr;
    std::uint8_t synchronous = 1;
    std::uint8_t parameter_count;
    std::array<std::uint32_t, kMaxParameters> parameter_sizes;
    std::array<ParameterType, kMaxParameters> parameter_types;
    DriverCallback id;
};
static_assert(sizeof(MgmtCallbackInfo) == 64);

using MgmtCallbackTable = std::array<MgmtCallbackInfo, 5>;

/// Has to equal what the driver registered, callbacks that are never invoked included.
struct MgmtApiSignature {
    std::uint32_t version;
    std::array<char, 32> name;
    std::array<char, 32> vendor;
    std::uint32_t callback_count;
    const MgmtCallbackInfo* callbacks;
};
static_assert(sizeof(MgmtApiSignature) == 80);

SC_BEGIN_INTERFACE

extern const MgmtCallbackTable hpsaMgmtCallbackInfo;
extern const MgmtCallbackTable pqiMgmtCallbackInfo;
extern const MgmtApiSignature hpsaMgmtApiSig;
extern const MgmtApiSignature pqiMgmtApiSig;

SC_END_INTERFACE

inline constexpr std::size_t kMaxControllersPerDriver = 10;

struct DRIVER_CONTROLLER_ENTRY {
    static constexpr std::uint32_t kEmpty = 0xFFFFFFFF;
    static constexpr unsigned kFunctionsPerDevice = 8;

    boost::endian::little_uint32_t controller_number = kEmpty;
    std::array<std::uint8_t, 104> unused{};
    std::uint8_t pci_bus = 0;
    std::uint8_t pci_device_function = 0;  ///< Device * kFunctionsPerDevice + function.
    boost::endian::little_uint16_t pci_segment = 0;
    std::array<std::uint8_t, 56> unused_tail{};
};
static_assert(sizeof(DRIVER_CONTROLLER_ENTRY) == 168);

struct DRIVER_DISCOVERY_BUFFER {
    std::array<char, 96> driver_name{};
    std::array<DRIVER_CONTROLLER_ENTRY, kMaxControllersPerDriver> controllers;
};
static_assert(sizeof(DRIVER_DISCOVERY_BUFFER) == 1776);

struct DRIVER_PASSTHROUGH_REQUEST {
    // The parts of `type_attribute_direction`.
    static constexpr std::uint8_t kTypeMessage = 0x01;
    static constexpr std::uint8_t kAttributeSimple = 0x20;
    static constexpr std::uint8_t kToDevice = 0x40;
    static constexpr std::uint8_t kFromDevice = 0x80;

    SC_LUN_ADDRESS lun;
    std::uint8_t cdb_length;
    std::uint8_t type_attribute_direction;
    boost::endian::little_uint16_t timeout;
    std::array<std::uint8_t, kMaxCdbLength> cdb;

    // The driver fills these five.
    std::uint8_t scsi_status;
    std::uint8_t sense_length;
    boost::endian::little_uint16_t command_status;
    std::array<std::uint8_t, 12> more_error_information;
    std::array<std::uint8_t, kMaxSenseLength> sense_data;

    boost::endian::little_uint16_t data_length;
    boost::endian::little_uint64_t data_address;
};
static_assert(sizeof(DRIVER_PASSTHROUGH_REQUEST) == 86);
