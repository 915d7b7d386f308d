// What the operations that only inform bring back.
#pragma once

#include <iosfwd>

#include "parameters.h"

namespace host {

using ResultPrinter = void(std::ostream& out, const Request& answered);

/// Null for an operation that changes something instead.
ResultPrinter* ResultPrinterOf(PI::_OPERATION_ID operation);

void PrintEvents(std::ostream& out, const std::vector<PI::CEvent>& events);

}  // namespace host
