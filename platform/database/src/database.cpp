#include "database/database.h"

#include <mutex>

class Database {};

std::shared_ptr<Database> getDatabasePointer()
{
    static std::mutex mutex;
    static std::weak_ptr<Database> current;

    const std::lock_guard lock(mutex);
    auto session = current.lock();
    if (!session) current = session = std::make_shared<Database>();
    return session;
}
