/*
 * Merges requests into one zero-delay timer through a pending flag; without an application object
 * a request is ignored.
 */
#include "utils/freed_memory.h"

#include <QCoreApplication>
#include <QTimer>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

bool g_freedMemoryReturnPending = false;

} // namespace

namespace FreedMemory {

void returnSoon()
{
    if (g_freedMemoryReturnPending || !QCoreApplication::instance())
        return;
    g_freedMemoryReturnPending = true;
    QTimer::singleShot(0, QCoreApplication::instance(), [] {
        // Cleared first, so a later request can arm a new timer.
        g_freedMemoryReturnPending = false;
        returnNow();
    });
}

bool returnPending() { return g_freedMemoryReturnPending; }

void returnNow()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

} // namespace FreedMemory
