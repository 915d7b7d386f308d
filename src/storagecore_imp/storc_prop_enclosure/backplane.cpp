// An enclosure's backplane, and what a UBM backplane tells about itself.
#include "storagecore/enclosure.h"
#include "storc_common/text_result.h"
#include "storc_prop_enclosure/box.h"

using Box = wire::SENSE_BUS_PARAMETERS;
using enum SA_BACKPLANE_INTERFACE;

namespace {

/// By the controller's code.
constexpr std::array kInterfaces{kType0, kType1, kType2,   kType3,   kType5, kType5,
                                 kUbm,   kUbm,   kUnknown, kUnknown, kType6};

constexpr unsigned kMajorVersionShift = 8;
constexpr std::uint8_t kFirstTwoDigitVersion = 10;

constexpr TextRule kVersionRule{kMinGetUBMBackplaneVersionBufferLength,
                                {"ubm_version_buffer != NULL", "Destination for UBM backplane version NULL"},
                                {"buffer_size >= kMinGetUBMBackplaneVersionBufferLength",
                                 "Destination for UBM backplane version not large enough"}};
constexpr TextRule kProductStringRule{
    kMinGetUBMBackplaneTextBufferLength,
    {"product_string_buffer != NULL", "Destination for UBM backplane product string NULL"},
    {"buffer_size >= "
     "sizeof(cda->se_record_list[se_number].sense_bus_parameters_buffer.ubmBackplaneInfo.sProductString) + 1",
     "Destination for UBM backplane product string not large enough"}};
constexpr TextRule kPartNumberRule{
    kMinGetUBMBackplaneTextBufferLength,
    {"part_number_buffer != NULL", "Destination for UBM part number NULL"},
    {"buffer_size >= "
     "sizeof(cda->se_record_list[se_number].sense_bus_parameters_buffer.ubmBackplaneInfo.sPartNumber) + 1",
     "Destination for UBM part number not large enough"}};

SA_BACKPLANE_INTERFACE InterfaceOf(const Box& box)
{
    const std::uint8_t code = box.get(Box::backplane_interface);
    return box.get(Box::sep_count) != 0 && code < kInterfaces.size() ? kInterfaces[code] : kUnknown;
}

Locked<Box> FindUbmBackplane(PCDA cda, std::uint16_t se_number)
{
    return {cda, [&] {
                const auto box = FindBox(cda, se_number);
                return box && InterfaceOf(*box) == kUbm ? box.get() : nullptr;
            }};
}

}  // namespace

SA_BACKPLANE_INTERFACE SA_GetStorageEnclosureBackplaneInterfaceType(PCDA cda, std::uint16_t se_number)
{
    const auto box = FindBox(cda, se_number);
    return box ? InterfaceOf(*box) : kUnknown;
}

std::uint8_t SA_GetUBMBackplaneNumber(PCDA cda, std::uint16_t se_number)
{
    const auto box = FindBox(cda, se_number);
    if (!box) return kUnknownUBMBackplaneNumber;
    return InterfaceOf(*box) == kUbm ? box->get(Box::box_number) : kNotUBMBackplaneNumber;
}

std::uint32_t SA_GetUBMBackplaneVersionNumber(PCDA cda, std::uint16_t se_number)
{
    const auto box = FindBox(cda, se_number);
    if (!box) return kUnknownUBMBackplaneVersion;
    if (InterfaceOf(*box) != kUbm) return kNotUBMBackplaneVersion;
    return box->get(Box::ubm_major_version) << kMajorVersionShift | box->get(Box::ubm_minor_version);
}

std::uint16_t SA_GetUBMBackplanePCIVendorID(PCDA cda, std::uint16_t se_number)
{
    return FindUbmBackplane(cda, se_number).ValueOr(Box::ubm_pci_vendor_id, 0);
}

std::uint32_t SA_GetUBMBackplaneManagerDeviceCode(PCDA cda, std::uint16_t se_number)
{
    return FindUbmBackplane(cda, se_number).ValueOr(Box::ubm_manager_device_code, kUnknownUBMManagerDeviceCode);
}

char* SA_GetUBMBackplaneVersion(PCDA cda, std::uint16_t se_number, char* buffer, std::size_t size)
{
    TextResult text(buffer, size, kVersionRule);
    if (!text) return buffer;
    if (const auto box = FindUbmBackplane(cda, se_number)) {
        const std::uint8_t minor = box->get(Box::ubm_minor_version);
        text.AppendNumber(box->get(Box::ubm_major_version));
        text.Append(minor < kFirstTwoDigitVersion ? ".0" : ".");
        text.AppendNumber(minor);
    }
    return buffer;
}

char* SA_GetUBMBackplaneProductString(PCDA cda, std::uint16_t se_number, char* buffer, std::size_t size)
{
    TextResult text(buffer, size, kProductStringRule);
    if (text) text.AppendTrimmed(FindUbmBackplane(cda, se_number).ValueOr(Box::sProductString, {}));
    return buffer;
}

char* SA_GetUBMBackplanePartNumber(PCDA cda, std::uint16_t se_number, char* buffer, std::size_t size)
{
    TextResult text(buffer, size, kPartNumberRule);
    if (text) text.Append(FindUbmBackplane(cda, se_number).ValueOr(Box::sPartNumber, {}));
    return buffer;
}
