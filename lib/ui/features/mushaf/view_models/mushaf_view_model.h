#pragma once

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <exception>
#include <memory>
#include <optional>

#include "domain/models/quran/quran_reading_progress.h"
#include "domain/models/quran/recitation_audio.h"
#include "domain/models/quran/surah.h"
#include "ui/features/mushaf/view_models/mushaf_place.h"
#include "ui/features/mushaf/view_models/mushaf_reader_rules.h"
#include "ui/features/mushaf/view_models/mushaf_recitation.h"
#include "ui/features/mushaf/view_models/mushaf_services.h"
#include "ui/features/mushaf/view_models/mushaf_session.h"

class QuranAudioPlayer;
class QuranReadingViewModel;

// The mushaf reader: the 604 pages in three read modes and the landscape
// spread, the bars around them, marking pages read in the borrowed reading
// session, leaving with the reading place, and the recitation of the page's
// chapter that turns the pages as it goes.
//
// The model moves the view by signals (a jump, or an animation to an index)
// and the view reports each page it lands on; while the recitation turns
// the pages it holds the flag that keeps those reports from moving the
// audio. The recitation and the session are parts of their own that read
// and move the place through MushafPlace.
class MushafViewModel : public QObject, public MushafPlace {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int currentPage READ currentPage NOTIFY changed)
    Q_PROPERTY(int readMode READ readMode NOTIFY changed)
    Q_PROPERTY(bool barsVisible READ barsVisible NOTIFY changed)
    // Shared with the spread's drawings: while false the pager takes no swipes.
    Q_PROPERTY(bool swipeEnabled READ swipeEnabled WRITE setSwipeEnabled NOTIFY changed)
    // Set by the view: wider than tall, the spread replaces the list and pager.
    Q_PROPERTY(bool landscape READ landscape WRITE setLandscape NOTIFY changed)
    Q_PROPERTY(int spreadFirst READ spreadFirst NOTIFY changed)
    Q_PROPERTY(int spreadSecond READ spreadSecond NOTIFY changed)

    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY changed)
    Q_PROPERTY(QString todayLine READ todayLine NOTIFY changed)
    Q_PROPERTY(QString pagePill READ pagePill NOTIFY changed)
    Q_PROPERTY(QString pageLabel READ pageLabel NOTIFY changed)
    Q_PROPERTY(bool previousEnabled READ previousEnabled NOTIFY changed)
    Q_PROPERTY(bool markEnabled READ markEnabled NOTIFY changed)
    Q_PROPERTY(bool panelNextEnabled READ panelNextEnabled NOTIFY changed)
    Q_PROPERTY(bool panelPreviousEnabled READ panelPreviousEnabled NOTIFY changed)

    Q_PROPERTY(bool playing READ playing NOTIFY changed)
    Q_PROPERTY(bool audioLoading READ audioLoading NOTIFY changed)
    Q_PROPERTY(bool showStartPrompt READ showStartPrompt NOTIFY changed)
    // The recited ayah and word while playing, else "" and 0.
    Q_PROPERTY(QString highlightedVerseKey READ highlightedVerseKey NOTIFY changed)
    Q_PROPERTY(int highlightedWordPosition READ highlightedWordPosition NOTIFY changed)
    Q_PROPERTY(bool sliderVisible READ sliderVisible NOTIFY changed)
    Q_PROPERTY(double positionMs READ positionMs NOTIFY changed)
    Q_PROPERTY(double durationMs READ durationMs NOTIFY changed)
    Q_PROPERTY(QString positionLabel READ positionLabel NOTIFY changed)
    Q_PROPERTY(QString durationLabel READ durationLabel NOTIFY changed)
    // "Ayah 5" while an ayah is recited, else "".
    Q_PROPERTY(QString ayahChip READ ayahChip NOTIFY changed)
    Q_PROPERTY(bool skipEnabled READ skipEnabled NOTIFY changed)
    Q_PROPERTY(QString reciterChip READ reciterChip NOTIFY changed)
    Q_PROPERTY(QString miniTitle READ miniTitle NOTIFY changed)
    Q_PROPERTY(QString miniSubtitle READ miniSubtitle NOTIFY changed)
    // {name, style, selected} in the order received.
    Q_PROPERTY(QVariantList reciters READ reciters NOTIFY changed)
    // {mode, icon, title, subtitle, selected} for the read mode sheet.
    Q_PROPERTY(QVariantList readModes READ readModes NOTIFY changed)

public:
    using ReadMode = MushafRules::ReadMode;

    static const QString kDefaultReciterName;
    static inline const QString &kMarkFailed = MushafSession::kMarkFailed;
    static inline const QString &kFinishFailed = MushafSession::kFinishFailed;
    static inline const QString &kNoInternet = MushafRecitation::kNoInternet;
    static inline const QString &kAudioFailed = MushafRecitation::kAudioFailed;
    static inline const QString &kSwitchFailed = MushafRecitation::kSwitchFailed;
    static constexpr int kTurnMs = 350;

    explicit MushafViewModel(QObject *parent = nullptr);
    explicit MushafViewModel(MushafServices services, QObject *parent = nullptr);
    ~MushafViewModel() override;

    // Starts the screen on a page with the caller's session; once.
    Q_INVOKABLE void open(int page, const QString &surahName, QObject *reading);
    void open(int page, QString surahName, QuranReadingViewModel *reading);

    int currentPage() const override { return m_currentPage; }
    int readMode() const { return int(m_readMode); }
    ReadMode mode() const override { return m_readMode; }
    bool barsVisible() const { return m_barsVisible; }
    bool swipeEnabled() const { return m_swipeEnabled; }
    void setSwipeEnabled(bool enabled);
    bool landscape() const override { return m_landscape; }
    void setLandscape(bool landscape);
    int spreadFirst() const { return MushafRules::spreadPair(m_currentPage).first; }
    int spreadSecond() const { return MushafRules::spreadPair(m_currentPage).second; }

    QString title() const { return surahNameForPage(m_currentPage); }
    QString subtitle() const;
    QString todayLine() const;
    QString pagePill() const;
    QString pageLabel() const;
    bool previousEnabled() const { return m_currentPage > MushafRules::kFirstPage && !m_session.markingPage(); }
    bool markEnabled() const { return !m_session.markingPage(); }
    bool panelNextEnabled() const { return m_currentPage < MushafRules::kLastPage; }
    bool panelPreviousEnabled() const { return m_currentPage > MushafRules::kFirstPage; }

    bool playing() const { return m_recitation.playing(); }
    bool audioLoading() const { return m_recitation.audioLoading(); }
    bool showStartPrompt() const { return m_recitation.showStartPrompt(); }
    QString highlightedVerseKey() const;
    int highlightedWordPosition() const;
    bool sliderVisible() const { return m_recitation.hasChapterAudio() && m_recitation.durationMs() > 0; }
    double positionMs() const { return double(m_recitation.positionMs()); }
    double durationMs() const { return double(m_recitation.durationMs()); }
    QString positionLabel() const { return MushafRules::formatDuration(m_recitation.positionMs()); }
    QString durationLabel() const { return MushafRules::formatDuration(m_recitation.durationMs()); }
    QString ayahChip() const;
    bool skipEnabled() const { return m_recitation.hasChapterAudio(); }
    QString reciterChip() const;
    QString miniTitle() const;
    QString miniSubtitle() const { return title() + QStringLiteral(" · Full surah"); }
    QVariantList reciters() const;
    QVariantList readModes() const;

    // The state the tests read.
    bool markingPage() const { return m_session.markingPage(); }
    bool finishing() const { return m_session.finishing(); }
    bool leaving() const { return m_session.leaving(); }
    bool settling() const { return m_recitation.settling(); }
    bool programmaticTurn() const { return m_recitation.programmaticTurn(); }
    std::optional<QString> activeVerseKey() const { return m_recitation.activeVerseKey(); }
    std::optional<Reciter> selectedReciter() const { return m_recitation.selectedReciter(); }
    int loadedChapter() const { return m_recitation.loadedChapter(); }
    const QList<Surah> &surahs() const { return m_surahs; }
    QString surahNameForPage(int page) const;
    int chapterForPage(int page) const override;

    // Pages and modes.
    Q_INVOKABLE void goToPage(int page) override;
    Q_INVOKABLE void jumpToPage();
    Q_INVOKABLE void toggleBars() { setBars(!m_barsVisible); }
    Q_INVOKABLE void showBarsTemporarily();
    Q_INVOKABLE void setReadMode(int mode);
    // The pager came to rest on (or passed through) an index.
    Q_INVOKABLE void pagerPageChanged(int index);
    // The continuous list's visible items: {index, leading, trailing}.
    Q_INVOKABLE void continuousItemsChanged(const QVariantList &items);
    void continuousScrolled(const QList<MushafRules::VisibleItem> &items);

    // The session.
    Q_INVOKABLE void markPage(bool advance) { m_session.markPage(advance); }
    Q_INVOKABLE void finish() { m_session.finish(); }
    Q_INVOKABLE void leave(bool home = false) { m_session.leave(home); }

    // Recitation.
    Q_INVOKABLE void toggleAudio() { m_recitation.toggleAudio(); }
    Q_INVOKABLE void startFromVerse(const QString &verseKey) { m_recitation.startFromVerse(verseKey); }
    Q_INVOKABLE void cancelStartPrompt() { m_recitation.cancelStartPrompt(); }
    Q_INVOKABLE void sliderPressed() { m_recitation.sliderPressed(); }
    Q_INVOKABLE void sliderMoved(double ms) { m_recitation.sliderMoved(ms); }
    Q_INVOKABLE void sliderReleased(double ms) { m_recitation.sliderReleased(ms); }
    // ±10 s from the position, inside the audio.
    Q_INVOKABLE void skip(bool forward) { m_recitation.skip(forward); }
    Q_INVOKABLE void chooseReciter(int index) { m_recitation.chooseReciter(index); }
    Q_INVOKABLE void sheetOpened() { haptic(false); }

    // The steps, for tests that wait on them.
    QCoro::Task<> saveLastPage(int page) override;
    QCoro::Task<QuranReadingPosition> positionForPage(int page) override;
    QCoro::Task<std::optional<QString>> firstVerseKeyOnPage(int page) override;
    QCoro::Task<> markPageRead(bool advance) { return m_session.markPageRead(advance); }
    QCoro::Task<> finishReading() { return m_session.finishReading(); }
    QCoro::Task<> leaveScreen(bool home) { return m_session.leaveScreen(home); }
    QCoro::Task<> jumpDialog();
    QCoro::Task<> toggleAudioTask() { return m_recitation.toggleAudioTask(); }
    QCoro::Task<> startAudioFromVerse(QString verseKey)
    {
        return m_recitation.startAudioFromVerse(std::move(verseKey));
    }
    QCoro::Task<> seekToTimestamp(qint64 ms) { return m_recitation.seekToTimestamp(ms); }
    QCoro::Task<> changeReciter(int index) { return m_recitation.changeReciter(index); }

    // The page has closed; also run by the destructor.
    void dispose();
    bool disposed() const { return m_disposed; }

signals:
    void changed();
    // Put the list or pager on an index at once.
    void jumpRequested(int index);
    // Move the list or pager to an index over the time given.
    void animateRequested(int index, int durationMs);

private:
    // The rest of MushafPlace.
    int viewIndex() const override { return m_viewIndex; }
    void setCurrentPage(int page) override;
    void revealBars() override { m_barsVisible = true; }
    void haptic(bool selection) override;

    void setBars(bool visible);
    void prefetchAround(int page);
    void pageShown(int page);
    QCoro::Task<> loadSurahs();
    QCoro::Task<> loadReadMode();
    QCoro::Task<> ensureSurahs();

    MushafServices m_services;
    QPointer<QuranReadingViewModel> m_reading;
    std::shared_ptr<QuranAudioPlayer> m_player;
    QString m_surahName;
    bool m_opened = false;
    bool m_disposed = false;

    int m_currentPage = 1;
    ReadMode m_readMode = ReadMode::HorizontalPage;
    bool m_barsVisible = true;
    bool m_swipeEnabled = true;
    bool m_landscape = false;
    // The index the list or pager last reported.
    int m_viewIndex = 0;
    int m_lastVisiblePage = 0;
    QList<Surah> m_surahs;

    MushafRecitation m_recitation;
    MushafSession m_session;
};
