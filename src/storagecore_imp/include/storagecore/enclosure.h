// The boxes and backplanes behind a controller's connectors. For an enclosure that is not there, a count is 0 and a
// text is empty; so is a text that does not fit. The text getters return their buffer.
#pragma once

#include "storagecore/types.h"

// The smallest buffers that the text getters fill.
inline constexpr std::size_t kMinGetStorageEnclosureVendorIDBufferLength = 9;
inline constexpr std::size_t kMinGetStorageEnclosureProductIDBufferLength = 17;
inline constexpr std::size_t kMinGetStorageEnclosureSerialNumberBufferLength = 41;
inline constexpr std::size_t kMinGetUBMBackplaneVersionBufferLength = 8;
inline constexpr std::size_t kMinGetUBMBackplaneTextBufferLength = 33;

enum class SA_ENCLOSURE_DEVICE_COUNT : std::uint8_t { kBays = 1, kDrives = 2, kSeps = 3, kExpanders = 4 };

enum class SA_ENCLOSURE_LOCATION : std::uint8_t { kInternal = 0, kExternal = 1, kUnknown = 2, kUnavailable = 255 };

/// How the controller talks to a backplane. Only the controller knows what the numbered types are.
enum class SA_BACKPLANE_INTERFACE : std::uint8_t {
    kType0 = 0,
    kType1 = 1,
    kType2 = 2,
    kType3 = 3,
    kUbm = 4,
    kType5 = 5,
    kType6 = 6,
    kUnknown = 255,
};

inline constexpr std::uint8_t kNotUBMBackplaneNumber = 0xFE;
inline constexpr std::uint8_t kUnknownUBMBackplaneNumber = 0xFF;
inline constexpr std::uint32_t kNotUBMBackplaneVersion = 0xFFFFFFFE;
inline constexpr std::uint32_t kUnknownUBMBackplaneVersion = 0xFFFFFFFF;
inline constexpr std::uint32_t kUnknownUBMManagerDeviceCode = 0xFFFFFFFF;

SC_BEGIN_INTERFACE

std::uint16_t SA_EnumerateControllerStorageEnclosures(PCDA cda, std::uint16_t previous);

// These three give device numbers, each once.
std::uint16_t SA_EnumerateStorageEnclosurePhysicalDrives(PCDA cda, std::uint16_t se_number, std::uint16_t previous);
std::uint16_t SA_EnumerateStorageEnclosureSEPs(PCDA cda, std::uint16_t se_number, std::uint16_t previous);
std::uint16_t SA_EnumerateStorageEnclosureExpanders(PCDA cda, std::uint16_t se_number, std::uint16_t previous);

/// The drive in a bay, or kInvalidPDNumber.
std::uint16_t SA_GetStorageEnclosurePDNumber(PCDA cda, std::uint16_t se_number, std::uint16_t bay_number);
std::uint32_t SA_GetStorageEnclosureDeviceCount(PCDA cda, std::uint16_t se_number, SA_ENCLOSURE_DEVICE_COUNT type);

char* SA_GetStorageEnclosureVendorID(PCDA cda, std::uint16_t se_number, char* buffer, std::size_t size);
char* SA_GetStorageEnclosureProductID(PCDA cda, std::uint16_t se_number, char* buffer, std::size_t size);
char* SA_GetStorageEnclosureSerialNumber(PCDA cda, std::uint16_t se_number, char* buffer, std::size_t size);

/// Failed paths count too.
std::uint8_t SA_GetStorageEnclosurePathCount(PCDA cda, std::uint16_t se_number);
/// See path_info in storagecore/physical_device_paths.h.
std::uint32_t SA_GetStorageEnclosurePathInfo(PCDA cda, std::uint16_t se_number);
/// Such as "2E:3": an enclosure has no bay.
char* SA_GetStorageEnclosurePathName(PCDA cda, std::uint16_t se_number, std::uint8_t path, SA_LOCATION_FORMAT format,
                                     char* buffer, std::size_t size);
SA_ENCLOSURE_LOCATION SA_GetStorageEnclosureLocation(PCDA cda, std::uint16_t se_number);
/// Unknown for an enclosure that lists no enclosure processor.
SA_BACKPLANE_INTERFACE SA_GetStorageEnclosureBackplaneInterfaceType(PCDA cda, std::uint16_t se_number);

// Only a backplane of the type kUbm has the following.

/// Its box number, kNotUBMBackplaneNumber or kUnknownUBMBackplaneNumber.
std::uint8_t SA_GetUBMBackplaneNumber(PCDA cda, std::uint16_t se_number);
/// major * 256 + minor, kNotUBMBackplaneVersion or kUnknownUBMBackplaneVersion.
std::uint32_t SA_GetUBMBackplaneVersionNumber(PCDA cda, std::uint16_t se_number);
/// Or 0.
std::uint16_t SA_GetUBMBackplanePCIVendorID(PCDA cda, std::uint16_t se_number);
/// Or kUnknownUBMManagerDeviceCode.
std::uint32_t SA_GetUBMBackplaneManagerDeviceCode(PCDA cda, std::uint16_t se_number);
/// Such as "1.05".
char* SA_GetUBMBackplaneVersion(PCDA cda, std::uint16_t se_number, char* buffer, std::size_t size);
char* SA_GetUBMBackplaneProductString(PCDA cda, std::uint16_t se_number, char* buffer, std::size_t size);
/// Keeps the blanks around the text.
char* SA_GetUBMBackplanePartNumber(PCDA cda, std::uint16_t se_number, char* buffer, std::size_t size);

SC_END_INTERFACE
