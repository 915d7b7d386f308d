// Which event of the host each event of a controller becomes.
#pragma once

#include <cstdint>

#include "pi/event.h"

namespace ESXI_Vaduderez {

struct EvtKey {
    std::uint16_t event_class_code;
    std::uint16_t event_subclass_code;
    std::uint16_t event_detail_code;

    bool operator==(const EvtKey&) const = default;
};

/// How the placeholders from the second on are found in the controller's message.
struct Placeholders {
    struct Keyword {
        constexpr Keyword(const char* word = nullptr, int nth = 1) : text(word), occurrence(nth) {}

        const char* text;  ///< Null after the last one.
        int occurrence;
    };

    enum class Source : std::uint8_t {
        kWholeMessage,
        kFromFirstComma,  ///< The headline before it has the keywords too.
        kBehindExceeded,  ///< No keywords: the rest of the message is the one placeholder.
    };

    Keyword keywords[5];
    Source source = Source::kWholeMessage;
};

struct EvtDef {
    PI::_EVT_ID id;
    PI::_SEVERITY severity;
    const Placeholders* placeholders = nullptr;
};

/// Null for an event that the host has no name for.
const EvtDef* FindEventDefinition(const EvtKey& key);

}  // namespace ESXI_Vaduderez
