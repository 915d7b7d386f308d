#include "database/records.h"
#include "export/records/fields.h"
#include "export/records/texts.h"
#include "trace.h"

namespace ESXI_Vaduderez {

using namespace records;

namespace {

using Drive = CVizirAzidodaZeviLogicalDrive;
using Record = RaidDataModels::LD;

void SetIdentity(Record& record, const Drive& drive)
{
    Set(record.LogicalDriveNumber, drive.m_Number);
    Set(record.UniqueID, drive.m_Location);
    Set(record.Name, drive.m_Name);
    Set(record.ArrayName, drive.m_ArrayName);
    SetIfValid(record.ArrayNumber, drive.m_ArrayNumber);
}

void SetLayout(Record& record, const Drive& drive)
{
    Set(record.LogicalSize, drive.m_SizeMB);
    Set(record.PhysicalSize, drive.m_SizeMB);
    Set(record.RAIDLevel, drive.m_RAIDLevel);
    Set(record.StripeSize, drive.m_StripSize);
    Set(record.Accelerator, drive.m_AcceleratorValue);
    Set(record.Secured, YesOrNo(drive.m_Secured));
    SetIfPresent(record.ReportedBlockSize, drive.m_BlockSizeValue);
    SetIfPresent(record.ParityInitializationType, drive.m_ParityInitTypeValue);
}

void SetCondition(Record& record, const Drive& drive)
{
    Set(record.Status, drive.m_Status);
    Append(record.AdditionalStatus, drive.m_AdditionalStatus);
    SetIfPresent(record.Health, drive.m_HealthValue);
    Set(record.Activity, drive.m_Activity);
    if (const auto progress = drive.Progress()) Set(record.Progress, *progress);
    for (const std::int32_t state : drive.m_SurfaceScanStatus) Append(record.SurfaceScanStatus, state);
}

}  // namespace

PI::_ERROR_CODE DatabaseRecords::SetDatabaseObjectProperties(Record& record, Drive& drive)
{
    TraceCall("ENTER SetDatabaseObjectProperties (LogicalDrive) ()");
    Reset(record, drive);
    SetIdentity(record, drive);
    SetLayout(record, drive);
    SetCondition(record, drive);
    record.Operations = OperationsText(m_Source, drive, Tasks::kListed);
    return PI::ERR_SUCCESS;
}

}  // namespace ESXI_Vaduderez
