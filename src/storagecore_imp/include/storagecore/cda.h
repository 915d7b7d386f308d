// The start of the storage core and the life of a controller data area.
#pragma once

#include "storagecore/types.h"

struct DeviceDescriptor;

enum class SA_INITIALIZE_RESULT : std::uint8_t {
    kSuccess = 1,
    kInvalidArgument = 4,  ///< Also when the descriptor could not be copied.
    kIdentifyFailed = 18,
    kUnsupportedController = 34,
    kNoMutex = 64,
};

SC_BEGIN_INTERFACE

/// Call after InitializeSysCore.
void InitializeStorageCore();
void UnInitializeStorageCore();
void InitializeDiagCore();
void UnInitializeDiagCore();

/// The bytes that the caller allocates for one data area, aligned as malloc aligns them.
std::size_t SA_GetCDASize();

/// Sets the block up for a controller, whose descriptor it copies. kInvalidArgument leaves the block untouched; after
/// every other result, release the area with SA_UnInitializeCDA.
SA_INITIALIZE_RESULT SA_InitializeCDA(PCDA cda, const DeviceDescriptor* descriptor);

/// Forgets everything that was read and identifies the controller again. An editable configuration stays.
SA_INITIALIZE_RESULT SA_ReInitializeCDA(PCDA cda);

/// SA_ReInitializeCDA, then reads everything at once instead of on demand.
SA_INITIALIZE_RESULT SA_ReenumerateCDA(PCDA cda);

/// Releases what the area holds; the block itself is the caller's to free. Stop the event queue first.
SA_INITIALIZE_RESULT SA_UnInitializeCDA(PCDA cda);

SC_END_INTERFACE
