#pragma once

/// Marks what libvek exports. Everything else in it is hidden.
#define VEK_API __attribute__((visibility("default")))
