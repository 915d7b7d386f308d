#include "storagecore/update_buffers.h"

#include "storagecore/features.h"
#include "storc_cda_main/internal.h"
#include "syscore/debug.h"

using syscore::Owned;
using wire::Bmic;
using wire::CACHE_CONFIG_STATUS;
using wire::CONTROLLER_PARAMETERS;
using wire::LOGICAL_DRIVE_CONFIG;
using wire::LU_CACHE_CREATE;

namespace {

template <class Record>
Owned<Record> NewBuffer(const char* record_name, const char* wording = "return_buffer != NULL",
                        const char* function = __builtin_FUNCTION(), int line = __builtin_LINE())
{
    Owned<Record> buffer = syscore::Allocate<Record>();
    if (!buffer) {
        SC_LOG_ERROR("%s:%d: Assertion '%s' failed: Failed to allocate %s buffer\n", function, line, wording,
                     record_name);
    }
    return buffer;
}

/// Hands the buffer out once it is read.
template <class Record>
Record* ReadInto(PCDA cda, const BmicCommand& command, Owned<Record> buffer, const char* failed = nullptr)
{
    if (!buffer) return nullptr;
    if (BmicRead(cda, command, buffer->view())) return buffer.release();
    if (failed) SC_LOG_ERROR("%s", failed);
    return nullptr;
}

/// A record that states its length goes out at that length, as far as the buffer reaches.
template <class Record>
wire::View BytesToSend(const Record& record)
{
    if constexpr (requires { Record::dwTotalStructureLength; }) {
        return record.view().sub(0, record.get(Record::dwTotalStructureLength));
    } else {
        return record.view();
    }
}

/// Frees the buffer. A write that succeeds makes the `stale` items be read again.
template <class Record, class... Items>
bool Write(PCDA cda, const BmicCommand& command, Record* buffer, Items... stale)
{
    const Owned<Record> record(buffer);
    const bool written = record && BmicWrite(cda, command, BytesToSend(*record));
    if constexpr (sizeof...(stale) > 0) {
        if (written) Invalidate(cda, stale...);
    }
    return written;
}

template <class Record>
bool WriteToLogicalDrive(PCDA cda, Bmic command, std::uint16_t ld_number, Record* buffer)
{
    return CheckLogicalDriveNumber(ld_number) && Write(cda, {.command = command, .drive = ld_number}, buffer);
}

bool WriteLuCache(PCDA cda, std::uint16_t sub_command, std::uint16_t ld_number, LU_CACHE_CREATE* buffer)
{
    if (!CheckLogicalDriveNumber(ld_number)) return false;
    Owned<LU_CACHE_CREATE> record(buffer);
    return SupportsLuCache(cda) &&
           Write(cda, {Bmic::kSetCache, wire::LuCacheIndex(sub_command, ld_number), wire::kLuCacheDrive},
                 record.release());
}

}  // namespace

CONTROLLER_PARAMETERS* SA_GetControllerParametersBufferForUpdate(PCDA cda)
{
    return ReadInto(cda, {Bmic::kSenseControllerParameters}, NewBuffer<CONTROLLER_PARAMETERS>("CONTROLLER_PARAMETERS"),
                    "Sense ctrl params failed\n");
}

bool SA_UpdateControllerParameters(PCDA cda, CONTROLLER_PARAMETERS* buffer)
{
    return Write(cda, {Bmic::kSetControllerParameters}, buffer, CachedItem::kIdentifyController,
                 CachedItem::kControllerParameters);
}

CACHE_CONFIG_STATUS* SA_GetCacheConfigStatusBufferForUpdate(PCDA cda)
{
    CACHE_CONFIG_STATUS* buffer =
        ReadInto(cda, {Bmic::kSenseCache}, NewBuffer<CACHE_CONFIG_STATUS>("CACHE_CONFIG_STATUS"),
                 "Sense cache config status failed\n");
    if (buffer && buffer->get(CACHE_CONFIG_STATUS::dwTotalStructureLength) > buffer->size()) {
        SC_LOG_INFO("Sense cache config status overflow\n");
    }
    return buffer;
}

bool SA_UpdateCacheConfigStatus(PCDA cda, CACHE_CONFIG_STATUS* buffer)
{
    return Write(cda, {Bmic::kSetCache}, buffer, CachedItem::kIdentifyController, CachedItem::kControllerParameters,
                 CachedItem::kCacheConfigStatus, CachedItem::kReadCachePercent);
}

wire::PBSI_CONFIGURATION* SA_RequestI2ConfigurationForUpdate(PCDA cda)
{
    return ReadInto(cda, {Bmic::kOutOfBand, wire::out_of_band::kSenseI2cConfiguration},
                    NewBuffer<wire::PBSI_CONFIGURATION>("PBSI_CONFIGURATION", "i2c_info != ((void *)0)"));
}

bool SA_SetI2Configuration(PCDA cda, wire::PBSI_CONFIGURATION* buffer)
{
    const Owned<wire::PBSI_CONFIGURATION> record(buffer);
    return record &&
           BmicSend(cda, {Bmic::kOutOfBand, record->SetIndex(), record->get(wire::PBSI_CONFIGURATION::settings)});
}

wire::OOB_MESSAGE_INTERFACE* SA_RequestOOBMessageInterfaceForUpdate(PCDA cda)
{
    return ReadInto(
        cda, {Bmic::kOutOfBand, wire::out_of_band::kSenseMessageInterface},
        NewBuffer<wire::OOB_MESSAGE_INTERFACE>("OOB_MESSAGE_INTERFACE", "oob_message_interface != ((void *)0)"));
}

bool SA_SetOOBMessageInterface(PCDA cda, wire::OOB_MESSAGE_INTERFACE* buffer)
{
    return Write(cda, {Bmic::kOutOfBand, wire::out_of_band::kSetMessageInterface}, buffer,
                 CachedItem::kOobMessageInterface);
}

LOGICAL_DRIVE_CONFIG* SA_GetLogicalDriveConfigurationBufferForUpdate(PCDA cda, std::uint16_t ld_number)
{
    if (!CheckLogicalDriveNumber(ld_number)) return nullptr;
    return ReadInto(cda, {.command = Bmic::kSenseConfiguration, .drive = ld_number},
                    NewBuffer<LOGICAL_DRIVE_CONFIG>("LOGICAL_DRIVE_CONFIG"), "Sense ld config failed\n");
}

bool SA_SetConfiguration(PCDA cda, std::uint16_t ld_number, LOGICAL_DRIVE_CONFIG* buffer)
{
    return WriteToLogicalDrive(cda, Bmic::kSetConfiguration, ld_number, buffer);
}

bool SA_ChangeConfiguration(PCDA cda, std::uint16_t ld_number, LOGICAL_DRIVE_CONFIG* buffer)
{
    return WriteToLogicalDrive(cda, Bmic::kChangeConfiguration, ld_number, buffer);
}

bool SA_JoinSplitMirror(PCDA cda, std::uint16_t ld_number, LOGICAL_DRIVE_CONFIG* buffer)
{
    return WriteToLogicalDrive(cda, Bmic::kJoinSplitMirror, ld_number, buffer);
}

LU_CACHE_CREATE* SA_RequestLUCacheConfigurationForUpdate(PCDA cda, std::uint16_t ld_number)
{
    if (!CheckLogicalDriveNumber(ld_number)) return nullptr;
    Owned<LU_CACHE_CREATE> buffer = NewBuffer<LU_CACHE_CREATE>("LU_CACHE_CREATE", "ld_buffer != ((void *)0)");
    const bool read = buffer && _SA_RequestLUCacheInfoBuffer(cda, ld_number, wire::lu_cache::kSense, buffer->view());
    return read ? buffer.release() : nullptr;
}

bool SA_CreateLUCache(PCDA cda, std::uint16_t ld_number, LU_CACHE_CREATE* buffer)
{
    return WriteLuCache(cda, wire::lu_cache::kCreate, ld_number, buffer);
}

bool SA_ForceDestoryLUCache(PCDA cda, std::uint16_t ld_number, LU_CACHE_CREATE* buffer)
{
    return WriteLuCache(cda, wire::lu_cache::kForceDestroy, ld_number, buffer);
}

bool SA_ModifyLUCache(PCDA cda, std::uint16_t ld_number, LU_CACHE_CREATE* buffer)
{
    return WriteLuCache(cda, wire::lu_cache::kModify, ld_number, buffer);
}

wire::SET_SURVIVAL_MODE* SA_GetControllerSurvivalPowerModeBufferForUpdate(PCDA /*cda*/)
{
    return NewBuffer<wire::SET_SURVIVAL_MODE>("SET_SURVIVAL_MODE").release();
}

bool SA_UpdateControllerSurvivalPowerMode(PCDA cda, wire::SET_SURVIVAL_MODE* buffer)
{
    return Write(cda, {Bmic::kPowerMode, wire::power::kSetSurvivalMode}, buffer, CachedItem::kPowerMode);
}

wire::SURFACE_DELAY* SA_GetSurfaceStatusBufferForUpdate(PCDA /*cda*/)
{
    return NewBuffer<wire::SURFACE_DELAY>("SURFACE_DELAY").release();
}

bool SA_UpdateSurfaceStatus(PCDA cda, wire::SURFACE_DELAY* buffer)
{
    return Write(cda, {Bmic::kSetSurfaceDelay}, buffer, CachedItem::kSurfaceStatus);
}

wire::MNP_DELAY* SA_GetMNPDelayBufferForUpdate(PCDA /*cda*/)
{
    return NewBuffer<wire::MNP_DELAY>("MNP_DELAY").release();
}

bool SA_UpdateMNPDelay(PCDA cda, wire::MNP_DELAY* buffer)
{
    return Write(cda, {Bmic::kSetMnpDelay}, buffer, CachedItem::kMnpStatus);
}

wire::LABEL_LOGICAL_DRIVE* SA_GetLabelLogicalDriveBufferForUpdate(PCDA /*cda*/)
{
    return NewBuffer<wire::LABEL_LOGICAL_DRIVE>("LABEL_LOGICAL_DRIVE").release();
}

bool SA_LabelLogicalDrive(PCDA cda, std::uint16_t ld_number, wire::LABEL_LOGICAL_DRIVE* buffer)
{
    return WriteToLogicalDrive(cda, Bmic::kLabelLogicalDrive, ld_number, buffer);
}

bool SA_SetConnectorDiscoveryConfigurationBuffer(PCDA cda, const wire::CONNECTOR_DISCOVERY_CONFIGURATION* buffer)
{
    const CdaLock lock(cda);
    const bool writable =
        (SA_GetControllerConnectorDiscoveryConfigurationSupport(cda) & discovery_support::kWrite) != 0;
    const bool written = buffer && writable &&
                         BmicWrite(cda, {Bmic::kConnectorDiscovery, wire::connector_discovery::kSet}, buffer->view());
    if (written) Invalidate(cda, CachedItem::kPendingDiscovery);
    return written;
}
