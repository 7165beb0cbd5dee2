#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <chrono>
#include <memory>
#include <optional>

#include "domain/models/quran/recitation_audio.h"
#include "domain/models/quran/recitation_playback.h"
#include "ui/features/free_recitation/view_models/free_recitation_cards.h"
#include "ui/features/free_recitation/view_models/free_recitation_services.h"

struct AudioPlayerState;

// Listening to one surah with no reading goal: every ayah as a card, the
// stored reciter's recitation in a player of the screen's own, the card
// being recited highlighted and scrolled into view, and per-ayah actions
// (play from here, bookmark, tafsir, note, copy, share). Nothing of the
// reading progress is touched but the reciter choice and the notes.
class FreeRecitationModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString surahName READ surahName NOTIFY changed)
    Q_PROPERTY(QString subtitle READ subtitle CONSTANT)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    // "" when the surah loaded.
    Q_PROPERTY(QString error READ error NOTIFY changed)
    Q_PROPERTY(FreeRecitationCards *cards READ cards CONSTANT)
    Q_PROPERTY(bool playBarShown READ playBarShown NOTIFY changed)
    Q_PROPERTY(QString reciterName READ reciterName NOTIFY changed)
    Q_PROPERTY(bool preparingAudio READ preparingAudio NOTIFY changed)
    Q_PROPERTY(bool playing READ playing NOTIFY changed)
    Q_PROPERTY(QString activeVerseKey READ activeVerseKey NOTIFY changed)
    Q_PROPERTY(bool showWordMeanings READ showWordMeanings WRITE setShowWordMeanings NOTIFY changed)
    // Under the meanings switch when the surah's words carry none, else empty.
    Q_PROPERTY(QString wordMeaningsNote READ wordMeaningsNote NOTIFY changed)
    Q_PROPERTY(double arabicFontSize READ arabicFontSize WRITE setArabicFontSize NOTIFY changed)
    Q_PROPERTY(QVariantList reciterSections READ reciterSections NOTIFY changed)
    Q_PROPERTY(int scrollDurationMs READ scrollDurationMs CONSTANT)
    Q_PROPERTY(double scrollAlignment READ scrollAlignment CONSTANT)
    Q_PROPERTY(double minFontSize READ minFontSize CONSTANT)
    Q_PROPERTY(double maxFontSize READ maxFontSize CONSTANT)
    Q_PROPERTY(double fontSizeStep READ fontSizeStep CONSTANT)

public:
    static const QString kLoadFailed;
    static const QString kNeedsConnection;
    static const QString kCopied;
    static const QString kNoteSaveFailed;
    static const QString kNoteDeleteFailed;
    static const QString kBookmarkType;
    static const QString kFavorites;
    static constexpr qint64 kDefaultReciterId = 7;
    static constexpr std::chrono::milliseconds kAudioLimit{20000};
    static constexpr double kDefaultFontSize = 31;
    static constexpr double kMinFontSize = 22;
    static constexpr double kMaxFontSize = 42;
    static constexpr double kFontSizeStep = 2;

    // Over the process's services, as the screen creates it.
    explicit FreeRecitationModel(QObject *parent = nullptr);
    explicit FreeRecitationModel(FreeRecitationServices services, QObject *parent = nullptr);
    ~FreeRecitationModel() override;

    // Starts the screen on a surah at an ayah (the first when below 1); once.
    Q_INVOKABLE void open(const QString &surahName, int chapter, int startAyah);
    Q_INVOKABLE void retry();
    Q_INVOKABLE void back();
    // The play bar's button.
    Q_INVOKABLE void playPause();
    // A card's "Play ayah".
    Q_INVOKABLE void playVerse(int index);
    Q_INVOKABLE void toggleBookmark(int index);
    Q_INVOKABLE void showAyahActions(int index);
    Q_INVOKABLE void showReciters();
    Q_INVOKABLE void showSettings();
    // A tile of the reciter sheet; any reciter on offer, available or not.
    Q_INVOKABLE void chooseReciter(qint64 id);

    QString surahName() const { return m_surahName; }
    static QString subtitle() { return QStringLiteral("Free recitation · No goal or streak"); }
    bool loading() const { return m_loading; }
    QString error() const { return m_error.value_or(QString()); }
    FreeRecitationCards *cards() const { return m_cards; }
    bool playBarShown() const { return !m_loading && m_selectedReciter.has_value(); }
    QString reciterName() const { return m_selectedReciter ? m_selectedReciter->name : QString(); }
    bool preparingAudio() const { return m_preparingAudio; }
    bool playing() const { return m_isPlaying; }
    QString activeVerseKey() const { return m_activeVerseKey.value_or(QString()); }
    bool showWordMeanings() const { return m_showWordMeanings; }
    QString wordMeaningsNote() const;
    void setShowWordMeanings(bool shown);
    double arabicFontSize() const { return m_arabicFontSize; }
    // Snapped to the slider's steps of 2 from 22 and kept within 22..42.
    void setArabicFontSize(double size);
    // One group per playback mode, in the modes' order, each shown even when
    // empty: {heading, reciters: [{id, name, style, selected}]} with the
    // reciters in list order.
    QVariantList reciterSections() const;
    static int scrollDurationMs() { return 320; }
    // Where a scrolled-to card's top edge sits, as a share of the list's height.
    static double scrollAlignment() { return 0.12; }
    static double minFontSize() { return kMinFontSize; }
    static double maxFontSize() { return kMaxFontSize; }
    static double fontSizeStep() { return kFontSizeStep; }

    const QList<Reciter> &reciters() const { return m_reciters; }
    std::optional<Reciter> selectedReciter() const { return m_selectedReciter; }
    const std::optional<ChapterAudioFile> &audioFile() const { return m_audioFile; }
    int chapter() const { return m_chapter; }

    // The actions, for the view and for tests that wait on them.
    QCoro::Task<> load();
    QCoro::Task<> prepareAudio();
    QCoro::Task<> togglePlay();
    QCoro::Task<> playVerseAt(int index);
    QCoro::Task<> changeReciter(Reciter reciter);
    QCoro::Task<> toggleBookmarkAt(int index);
    QCoro::Task<> ayahActionsAt(int index);

    // The stored reciter (the default one when none is stored), else the
    // list's first; none for an empty list.
    static std::optional<Reciter> pickReciter(const QList<Reciter> &reciters, std::optional<qint64> stored);

    // The screen has closed: the player's streams are left and the player
    // is let go. Also run by the destructor.
    void dispose();

signals:
    void changed();
    // Animate the list to the card (scrollDurationMs, an ease-out cubic).
    void scrollToCardRequested(int index);
    // Put the list at the card at once, after a load.
    void jumpToCardRequested(int index);

private:
    bool mounted() const { return !m_disposed; }
    void followPosition(qint64 ms);
    void followState(const AudioPlayerState &state);
    void setActiveVerseKey(const std::optional<QString> &key);
    bool isBookmarked(const QString &verseKey) const;
    std::optional<QuranVerse> verseAt(int index) const;
    // Prepares the surah's audio when it is not yet; false when the screen
    // went away meanwhile or there is no audio to play.
    QCoro::Task<bool> audioReady();
    QCoro::Task<> editNote(QuranVerse verse);
    void copyAyah(const QuranVerse &verse);
    void shareAyah(const QuranVerse &verse);
    void say(const QString &message);

    FreeRecitationServices m_services;
    std::shared_ptr<QuranAudioPlayer> m_player;
    FreeRecitationCards *m_cards;
    QString m_surahName;
    int m_chapter = 1;
    int m_startAyah = 1;
    bool m_opened = false;
    bool m_disposed = false;

    QList<Reciter> m_reciters;
    std::optional<Reciter> m_selectedReciter;
    std::optional<ChapterAudioFile> m_audioFile;
    std::optional<QString> m_activeVerseKey;
    bool m_loading = true;
    bool m_preparingAudio = false;
    bool m_isPlaying = false;
    bool m_showWordMeanings = true;
    double m_arabicFontSize = kDefaultFontSize;
    std::optional<QString> m_error;
    // Bumped by every reciter change, so that a preparation begun for the
    // reciter before it is not taken for the new one's audio.
    int m_reciterGeneration = 0;
};
