#pragma once

namespace bench {

/// Registers each benchmark as "<request>/small" and "<request>/largest", and "Memory/largest".
void RegisterBenchmarks();

/// The counters of "Memory/largest", in bytes.
inline constexpr const char* kAfterInitialize = "after_initialize";
inline constexpr const char* kGrowth = "growth";

inline constexpr int kRescansForGrowth = 1000;

}  // namespace bench
