/*
 * Hands out one process-wide thread pool, sized once on first use.
 */
#include "utils/picture_ahead.h"

#include <QThread>
#include <QThreadPool>

#include <algorithm>

QThreadPool *PictureAheadPool::pool()
{
    static QThreadPool threads;
    static const bool sized = [] {
        // Two cores give 1 thread, eight give 2; one core still gets 1.
        threads.setMaxThreadCount(std::clamp(QThread::idealThreadCount() - 1, 1, 2));
        return true;
    }();
    (void)sized;
    return &threads;
}
