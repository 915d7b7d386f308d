/*
 * Serves expanders through the functions for physical drives. The enumeration picks out devices of
 * the expander type, and the number it yields goes into the getters, which pass it on unchanged
 * along with the caller's buffer. The getters do not themselves check that the number belongs to
 * an expander.
 */
#include "storagecore/physical_drive.h"
#include "storagecore/port.h"
#include "storc_prop_controller/inventory.h"

std::uint16_t SA_EnumerateControllerExpanders(PCDA cda, std::uint16_t previous)
{
    return NextOtherDevice(cda, SA_PHYSICAL_DEVICE_TYPE::kExpander, previous);
}

char* SA_GetExpanderWWID(PCDA cda, std::uint16_t pd_number, char* buffer, std::size_t size, bool as_text)
{
    return SA_GetPhysicalDriveWWID(cda, pd_number, buffer, size, as_text);
}

char* SA_GetExpanderLocation(PCDA cda, std::uint16_t pd_number, SA_LOCATION_FORMAT format, char* buffer,
                             std::size_t size)
{
    return SA_GetPhysicalDriveLocation(cda, pd_number, format, buffer, size);
}

char* SA_GetExpanderModel(PCDA cda, std::uint16_t pd_number, char* buffer, std::size_t size)
{
    return SA_GetPhysicalDriveModel(cda, pd_number, buffer, size);
}

char* SA_GetExpanderFirmwareVersion(PCDA cda, std::uint16_t pd_number, char* buffer, std::size_t size)
{
    return SA_GetPhysicalDriveFirmwareVersion(cda, pd_number, buffer, size);
}
