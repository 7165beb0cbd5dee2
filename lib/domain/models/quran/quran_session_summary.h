#pragma once

#include <QDateTime>
#include <QMetaType>

#include "domain/models/quran/quran_reading_progress.h"

// What one reading session added, for the summary at its end.
struct QuranSessionSummary {
    // Ayahs the session added to a day's record; one ayah on two days counts twice.
    int ayahsRead = 0;
    int seconds = 0;
    // The record after the session's last save.
    QuranReadingProgress progress;
    QDateTime endedAt;
};
Q_DECLARE_METATYPE(QuranSessionSummary)
