// Online firmware activation: the controller changes its firmware without a reboot, and takes no changes meanwhile.
#include "storagecore/controller_status.h"
#include "storagecore/features.h"
#include "storc_cda_main/cached.h"
#include "syscore/debug.h"

namespace {

using Status = wire::OFA_STATUS;
using State = SA_OFA_STATE;

State ToState(std::uint8_t code)
{
    if (code >= Status::kFirstStep && code <= Status::kLastStep) {
        return static_cast<State>(ToUnderlying(State::kFirstStep) + code - Status::kFirstStep);
    }
    switch (code) {
        case Status::kNotSupported: return State::kNotSupported;
        case Status::kIdle: return State::kIdle;
        case Status::kAborted: return State::kAborted;
        case Status::kPending: return State::kPending;
        case Status::kFinished: return State::kFinished;
        default: return State::kUnknown;
    }
}

/// An unknown state counts as under way: refusing a change is the safe side.
bool IsUnderWay(State state, State from) { return state >= from && state != State::kFinished; }

bool HasReached(PCDA cda, State from, bool refresh)
{
    if (refresh) SA_UpdateControllerOnlineFirmwareActivationStatus(cda);
    SA_OFA_STATUS status;
    return SA_GetControllerOnlineFirmwareActivationStatus(cda, &status) && IsUnderWay(status.state, from);
}

}  // namespace

void SA_UpdateControllerOnlineFirmwareActivationStatus(PCDA cda) { Invalidate(cda, CachedItem::kOfaStatus); }

bool SA_GetControllerOnlineFirmwareActivationStatus(PCDA cda, SA_OFA_STATUS* status)
{
    if (!SA_ASSERT(status, "ofa_status != NULL", "Invalid OFA status buffer")) return false;
    *status = {};

    const CdaLock lock(cda);
    if (!(SA_ControllerSupportsOnlineFirmwareActivation(cda) & kOnlineFirmwareActivationSupported)) return true;
    const auto reply = Cached(cda, SA_RequestOnlineFirmwareActivationStatus, &CDA::ofa_status_buffer);
    if (!reply) return false;

    status->state = ToState(reply->get(Status::state));
    if (IsUnderWay(status->state, State::kPending)) status->progress = reply->get(Status::progress);
    status->first_detail = reply->get(Status::first_detail);
    status->second_detail = reply->get(Status::second_detail);
    return true;
}

bool _SA_IsControllerOnlineFirmwareActivationRunning(PCDA cda, bool refresh)
{
    return HasReached(cda, State::kPending, refresh);
}

bool _SA_HasControllerOnlineFirmwareActivationStarted(PCDA cda, bool refresh)
{
    return HasReached(cda, State::kFirstStep, refresh);
}
