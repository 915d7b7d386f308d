#pragma once

/// Marks what libmorvane exports. Everything else in it is hidden.
#define PI_API __attribute__((visibility("default")))
