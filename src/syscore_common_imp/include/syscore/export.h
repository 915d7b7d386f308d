#pragma once

// The system core and the storage core export a procedural interface. The functions declared between these two marks
// have C linkage and are exported from libkestplugin; everything else in the two cores is hidden.
// clang-format off
#define SC_BEGIN_INTERFACE _Pragma("GCC visibility push(default)") extern "C" {
#define SC_END_INTERFACE } _Pragma("GCC visibility pop")
// clang-format on
