/*
 * Streams the text into VEKTrace through a fixed format.
 */
#include "tracing_library.h"

#include "vek/trace.h"

void TraceFromAnotherLibrary(int category, const char* text) { VEKTrace(category, "%s") << text; }
