#pragma once

#include <cstdint>

namespace PI {

/// Stands for "none" in the numbers that tell the host how to show a property or an operation: labels, help topics,
/// icons and confirmation texts.
inline constexpr std::int32_t kNone = 1;

/// The topics of the host's help pages. CPluginHelper::GetHelpPath gives their anchors.
enum _HELP_ID : std::int32_t {
    HELP_NONE = kNone,
#define PI_HELP(id, enumerator, anchor) enumerator = (id),
#include "pi/ids/help_topics.def"
#undef PI_HELP
};

/// The host's icons. CPluginHelper::GetIconPath gives their file names.
enum _ICON_ID : std::int32_t {
    ICON_NONE = kNone,
#define PI_ICON(id, enumerator, file) enumerator = (id),
#include "pi/ids/icons.def"
#undef PI_ICON
};

}  // namespace PI
