// Stand-in for the management service's database layer, libdatabase.
#pragma once

#include <memory>

#define DATABASE_API __attribute__((visibility("default")))

/// The layer's session. Its users only keep it alive.
class Database;

/// The one session of the process. It lives as long as somebody holds it.
DATABASE_API std::shared_ptr<Database> getDatabasePointer();
