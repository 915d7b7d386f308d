#pragma once

#include <pthread.h>

#include <cstdint>

#include "vekx/export.h"

namespace threading {

/// A lock for many readers or one writer. Writers go first: while one waits, arriving readers wait too.
/// It is not re-entrant and detects no misuse. The caller allocates it and calls rwlock_init; it needs no clean-up.
struct rwlock {
    pthread_mutex_t mutex;  ///< guards the counters
    pthread_cond_t readers_cond;
    pthread_cond_t writers_cond;
    std::int32_t active_readers;
    std::int32_t writer_active;  ///< 0 or 1
    std::int32_t waiting_readers;
    std::int32_t waiting_writers;
};

// All return 0 on success.
VEKX_API int rwlock_init(rwlock* lock);
VEKX_API int reader_lock(rwlock* lock);
VEKX_API int reader_unlock(rwlock* lock);
VEKX_API int writer_lock(rwlock* lock);
VEKX_API int writer_unlock(rwlock* lock);

}  // namespace threading
