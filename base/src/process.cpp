/*
 * Reads the wall clock and the path of the running executable from the system.
 */
#include "vek/process.h"

#include <sys/time.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>

namespace VEK {

unsigned long now()
{
    using namespace std::chrono;
    timeval time{};
    if (gettimeofday(&time, nullptr) != 0) return 0;
    return (seconds(time.tv_sec) + duration_cast<milliseconds>(microseconds(time.tv_usec))).count();
}

bool CVekApplication::GetProcessPath(char* buffer)
{
    // Sized for the longest int with its sign and the closing NUL, so the path is not cut short.
    std::array<char, sizeof "/proc/-2147483648/exe"> link{};
    std::snprintf(link.data(), link.size(), "/proc/%d/exe", getpid());

    // readlink writes no NUL and silently cuts a path that is too long, so one byte is held back
    // for the terminator.
    const ssize_t length = readlink(link.data(), buffer, kPathSize - 1);
    if (length < 0) return true;
    buffer[length] = '\0';
    return false;
}

}  // namespace VEK

void initialize() {}
