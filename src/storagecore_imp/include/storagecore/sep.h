// Storage enclosure processors (SEPs). They share the device numbers with the drives, and each getter answers as its
// namesake in storagecore/physical_drive.h does.
#pragma once

#include "storagecore/types.h"

SC_BEGIN_INTERFACE

std::uint16_t SA_EnumerateControllerSEPs(PCDA cda, std::uint16_t previous);

char* SA_GetSEPWWID(PCDA cda, std::uint16_t sep_number, char* buffer, std::size_t size, bool as_text);
char* SA_GetSEPLocation(PCDA cda, std::uint16_t sep_number, SA_LOCATION_FORMAT format, char* buffer, std::size_t size);
char* SA_GetSEPModel(PCDA cda, std::uint16_t sep_number, char* buffer, std::size_t size);
char* SA_GetSEPFirmwareVersion(PCDA cda, std::uint16_t sep_number, char* buffer, std::size_t size);

SC_END_INTERFACE
