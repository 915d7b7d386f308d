#include "scan/conversion.h"

namespace ESXI_Vaduderez {
namespace {

template <class Drive>
bool IsOnArray(const Drive& drive, std::int32_t adapter_index, std::uint16_t array_number)
{
    return array_number != kInvalidArrayNumber && drive.m_ArrayNumber == array_number &&
           drive.m_AdapterIndex == adapter_index;
}

PI::CContainer DataDrives(const std::vector<CVizirAzidodaZeviPhysicalDrive>& drives, std::int32_t adapter_index,
                          std::uint16_t array_number)
{
    PI::CContainer container;
    for (const auto& drive : drives) {
        if (!IsOnArray(drive, adapter_index, array_number) || drive.IsSpare()) continue;
        PI::CDrive& segment = container.m_Drives.emplace_back();
        segment.m_ObjectID = drive.m_ID;
        segment.m_UsedSize = drive.m_UsedSizeMB * kBlocksPerMegabyte;
    }
    return container;
}

}  // namespace

PI::CLogicalDrive CVaduLogicalDriveToCLogicalDrive(const CVizirAzidodaZeviLogicalDrive& drive,
                                                   const std::vector<CVizirAzidodaZeviPhysicalDrive>& physical_drives)
{
    PI::CLogicalDrive record;
    record.m_Containers.push_back(DataDrives(physical_drives, drive.m_AdapterIndex, drive.m_ArrayNumber));
    record.m_SpanCount = 1;
    record.m_SpanSize = record.m_Containers.front().m_Drives.size();
    return record;
}

PI::CArray CVaduArrayToCArray(const CVizirAzidodaZeviArray& array,
                              const std::vector<CVizirAzidodaZeviLogicalDrive>& logical_drives,
                              const std::vector<CVizirAzidodaZeviPhysicalDrive>& physical_drives)
{
    PI::CArray record;
    record.m_Containers.push_back(DataDrives(physical_drives, array.m_AdapterIndex, array.Number()));
    for (const auto& drive : logical_drives) {
        if (IsOnArray(drive, array.m_AdapterIndex, array.Number())) record.m_LogicalDrives.push_back(drive.m_ID);
    }
    return record;
}

}  // namespace ESXI_Vaduderez
