#include "storagecore/sep.h"

#include "storagecore/physical_drive.h"
#include "storc_prop_controller/inventory.h"

std::uint16_t SA_EnumerateControllerSEPs(PCDA cda, std::uint16_t previous)
{
    return NextOtherDevice(cda, SA_PHYSICAL_DEVICE_TYPE::kEnclosureProcessor, previous);
}

char* SA_GetSEPWWID(PCDA cda, std::uint16_t sep_number, char* buffer, std::size_t size, bool as_text)
{
    return SA_GetPhysicalDriveWWID(cda, sep_number, buffer, size, as_text);
}

char* SA_GetSEPLocation(PCDA cda, std::uint16_t sep_number, SA_LOCATION_FORMAT format, char* buffer, std::size_t size)
{
    return SA_GetPhysicalDriveLocation(cda, sep_number, format, buffer, size);
}

char* SA_GetSEPModel(PCDA cda, std::uint16_t sep_number, char* buffer, std::size_t size)
{
    return SA_GetPhysicalDriveModel(cda, sep_number, buffer, size);
}

char* SA_GetSEPFirmwareVersion(PCDA cda, std::uint16_t sep_number, char* buffer, std::size_t size)
{
    return SA_GetPhysicalDriveFirmwareVersion(cda, sep_number, buffer, size);
}
