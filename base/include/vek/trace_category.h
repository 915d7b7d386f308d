#pragma once

namespace VEK {

/// Selects the tag and the file of a trace line. Any other number is tagged "[defaultLog]" and goes to veklog.txt.
enum TraceCategory : int {
    kTraceOthers = 0,
    kTraceStartEnd = 1,
    kTraceLock = 2,
    kTraceData = 3,
    kTraceAction = 4,
    kTraceThreads = 5,
    kTraceMemory = 6,
    kTraceNothing = 7,  ///< never written

    // These two have no tag of their own.
    kTraceProperty = 20,
    kTraceDriveCheck = 21,

    kTraceJson = 289,

    kTracePlugin = 315,
    kTracePluginFunction = 316,
    kTracePluginData = 317,
    kTracePluginLock = 318,
    kTracePluginAction = 319,
    kTracePluginDatabase = 320,

    kTraceWaiter = 889,
};

}  // namespace VEK
