#pragma once

#include <QString>

#include <QCoroTask>

#include "domain/models/quran/recitation_audio.h"
#include "ui/features/quran_reader/view_models/translation_reader_context.h"

// The reader's recitation: the reciters with the one in use, the chapter's
// audio in the reader's own player, play and pause, one ayah alone (once or
// repeated), the focus following the recited ayah while the ayah left
// behind counts as read, a reciter change that keeps the place, and the
// same player lent to the full player.
class ReaderRecitation {
public:
    static const QString kUnavailable;
    static constexpr qint64 kDefaultReciterId = 7;

    explicit ReaderRecitation(TranslationReaderContext &context) : m_context(context) {}

    // Follows the player's position and state for the reader's life.
    void setupAudioListeners(QObject *receiver);
    QCoro::Task<> loadReciters();
    QCoro::Task<> loadAudio();
    // The mini player's play and pause: single-ayah listening ends first.
    void playPause();
    QCoro::Task<> togglePlay();
    QCoro::Task<> listenAyah();
    void toggleRepeat();
    QCoro::Task<> chooseReciter();
    QCoro::Task<> changeReciter(Reciter reciter);
    QCoro::Task<> openFullPlayer();
    // Loads the audio when none is loaded; whether it is then.
    QCoro::Task<bool> ensureAudio();

    // The reciter that a list, the one in use and the saved id give.
    static std::optional<Reciter> pickReciter(const QList<Reciter> &reciters, const std::optional<Reciter> &current,
                                              std::optional<qint64> saved);

private:
    void onPosition(qint64 ms);
    QCoro::Task<> endClip(VerseTimings clip);
    void lightTap();
    // Why nothing plays: a build without the reciter's host says so, as no
    // connection would help; otherwise a retry when connected may.
    QString unavailableText() const;

    TranslationReaderContext &m_context;
};
