/*
 * Maps trace categories to their tags and log files. A family covers a run of ids that starts at
 * first_category, and its tags give both the tag of each id and, by the first empty entry, the end
 * of the run. The loggers are registered by walking each family that names a file from its first
 * id for as long as Holds is true.
 */
#pragma once

#include <array>
#include <string_view>

namespace VEK {

/// Consecutive trace categories that share a file. Each has the logger whose id is the category.
struct TraceFamily {
    // The length of the tags array. A family with more tags than this does not compile until the
    // number is raised.
    static constexpr std::size_t kLargest = 7;

    // The runs must not overlap, because each id names one logger and spdlog throws when a name is
    // registered twice.
    int first_category;
    std::string_view file;  ///< empty where the loggers are left to the host
    // When the file is full, true renames it and false deletes it.
    bool keeps_older_copy;
    // Entry i belongs to first_category + i. A gap between two tags would end the registration
    // there.
    std::array<std::string_view, kLargest> tags;

    // In the family at 277 with its six tags, 282 gives index 5 and is held, 283 gives index 6,
    // whose tag is empty, and 284 gives index 7, past the array.
    constexpr bool Holds(int category) const
    {
        if (category < first_category) return false;
        const std::size_t index = category - first_category;
        return index < tags.size() && !tags[index].empty();
    }
};

// clang-format off
inline constexpr TraceFamily kTraceFamilies[] = {
    {0, "veklog.txt", true,
     {"[VEK_TraceOthers]", "[VEK_TraceStartEnd]", "[VEK_TraceLock]", "[VEK_TraceData]", "[VEK_TraceAction]",
      "[VEK_TraceThreads]", "[VEK_TraceMemory]"}},
    {275, "pilog.txt", true, {"[PI_Trace]", "[PI_TraceDebug]"}},
    {516, "databaselog.txt", true, {"[DB_Trace]", "[DB_TraceDebug]"}},
    {257, "dplog.txt", true, {"[DP_Trace]", "[DP_TraceDebug]"}},
    {311, "restlog.txt", true, {"[REST_Trace]", "[REST_TraceDebug]"}},
    {277, "kwzlog.txt", true,
     {"[KWZ_Trace]", "[KWZ_TraceStartEnd]", "[KWZ_TraceLock]", "[KWZ_TraceData]", "[KWZ_TraceAction]",
      "[KWZ_TraceDatabase]"}},
    {305, "ahcilog.txt", true,
     {"[AHCI_Trace]", "[AHCI_TraceFunction]", "[AHCI_TraceData]", "[AHCI_TraceLock]", "[AHCI_TraceAction]",
      "[AHCI_TraceDatabase]"}},
    {288, "storeliblog.txt", true,
     {"[LSIStoreLib_Trace]", "[LSIStoreLib_TraceFunction]", "[LSIStoreLib_TraceData]", "[LSIStoreLib_TraceLock]",
      "[LSIStoreLib_TraceAction]", "[LSIStoreLib_TraceDatabase]"}},
    {777, "marvelllog.txt", true,
     {"[Marvell_Trace]", "[Marvell_TraceFunction]", "[Marvell_TraceData]", "[Marvell_TraceLock]",
      "[Marvell_TraceAction]", "[Marvell_TraceDatabase]"}},
    {315, "vaduderezlog.txt", true,
     {"[VizirAzidodaZevi_Trace]", "[VizirAzidodaZevi_TraceFunction]", "[VizirAzidodaZevi_TraceData]",
      "[VizirAzidodaZevi_TraceLock]", "[VizirAzidodaZevi_TraceAction]", "[VizirAzidodaZevi_TraceDatabase]"}},
    {889, "thread.txt", false, {"[THREAD_Trace]"}},
    {1000, "dummy.txt", false, {"[DUMMY_Trace]"}},
    {2003, "ex_trace_1.txt", false, {"[EXCLUSIVE_Trace_1]"}},
    {2001, "", false, {"[EVENT_Trace]", "[COMMAND_Trace]"}},
};
// clang-format on

}  // namespace VEK
