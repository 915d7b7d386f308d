#include "storagecore/physical_drive.h"

#include "database/records.h"
#include "export/records/fields.h"
#include "export/records/texts.h"
#include "trace.h"

namespace ESXI_Vaduderez {

using namespace records;

namespace {

using Drive = CVizirAzidodaZeviPhysicalDrive;
using Record = RaidDataModels::PD;

void SetIdentity(Record& record, const Drive& drive)
{
    Set(record.DeviceNumber, drive.m_Number);
    Set(record.UniqueID, drive.m_UniqueVolumeID);
    Set(record.Name, drive.m_Name);
    Set(record.Vendor, drive.m_Model.m_Vendor);
    Set(record.Product, drive.m_Model.m_Product);
    SetIfPresent(record.SerialNumber, drive.m_SerialNumber);
    SetIfPresent(record.FirmwareVersion, drive.m_FirmwareVersion);
    SetIfPresent(record.SASAddress, drive.m_WWID);
}

void SetPlace(Record& record, const Drive& drive)
{
    Set(record.PortNumber, drive.m_ConnectorIndex);
    SetIfValid(record.EnclosureNumber, drive.m_EnclosureNumber);
    Set(record.Slot, drive.m_Bay);
    SetIfPresent(record.Location, drive.m_LocationText);
}

void SetKind(Record& record, const Drive& drive)
{
    Set(record.Type, drive.m_InterfaceType);
    Set(record.MediaType, drive.m_MediaType);
    Set(record.PhysicalSize, drive.m_SizeMB);
    if (const auto speed_class = drive.SpeedClass()) record.RPM = static_cast<std::int32_t>(*speed_class);
    Set(record.SED, YesOrNo(drive.m_SED));
    SetIfPresent(record.TransferSpeed, drive.m_TransferSpeed);
    SetIfPresent(record.NegotiatedTransferSpeed, drive.m_NegotiatedSpeed);
}

void SetUse(Record& record, const Drive& drive)
{
    Set(record.Usage, drive.m_UsageValue);
    Set(record.Configurability, drive.m_Configurability);
    Set(record.ConfigurableSize, drive.m_ConfigurableSizeMB);
    Set(record.Secured, YesOrNo(drive.m_Secured));
    Set(record.ArrayName, drive.m_ArrayName);
    SetIfValid(record.ArrayNumber, drive.m_ArrayNumber);
}

void SetCondition(Record& record, const Drive& drive)
{
    Set(record.Status, drive.m_Status);
    Append(record.AdditionalStatus, drive.m_AdditionalStatus);
    Set(record.Health, drive.m_HealthValue);
    SetIfPresent(record.Activity, drive.m_Activity);
    Set(record.Temperature, drive.m_Temperature);
}

void SetWear(Record& record, const Drive& drive)
{
    if (drive.m_Utilization != kUnknownUtilization) Set(record.RatedEndurancePercent, drive.m_Utilization);
    SetIfPresent(record.PowerOnHours, drive.m_PowerOnHours);
    SetIfPresent(record.RemainingDays, drive.m_RemainingDays);
    SetIfPresent(record.RemainingHours, drive.m_RemainingHours);
    SetIfPresent(record.EstimatedLifetime, drive.m_EstimatedEndOfLife);
}

}  // namespace

PI::_ERROR_CODE DatabaseRecords::SetDatabaseObjectProperties(Record& record, Drive& drive)
{
    const TracedCall call("ENTER SetDatabaseObjectProperties (PhysicalDisk) ()",
                          "LEAVE SetDatabaseObjectProperties (PhysicalDisk) () -> %d");
    Reset(record, drive);
    SetIdentity(record, drive);
    SetPlace(record, drive);
    SetKind(record, drive);
    SetUse(record, drive);
    SetCondition(record, drive);
    SetWear(record, drive);
    record.Operations = OperationsText(m_Source, drive, Tasks::kOmitted);
    return PI::ERR_SUCCESS;
}

}  // namespace ESXI_Vaduderez
