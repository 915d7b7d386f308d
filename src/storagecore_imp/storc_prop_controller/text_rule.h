#pragma once

#include "storc_common/text_result.h"

/// The rule of a text getter of the controller, whose two messages differ only in their `subject`.
#define CONTROLLER_TEXT_RULE(minimum_size, size_wording, subject)                  \
    TextRule                                                                       \
    {                                                                              \
        minimum_size, {"buffer != NULL", "Destination for ctrl " subject " NULL"}, \
        {                                                                          \
            size_wording, "Destination for ctrl " subject " not large enough"      \
        }                                                                          \
    }
