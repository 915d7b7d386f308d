// What an enclosure is called, and where it sits.
#include "storagecore/enclosure.h"
#include "storagecore/physical_device_paths.h"
#include "storc_common/location.h"
#include "storc_prop_enclosure/box.h"
#include "syscore/debug.h"

using Box = wire::SENSE_BUS_PARAMETERS;

namespace {

constexpr TextRule kVendorRule{kMinGetStorageEnclosureVendorIDBufferLength,
                               {"vendor_id_buffer != NULL", "Destination for enclosure vendor ID NULL"},
                               {"buffer_size > sizeof(((BOX_INQUIRY_DATA*)0)->sVendorID)",
                                "Destination for enclosure vendor ID not large enough"}};
constexpr TextRule kProductRule{kMinGetStorageEnclosureProductIDBufferLength,
                                {"product_id_buffer != NULL", "Destination for enclosure product ID NULL"},
                                {"buffer_size > sizeof(((BOX_INQUIRY_DATA*)0)->sProductID)",
                                 "Destination for storage product ID not large enough"}};
constexpr TextRule kSerialNumberRule{kMinGetStorageEnclosureSerialNumberBufferLength,
                                     {"serial_num_id_buffer != NULL", "Destination for enclosure s/n NULL"},
                                     {"buffer_size > sizeof(((SENSE_BUS_PARAMETERS*)0)->sChassisSerialNumber)",
                                      "Destination for enclosure s/n not large enough"}};

}  // namespace

char* SA_GetStorageEnclosureVendorID(PCDA cda, std::uint16_t se_number, char* buffer, std::size_t size)
{
    TextResult text(buffer, size, kVendorRule);
    if (!text) return buffer;
    if (const auto box = FindBox(cda, se_number)) {
        SA_ASSERT(box->get(Box::bInquiryValid), "se_record_base->sense_bus_parameters_buffer.bInquiryValid",
                  "Inquiry data for enclosure %u is not valid", se_number);
        text.AppendTrimmed(box->get(Box::sVendorID));
    }
    return buffer;
}

char* SA_GetStorageEnclosureProductID(PCDA cda, std::uint16_t se_number, char* buffer, std::size_t size)
{
    TextResult text(buffer, size, kProductRule);
    if (!text) return buffer;
    if (const auto box = FindBox(cda, se_number)) {
        SA_ASSERT(box->get(Box::bInquiryValid), "se_record_base->sense_bus_parameters_buffer.bInquiryValid",
                  "Inquiry data for se %u is not valid", se_number);
        text.AppendTrimmed(box->get(Box::sProductID));
    }
    return buffer;
}

char* SA_GetStorageEnclosureSerialNumber(PCDA cda, std::uint16_t se_number, char* buffer, std::size_t size)
{
    TextResult text(buffer, size, kSerialNumberRule);
    if (text) text.AppendTrimmed(FindBox(cda, se_number).ValueOr(Box::sChassisSerialNumber, {}));
    return buffer;
}

std::uint8_t SA_GetStorageEnclosurePathCount(PCDA cda, std::uint16_t se_number)
{
    const auto box = FindBox(cda, se_number);
    return box ? PathCount(*box) : 0;
}

std::uint32_t SA_GetStorageEnclosurePathInfo(PCDA cda, std::uint16_t se_number)
{
    const auto box = FindBox(cda, se_number);
    if (!box) return 0;
    SA_ASSERT(HasValidActivePath(*box), "active_path_index < 8", "Invalid active path index (%u) for enclosure %u",
              box->get(Box::bActivePathNumber), se_number);
    return path_info::Pack(ActivePaths(*box), box->get(Box::failed_paths));
}

char* SA_GetStorageEnclosurePathName(PCDA cda, std::uint16_t se_number, std::uint8_t path, SA_LOCATION_FORMAT format,
                                     char* buffer, std::size_t size)
{
    TextResult text(buffer, size);
    if (!SA_ASSERT(text, "path_name_buffer && buffer_size > 0", "Invalid buffer for device path")) return buffer;

    // The buffer has to be as large as for a drive, although no bay is written.
    if (size < LocationTextSize(format, true)) return buffer;
    const auto box = FindBox(cda, se_number);
    if (box && path < PathCount(*box)) AppendLocation(text, PathLocation(cda, *box, path), format);
    return buffer;
}

SA_ENCLOSURE_LOCATION SA_GetStorageEnclosureLocation(PCDA cda, std::uint16_t se_number)
{
    using enum SA_ENCLOSURE_LOCATION;
    const auto box = FindBox(cda, se_number);
    if (!box) return kUnavailable;
    if (box->get(Box::internal)) return kInternal;
    return box->get(Box::external) ? kExternal : kUnknown;
}
