#pragma once

#include <QList>
#include <QMetaType>
#include <QString>

#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>

#include "domain/models/quran/recitation_audio.h"

class QuranAudioPlayer;

// What the screen that plays a recitation lends the full player: its player
// (never disposed here), the reciters it offers, the current one, and its
// ways to switch reciter and to load the audio on demand.
struct QuranFullPlayerRequest {
    QString surahName;
    int chapter = 0;
    std::shared_ptr<QuranAudioPlayer> player;
    QList<Reciter> reciters;
    std::optional<Reciter> reciter;
    // Saves the reciter, reloads the chapter's audio and restores the place
    // and playing; completes when the opener is done (and reports its own failures).
    std::function<QCoro::Task<>(Reciter)> onReciterChanged;
    // Loads the chapter's audio when it is not loaded; true once it is.
    std::function<QCoro::Task<bool>()> ensureAudio;
};

Q_DECLARE_METATYPE(QuranFullPlayerRequest)
