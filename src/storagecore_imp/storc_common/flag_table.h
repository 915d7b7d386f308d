// Turning the bits of a reply into the bits of a result.
#pragma once

#include <span>

#include "wire/record.h"

struct FlagRow {
    wire::AnyBit source;
    std::uint64_t result;
};

/// The results of the rows whose bit is set in `reply`, ORed.
inline std::uint64_t CollectFlags(wire::View reply, std::span<const FlagRow> rows)
{
    std::uint64_t flags = 0;
    for (const FlagRow& row : rows) {
        if (reply.get(row.source)) flags |= row.result;
    }
    return flags;
}
