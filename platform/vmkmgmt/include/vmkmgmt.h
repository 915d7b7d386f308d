#pragma once

#include <cstdint>

/// The part of the ESXi user-world management library that the system core uses.
#pragma GCC visibility push(default)
extern "C" {

/// An open management API. Never null after a successful vmk_MgmtUserInit.
using vmk_MgmtUserHandle = struct vmk_MgmtUserHandleInt*;

/// Opens the API that the 80-byte `signature` names. Gives 0 on success.
int vmk_MgmtUserInit(const void* signature, std::uint64_t cookie, vmk_MgmtUserHandle* handle);

/// Runs one driver callback to its end. `parameter_count` pointers follow, which the driver reads and writes in place.
/// Gives 0 on success.
int vmk_MgmtUserCallbackInvokeInt(vmk_MgmtUserHandle handle, std::uint64_t instance, std::uint64_t callback_id,
                                  std::uint32_t parameter_count, ...);

/// Closes a handle.
int vmk_MgmtUserDestroy(vmk_MgmtUserHandle handle);
}
#pragma GCC visibility pop
