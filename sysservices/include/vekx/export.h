#pragma once

/// Marks what libvekx exports. Everything else in it is hidden.
#define VEKX_API __attribute__((visibility("default")))
