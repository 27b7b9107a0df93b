#pragma once
// Tesseract's OpenMP runtime reads its settings once, as the library is
// loaded, before main runs: a process that reads cards sets them and starts
// itself again. Each reader then keeps to its own thread; without this every
// line read wakes a thread a core, each spinning while it waits, and a few
// readers at once on a busy machine take twenty times as long.

#include <cstdlib>
#include <cstring>

#ifndef _WIN32
#include <unistd.h>
#endif

inline void KeepOpenMpToOneThread([[maybe_unused]] char** argv)
{
#ifndef _WIN32
    const char* limit = std::getenv("OMP_THREAD_LIMIT");
    if (limit && std::strcmp(limit, "1") == 0)
        return;
    setenv("OMP_THREAD_LIMIT", "1", 1);
    setenv("OMP_WAIT_POLICY", "passive", 1);
    // The program itself again, with the same arguments; should that fail,
    // it goes on as it is.
    execv("/proc/self/exe", argv);
#endif
}
