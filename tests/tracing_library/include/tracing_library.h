#pragma once

/// Traces the text from a shared library other than libvek.
[[gnu::visibility("default")]] void TraceFromAnotherLibrary(int category, const char* text);
