// What every executor does around its own command: decode the descriptor, open the node, send, trace and close.
#pragma once

#include "sysc_host.h"

namespace syscore {

/// Fills the context's protocol and address. False when the descriptor lacks one of them.
bool _SC_DecodeProtocolInfo(const DeviceDescriptor* descriptor, DEVICE_CONTEXT& context);

inline bool TakesCommands(const DEVICE_CONTEXT& context)
{
    return context.address.flags & SC_PROTOCOL_ADDRESS::kTakesCommands;
}

/// A device for the length of one command. Closes the node that it opened.
class DeviceSession {
public:
    explicit DeviceSession(const DeviceDescriptor* descriptor);
    DeviceSession(const DeviceSession&) = delete;
    DeviceSession& operator=(const DeviceSession&) = delete;
    ~DeviceSession();

    /// False for a null descriptor, and for one without a protocol, an address or a node.
    bool IsDecoded() const { return decoded_; }

    /// Opens the node of a decoded device, and stores the host layer's result in the request's field for it.
    template <typename Result>
    bool Open(Result& result)
    {
        if (!decoded_) return false;
        result = static_cast<Result>(OpenNode());
        return open_;
    }
    bool Open() { return decoded_ && OpenNode() == 0; }

    DEVICE_CONTEXT context{};

private:
    std::int32_t OpenNode();

    bool decoded_;
    bool open_ = false;
};

/// Sends the request and writes its line to the debug log.
SC_RESULT _SC_SendAndTraceSCSI(DEVICE_CONTEXT& context, SCSI_REQUEST& request);

/// Sends `scsi` on behalf of a BMIC or ATA request, which receives the transport result and the two statuses.
template <typename Request>
SC_RESULT SendFor(Request& request, DEVICE_CONTEXT& context, SCSI_REQUEST& scsi)
{
    const SC_RESULT result = _SC_SendAndTraceSCSI(context, scsi);
    request.transport_result = static_cast<decltype(request.transport_result)>(scsi.transport_result);
    if (result == SC_RESULT::kSuccess) {
        request.command_status = scsi.command_status;
        request.scsi_status = scsi.scsi_status;
    }
    return result;
}

}  // namespace syscore
