// The cached replies about the controller itself.
#include "storagecore/features.h"
#include "storc_cda_main/internal.h"
#include "storc_cda_main/long_replies.h"
#include "syscore/debug.h"

using wire::Bmic;

namespace {

/// How one slot is filled.
struct CachedRead {
    CachedItem item;
    BmicCommand command;
    bool supported = true;
    const char* failed = nullptr;    ///< Logged when the read fails.
    const char* too_long = nullptr;  ///< Logged when the controller had more to tell; may show that length.
};

bool Fill(PCDA cda, wire::MutableView slot, const CachedRead& read)
{
    if (!read.supported) return false;
    const bool filled = BmicRead(cda, read.command, slot);
    if (!filled && read.failed) SC_LOG_ERROR("%s", read.failed);
    return filled;
}

template <class Record>
bool Request(PCDA cda, Record CDA::*slot, const CachedRead& read)
{
    return Ensure(cda, read.item, [&] {
        Record& reply = cda->*slot;
        if (!Fill(cda, reply.view(), read)) return false;
        if constexpr (requires { Record::dwTotalStructureLength; }) {
            const std::uint32_t length = reply.get(Record::dwTotalStructureLength);
            if (read.too_long && length > Record::kSize) SC_LOG_INFO(read.too_long, length);
        }
        return true;
    });
}

bool RequestInto(PCDA cda, wire::MutableView slot, const CachedRead& read)
{
    return !slot.empty() && Ensure(cda, read.item, [&] { return Fill(cda, slot, read); });
}

CachedRead EncryptionRead(PCDA cda, CachedItem item, std::uint32_t sub_command)
{
    return {item, {Bmic::kEncryption, sub_command}, SA_ControllerSupportsEncryption(cda)};
}

CachedRead ManagedSedRead(PCDA cda, CachedItem item, std::uint32_t sub_command)
{
    return {item, {Bmic::kManagedSed, sub_command}, SA_ControllerSupportsSEDEncryption(cda) != 0};
}

bool SupportsDiscovery(PCDA cda, std::uint8_t kind)
{
    return (SA_GetControllerConnectorDiscoveryConfigurationSupport(cda) & kind) != 0;
}

}  // namespace

bool SA_RequestIdentifyControllerBuffer(PCDA cda)
{
    return Request(cda, &CDA::identify_controller_buffer,
                   {.item = CachedItem::kIdentifyController,
                    .command = {Bmic::kIdentifyController},
                    .failed = "Failed id ctrl\n",
                    .too_long = "Identify ctrl total struct len was %u\n"});
}

bool SA_RequestSenseControllerParametersBuffer(PCDA cda)
{
    return Request(cda, &CDA::sense_controller_parameters_buffer,
                   {.item = CachedItem::kControllerParameters,
                    .command = {Bmic::kSenseControllerParameters},
                    .too_long = "Warning! CDA Sense Controller Parameters Buffer not large enough for controller\n"});
}

bool SA_RequestSenseSubsystemParametersBuffer(PCDA cda)
{
    return Request(cda, &CDA::sense_subsystem_parameters_buffer,
                   {.item = CachedItem::kSubsystemParameters, .command = {Bmic::kSenseSubsystemParameters}});
}

bool SA_RequestSenseCacheConfigStatusBuffer(PCDA cda)
{
    return Request(cda, &CDA::cache_config_status_buffer,
                   {.item = CachedItem::kCacheConfigStatus,
                    .command = {Bmic::kSenseCache},
                    .too_long = "Failed to retrieve entire cache config status buffer\n"});
}

bool SA_RequestLUCacheRAMInfoBuffer(PCDA cda)
{
    return Ensure(cda, CachedItem::kLuCacheRamInfo, [cda] {
        return _SA_RequestLUCacheInfoBuffer(cda, 0, wire::lu_cache::kRamInformation, cda->lu_cache_ram_info.view());
    });
}

bool SA_RequestGetPowerModeBuffer(PCDA cda)
{
    return Request(cda, &CDA::power_mode_buffer,
                   {.item = CachedItem::kPowerMode,
                    .command = {Bmic::kPowerMode, wire::power::kSenseMode},
                    .supported = SA_ControllerSupportsPowerModes(cda) != 0});
}

bool SA_RequestGetDefaultPowerModeBuffer(PCDA cda)
{
    return Request(cda, &CDA::default_power_mode,
                   {.item = CachedItem::kDefaultPowerMode,
                    .command = {Bmic::kPowerMode, wire::power::kSenseDefaultMode},
                    .supported = SA_ControllerSupportsDefaultPowerMode(cda)});
}

bool SA_RequestSurfaceStatusBuffer(PCDA cda)
{
    return Request(cda, &CDA::surface_status_buffer,
                   {.item = CachedItem::kSurfaceStatus, .command = {Bmic::kSenseSurfaceStatus}});
}

bool SA_RequestEraseStatusBuffer(PCDA cda)
{
    return Ensure(cda, CachedItem::kEraseStatus, [cda] {
        if (!SA_ControllerSupportsPhysicalDriveErase(cda)) return false;
        const Reply status = ReadEraseStatus(cda, kInvalidPDNumber);
        cda->erase_status_entries = EraseEntries(status).as<wire::ERASE_ENTRIES>();
        return !status.empty();
    });
}

bool SA_RequestSenseMNPStatusBuffer(PCDA cda)
{
    return Request(cda, &CDA::mnp_status_buffer, {.item = CachedItem::kMnpStatus, .command = {Bmic::kSenseMnpStatus}});
}

bool SA_RequestSenseExpansionAbilityBuffer(PCDA cda)
{
    return Request(cda, &CDA::expansion_ability_buffer,
                   {.item = CachedItem::kExpansionAbility,
                    .command = {Bmic::kSenseExpansionAbility},
                    .supported = SA_ControllerSupportsSenseExpansionAbility(cda),
                    .too_long = "Warning! CDA Sense Expansion Ability Buffer not large enough for controller\n"});
}

bool SA_RequestManufacturingData(PCDA cda)
{
    const std::uint16_t oem = wire::OemDrive(_SA_GetControllerOEMID(cda));
    return Request(cda, &CDA::manufacturing_data_buffer,
                   {.item = CachedItem::kManufacturingData,
                    .command = {Bmic::kSenseManufacturingData, wire::kManufacturingDataIndex, oem},
                    .failed = "Failed get manufacturing data\n"});
}

bool SA_RequestOnlineFirmwareActivationStatus(PCDA cda)
{
    return Request(cda, &CDA::ofa_status_buffer,
                   {.item = CachedItem::kOfaStatus,
                    .command = {Bmic::kOnlineFirmwareActivation, wire::kOfaStatusIndex},
                    .supported = SA_ControllerSupportsOnlineFirmwareActivation(cda) != 0,
                    .failed = "Failed to get ofa status\n"});
}

bool SA_RequestOOBMessageInterfaceBuffer(PCDA cda)
{
    return Request(cda, &CDA::oob_message_interface,
                   {.item = CachedItem::kOobMessageInterface,
                    .command = {Bmic::kOutOfBand, wire::out_of_band::kSenseMessageInterface}});
}

bool SA_RequestConnectorActiveDiscoveryConfigurationBuffer(PCDA cda)
{
    return Request(cda, &CDA::active_discovery_configuration,
                   {.item = CachedItem::kActiveDiscovery,
                    .command = {Bmic::kConnectorDiscovery, wire::connector_discovery::kSenseActive},
                    .supported = SupportsDiscovery(cda, discovery_support::kReadActive),
                    .failed = "Failed to get connector active discovery configuration buffer\n"});
}

bool SA_RequestConnectorPendingDiscoveryConfigurationBuffer(PCDA cda)
{
    return Request(cda, &CDA::pending_discovery_configuration,
                   {.item = CachedItem::kPendingDiscovery,
                    .command = {Bmic::kConnectorDiscovery, wire::connector_discovery::kSensePending},
                    .supported = SupportsDiscovery(cda, discovery_support::kReadPending),
                    .failed = "Failed to get pending discovery configuration buffer\n"});
}

bool SA_RequestConnectorDefaultDiscoveryConfigurationBuffer(PCDA cda)
{
    return Request(cda, &CDA::default_discovery_configuration,
                   {.item = CachedItem::kDefaultDiscovery,
                    .command = {Bmic::kConnectorDiscovery, wire::connector_discovery::kSenseDefault},
                    .supported = SupportsDiscovery(cda, discovery_support::kReadDefault),
                    .failed = "Failed to get connector default discovery configuration buffer\n"});
}

bool SA_RequestEncryptionBuffer(PCDA cda, std::uint32_t sub_command, void* slot, std::uint32_t size,
                                std::uint32_t valid_bit)
{
    return RequestInto(cda, {slot, size}, EncryptionRead(cda, CachedItem{valid_bit}, sub_command));
}

bool SA_RequestEncryptionPasswordRecoveryQuestion(PCDA cda)
{
    return Request(cda, &CDA::encryption_recovery_question,
                   EncryptionRead(cda, CachedItem::kRecoveryQuestion, wire::encryption_read::kRecoveryQuestion));
}

bool SA_RequestEncryptionBootPasswordStatus(PCDA cda)
{
    return Request(cda, &CDA::encryption_boot_password_status,
                   EncryptionRead(cda, CachedItem::kBootPasswordStatus, wire::encryption_read::kBootPasswordStatus));
}

bool SA_RequestEncryptionKeyManagerStatus(PCDA cda)
{
    return Request(cda, &CDA::encryption_key_manager_status,
                   EncryptionRead(cda, CachedItem::kKeyManagerStatus, wire::encryption_read::kKeyManagerStatus));
}

bool SA_RequestEncryptionRoleAttributes(PCDA cda)
{
    return Request(cda, &CDA::encryption_role_attributes,
                   EncryptionRead(cda, CachedItem::kRoleAttributes, wire::encryption_read::kRoleAttributes));
}

bool SA_RequestEncryptionServerName(PCDA cda)
{
    return Request(cda, &CDA::encryption_server_name,
                   EncryptionRead(cda, CachedItem::kServerName, wire::encryption_read::kServerName));
}

bool SA_RequestEncryptionIKekStatus(PCDA cda)
{
    return Request(cda, &CDA::encryption_ikek_status,
                   EncryptionRead(cda, CachedItem::kIkekStatus, wire::encryption_read::kIkekStatus));
}

bool SA_RequestEncryptionKekCacheAttributes(PCDA cda)
{
    return Request(cda, &CDA::encryption_kek_cache_attributes,
                   EncryptionRead(cda, CachedItem::kKekCacheAttributes, wire::encryption_read::kKekCacheAttributes));
}

bool SA_RequestEncryptionBootStatus(PCDA cda)
{
    return Request(cda, &CDA::encryption_boot_status,
                   EncryptionRead(cda, CachedItem::kEncryptionBootStatus, wire::encryption_read::kBootStatus));
}

bool SA_RequestEncryptionFeatures(PCDA cda)
{
    return SA_ControllerSupportsEncryptionFeatureBreakout(cda) &&
           Request(cda, &CDA::encryption_features,
                   EncryptionRead(cda, CachedItem::kEncryptionFeatures, wire::encryption_read::kFeatures));
}

bool SA_RequestManagedSEDBuffer(PCDA cda, std::uint32_t sub_command, void* slot, std::uint32_t size,
                                std::uint32_t valid_bit)
{
    return RequestInto(cda, {slot, size}, ManagedSedRead(cda, CachedItem{valid_bit}, sub_command));
}

bool SA_RequestManagedSEDStatus(PCDA cda)
{
    return Request(cda, &CDA::managed_sed_status,
                   ManagedSedRead(cda, CachedItem::kManagedSedStatus, wire::managed_sed_read::kStatus));
}

bool SA_RequestManagedSEDMasterKeyIdentifier(PCDA cda)
{
    return Request(
        cda, &CDA::managed_sed_master_key_identifier,
        ManagedSedRead(cda, CachedItem::kManagedSedMasterKeyIdentifier, wire::managed_sed_read::kMasterKeyIdentifier));
}

bool SA_RequestManagedSEDAdapterPasswordStatus(PCDA cda, void* buffer, std::uint32_t size)
{
    return buffer && SA_ControllerSupportsSEDEncryption(cda) != 0 &&
           BmicRead(cda, {Bmic::kManagedSed, wire::managed_sed_read::kAdapterPasswordStatus}, {buffer, size});
}

bool SA_RequestCBEKMSStatus(PCDA cda, std::uint32_t* status)
{
    using namespace wire::managed_sed_read;
    if (!status || !SA_ControllerSupportsEncryption(cda) || !SA_ControllerSupportsUEFIKMS(cda)) return false;
    wire::KEY_SERVER_STATUS reply;
    const bool read = BmicRead(cda, {Bmic::kManagedSed, kKeyServerStatus, kKeyServerStatusDrive, kKeyServerStatusExtra},
                               reply.view());
    *status = reply.get(wire::KEY_SERVER_STATUS::status);
    return read;
}
