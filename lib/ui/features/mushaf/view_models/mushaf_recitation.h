#pragma once

#include <QHash>
#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QString>

#include <QCoroTask>

#include <exception>
#include <memory>
#include <optional>

#include "domain/models/quran/recitation_audio.h"
#include "ui/features/mushaf/view_models/mushaf_place.h"
#include "ui/features/mushaf/view_models/mushaf_services.h"

class QuranAudioPlayer;

// The recitation of the page's chapter in the mushaf: starting, pausing,
// jumping, the reciter, and the pages that follow the recited ayah. While
// the recitation turns the pages it holds the flag that keeps the view's
// reports of them from moving the audio.
class MushafRecitation : public QObject {
    Q_OBJECT

public:
    static const QString kNoInternet;
    static const QString kAudioFailed;
    static const QString kSwitchFailed;
    static constexpr int kFollowMs = 420;
    static constexpr int kFollowPauseMs = 24;
    static constexpr int kSettleHoldMs = 600;
    static constexpr int kSeekHoldMs = 300;
    static constexpr qint64 kSettleToleranceMs = 2000;
    static constexpr qint64 kSkipMs = 10000;
    static constexpr qint64 kDefaultReciterId = 7;

    MushafRecitation(MushafServices services, MushafPlace &place);

    // Starts with the mushaf's player (none: nothing plays): the reciters
    // load and the player's reports are followed.
    void open(std::shared_ptr<QuranAudioPlayer> player);
    // The page has closed: the player's reports are no longer followed.
    void dispose();
    bool disposed() const { return m_disposed; }

    bool playing() const { return m_isPlaying; }
    bool audioLoading() const { return m_audioLoading; }
    bool showStartPrompt() const { return m_showStartPrompt; }
    bool hasChapterAudio() const { return m_chapterAudio.has_value(); }
    qint64 positionMs() const { return m_positionMs; }
    qint64 durationMs() const { return m_durationMs; }
    std::optional<QString> activeVerseKey() const { return m_activeVerseKey; }
    std::optional<qint64> activeWordPosition() const { return m_activeWordPosition; }
    bool settling() const { return m_settlingSeek; }
    bool programmaticTurn() const { return m_programmaticTurn; }
    const QList<Reciter> &reciters() const { return m_reciters; }
    std::optional<Reciter> selectedReciter() const { return m_selectedReciter; }
    int loadedChapter() const { return m_loadedChapter; }

    void toggleAudio();
    void startFromVerse(const QString &verseKey);
    void cancelStartPrompt();
    void sliderPressed();
    void sliderMoved(double ms);
    void sliderReleased(double ms);
    // ±10 s from the position, inside the audio.
    void skip(bool forward);
    void chooseReciter(int index);

    QCoro::Task<> toggleAudioTask();
    QCoro::Task<> startAudioFromVerse(QString verseKey);
    QCoro::Task<> seekToTimestamp(qint64 ms);
    QCoro::Task<> changeReciter(int index);
    // The user turned the pager while it played: the audio moves to the page.
    QCoro::Task<> seekAudioToPageStart(int page);

signals:
    void changed();
    // Put the list or pager on an index at once.
    void jumpRequested(int index);
    // Move the list or pager to an index over the time given.
    void animateRequested(int index, int durationMs);

private:
    QCoro::Task<> loadReciters();
    void setupAudioListeners();
    void positionReported(qint64 ms);
    QCoro::Task<> loadChapter(int chapter);
    QCoro::Task<> ensureVersePageMap(int chapter);
    QCoro::Task<> loadAndPlayAudio(std::optional<QString> verseKey);
    QCoro::Task<> ensurePageForVerse(QString verseKey);
    QCoro::Task<> changeReciterAndResume(int page, bool resume, std::optional<QString> verseKey);
    // Starts play without waiting; a failure shows the audio error message.
    void playDetached(std::optional<QString> fallback = std::nullopt);
    // Ends the settling window after hold ms.
    void settleAfter(int holdMs);
    void showAudioError(const std::exception_ptr &error, std::optional<QString> fallback = std::nullopt);

    MushafServices m_services;
    MushafPlace &m_place;
    std::shared_ptr<QuranAudioPlayer> m_player;
    bool m_disposed = false;

    QList<Reciter> m_reciters;
    std::optional<Reciter> m_selectedReciter;
    std::optional<ChapterAudioFile> m_chapterAudio;
    int m_loadedChapter = 0;
    QHash<QString, int> m_versePageMap;
    int m_versePageMapChapter = 0;
    bool m_isPlaying = false;
    bool m_audioLoading = false;
    qint64 m_positionMs = 0;
    qint64 m_durationMs = 0;
    std::optional<QString> m_activeVerseKey;
    std::optional<qint64> m_activeWordPosition;
    bool m_showStartPrompt = false;
    bool m_settlingSeek = false;
    qint64 m_seekTargetMs = -1;
    bool m_followingPage = false;
    bool m_programmaticTurn = false;
    bool m_draggingSlider = false;
    QList<QMetaObject::Connection> m_playerSubscriptions;
};
