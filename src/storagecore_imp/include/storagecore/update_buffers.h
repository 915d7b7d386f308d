// Changing the controller a whole buffer at a time: get the buffer, edit it, hand it to the matching write.
//
// A get gives a fresh buffer from _SA_malloc, or null. A write frees the buffer whether or not it succeeds, refuses a
// null one, and on success drops what the data area had cached of it. Only a write that is refused for its
// logical-drive number leaves the buffer with the caller.
#pragma once

#include "storagecore/types.h"

namespace wire {
struct CACHE_CONFIG_STATUS;
struct CONNECTOR_DISCOVERY_CONFIGURATION;
struct CONTROLLER_PARAMETERS;
struct LABEL_LOGICAL_DRIVE;
struct LOGICAL_DRIVE_CONFIG;
struct LU_CACHE_CREATE;
struct MIRROR_DRIVE_PAIR_INFO;
struct MNP_DELAY;
struct OOB_MESSAGE_INTERFACE;
struct PBSI_CONFIGURATION;
struct SENSE_SENSORS_INFO_FIXED;
struct SET_SURVIVAL_MODE;
struct SURFACE_DELAY;
enum class ClearKind : std::uint32_t;
}  // namespace wire

SC_BEGIN_INTERFACE

wire::CONTROLLER_PARAMETERS* SA_GetControllerParametersBufferForUpdate(PCDA cda);
bool SA_UpdateControllerParameters(PCDA cda, wire::CONTROLLER_PARAMETERS* buffer);

wire::CACHE_CONFIG_STATUS* SA_GetCacheConfigStatusBufferForUpdate(PCDA cda);
bool SA_UpdateCacheConfigStatus(PCDA cda, wire::CACHE_CONFIG_STATUS* buffer);

wire::PBSI_CONFIGURATION* SA_RequestI2ConfigurationForUpdate(PCDA cda);
bool SA_SetI2Configuration(PCDA cda, wire::PBSI_CONFIGURATION* buffer);

wire::OOB_MESSAGE_INTERFACE* SA_RequestOOBMessageInterfaceForUpdate(PCDA cda);
bool SA_SetOOBMessageInterface(PCDA cda, wire::OOB_MESSAGE_INTERFACE* buffer);

/// The three writes drop nothing from the data area: re-initialize it when the last one is done.
wire::LOGICAL_DRIVE_CONFIG* SA_GetLogicalDriveConfigurationBufferForUpdate(PCDA cda, std::uint16_t ld_number);
bool SA_SetConfiguration(PCDA cda, std::uint16_t ld_number, wire::LOGICAL_DRIVE_CONFIG* buffer);
bool SA_ChangeConfiguration(PCDA cda, std::uint16_t ld_number, wire::LOGICAL_DRIVE_CONFIG* buffer);
bool SA_JoinSplitMirror(PCDA cda, std::uint16_t ld_number, wire::LOGICAL_DRIVE_CONFIG* buffer);

/// All four fail on a controller without the LU cache.
wire::LU_CACHE_CREATE* SA_RequestLUCacheConfigurationForUpdate(PCDA cda, std::uint16_t ld_number);
bool SA_CreateLUCache(PCDA cda, std::uint16_t ld_number, wire::LU_CACHE_CREATE* buffer);
bool SA_ForceDestoryLUCache(PCDA cda, std::uint16_t ld_number, wire::LU_CACHE_CREATE* buffer);
bool SA_ModifyLUCache(PCDA cda, std::uint16_t ld_number, wire::LU_CACHE_CREATE* buffer);

// The next four buffers start zeroed: they are not read from the controller.

wire::SET_SURVIVAL_MODE* SA_GetControllerSurvivalPowerModeBufferForUpdate(PCDA cda);
bool SA_UpdateControllerSurvivalPowerMode(PCDA cda, wire::SET_SURVIVAL_MODE* buffer);

wire::SURFACE_DELAY* SA_GetSurfaceStatusBufferForUpdate(PCDA cda);
bool SA_UpdateSurfaceStatus(PCDA cda, wire::SURFACE_DELAY* buffer);

wire::MNP_DELAY* SA_GetMNPDelayBufferForUpdate(PCDA cda);
bool SA_UpdateMNPDelay(PCDA cda, wire::MNP_DELAY* buffer);

wire::LABEL_LOGICAL_DRIVE* SA_GetLabelLogicalDriveBufferForUpdate(PCDA cda);
bool SA_LabelLogicalDrive(PCDA cda, std::uint16_t ld_number, wire::LABEL_LOGICAL_DRIVE* buffer);

/// The buffer stays the caller's.
bool SA_SetConnectorDiscoveryConfigurationBuffer(PCDA cda, const wire::CONNECTOR_DISCOVERY_CONFIGURATION* buffer);

/// True once the controller has accepted the clear. Then puts the cache's settings back within what it can protect,
/// and with `register_disks` has the driver look for new disks; neither changes the result.
bool SA_ClearConfiguration(PCDA cda, wire::ClearKind kind, std::uint32_t target, bool register_disks);

// Each of these gives a new buffer that holds all that it states to hold, or null. Free it with _SA_free.
wire::SENSE_SENSORS_INFO_FIXED* SA_GetSenseSensorInfoBuffer(PCDA cda);
wire::SENSE_SENSORS_INFO_FIXED* SA_GetSenseTemperatureSensorInfoBuffer(PCDA cda);
wire::MIRROR_DRIVE_PAIR_INFO* SA_GetMirrorPairInfo(PCDA cda, std::uint16_t ld_number);

SC_END_INTERFACE
