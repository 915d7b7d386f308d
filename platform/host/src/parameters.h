// From NAME=VALUE words to what each operation expects in its lists.
#pragma once

#include <span>

#include "topology.h"

namespace host {

/// An operation on its way to an object, or back with its results.
struct Request {
    const Topology& topology;
    const PI::CObject& object;
    PI::COperation operation;
};

/// How each parameter of an operation is written. Those in brackets may be left out.
Words ParameterForms(PI::_OPERATION_ID operation);

/// Puts the arguments, and the defaults for the other parameters, into the operation. A check does without the
/// parameters that an execution needs.
void FillParameters(Request& request, std::span<const std::string> arguments, PI::_COMMAND command);

}  // namespace host
