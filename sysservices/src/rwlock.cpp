#include "vekx/rwlock.h"

namespace threading {

int rwlock_init(rwlock* lock)
{
    *lock = {};
    pthread_mutex_init(&lock->mutex, nullptr);
    pthread_cond_init(&lock->readers_cond, nullptr);
    return pthread_cond_init(&lock->writers_cond, nullptr);
}

int reader_lock(rwlock* lock)
{
    pthread_mutex_lock(&lock->mutex);
    ++lock->waiting_readers;
    while (lock->writer_active || lock->waiting_writers) pthread_cond_wait(&lock->readers_cond, &lock->mutex);
    --lock->waiting_readers;
    ++lock->active_readers;
    return pthread_mutex_unlock(&lock->mutex);
}

int reader_unlock(rwlock* lock)
{
    pthread_mutex_lock(&lock->mutex);
    --lock->active_readers;
    if (lock->waiting_writers) pthread_cond_signal(&lock->writers_cond);
    return pthread_mutex_unlock(&lock->mutex);
}

int writer_lock(rwlock* lock)
{
    pthread_mutex_lock(&lock->mutex);
    ++lock->waiting_writers;
    while (lock->active_readers || lock->writer_active) pthread_cond_wait(&lock->writers_cond, &lock->mutex);
    --lock->waiting_writers;
    lock->writer_active = 1;
    return pthread_mutex_unlock(&lock->mutex);
}

int writer_unlock(rwlock* lock)
{
    pthread_mutex_lock(&lock->mutex);
    lock->writer_active = 0;
    if (lock->waiting_writers) {
        pthread_cond_signal(&lock->writers_cond);
    } else if (lock->waiting_readers) {
        pthread_cond_broadcast(&lock->readers_cond);
    }
    return pthread_mutex_unlock(&lock->mutex);
}

}  // namespace threading
