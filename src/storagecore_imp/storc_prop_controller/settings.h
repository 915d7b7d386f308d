// What the getters of the controller's settings share.
#pragma once

#include "storagecore/controller.h"
#include "storagecore/controller_settings.h"
#include "storc_cda_main/cached.h"

using Parameters = wire::CONTROLLER_PARAMETERS;

inline bool HasLogicalDrives(PCDA cda) { return SA_GetControllerLogicalDriveCounts(cda) != 0; }

/// The parameters, if the controller meets all `conditions`: each is a predicate such as HasLogicalDrives.
template <class... Conditions>
Locked<Parameters> ParametersIf(PCDA cda, const Conditions&... conditions)
{
    return {cda, [&] { return (conditions(cda) && ...) ? CachedControllerParameters(cda).get() : nullptr; }};
}

/// A bit that is set while its setting is on.
template <class Reply, class Bit>
SA_SWITCH OnIfSet(const Locked<Reply>& reply, Bit bit)
{
    if (!reply) return SA_SWITCH::kUnavailable;
    return reply->get(bit) ? SA_SWITCH::kOn : SA_SWITCH::kOff;
}

/// A bit that is set while its setting is off.
template <class Reply, class Bit>
SA_SWITCH OffIfSet(const Locked<Reply>& reply, Bit bit)
{
    if (!reply) return SA_SWITCH::kUnavailable;
    return reply->get(bit) ? SA_SWITCH::kOff : SA_SWITCH::kOn;
}
