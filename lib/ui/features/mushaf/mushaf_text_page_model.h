#pragma once

#include <QColor>
#include <QHash>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <memory>
#include <optional>

#include "domain/models/quran/quran_verse.h"
#include "ui/features/mushaf/mushaf_text_lines.h"

class QuranFontLoader;
class QuranRepository;
class TimerDriver;

// One mushaf page set as text: the page's words line for line in its own
// glyph font once that is registered (else in the Quran face from the
// words' Uthmani text), the banners and basmala before each surah that
// starts on it, the recited verse and word coloured, and every word a tap
// target while the reader asks for the verse to recite from.
//
// A page shown as the current page never switches fonts while it lives; a
// page made ahead beside it switches as soon as its font arrives. Waiting
// for the font never holds the page back more than 120 ms beyond its data.
class MushafTextPageModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int page READ page WRITE setPage NOTIFY pageChanged)
    // What a property changes decides its signal: a page's size or height
    // mode moves only the metrics (layoutChanged), so its words are not set
    // again; what a word shows or how it is coloured changes its lines
    // (linesChanged).
    Q_PROPERTY(QString highlightedVerseKey MEMBER m_highlightedVerseKey WRITE setHighlightedVerseKey NOTIFY
                   linesChanged)
    // The recited word's position in its verse; 0 for none.
    Q_PROPERTY(int highlightedWordPosition MEMBER m_highlightedWordPosition WRITE setHighlightedWordPosition NOTIFY
                   linesChanged)
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged)
    Q_PROPERTY(bool naturalHeight MEMBER m_naturalHeight WRITE setNaturalHeight NOTIFY layoutChanged)
    Q_PROPERTY(bool versePicking MEMBER m_versePicking WRITE setVersePicking NOTIFY linesChanged)
    // Whether the reader listens for a picked verse (verseTapped).
    Q_PROPERTY(bool verseTapEnabled MEMBER m_verseTapEnabled WRITE setVerseTapEnabled NOTIFY linesChanged)
    Q_PROPERTY(bool dark MEMBER m_dark WRITE setDark NOTIFY linesChanged)
    Q_PROPERTY(double pageWidth MEMBER m_width WRITE setPageWidth NOTIFY layoutChanged)
    Q_PROPERTY(double pageHeight MEMBER m_height WRITE setPageHeight NOTIFY layoutChanged)

    Q_PROPERTY(bool loading READ loading NOTIFY stateChanged)
    Q_PROPERTY(bool fontReady READ fontReady NOTIFY stateChanged)
    Q_PROPERTY(bool shown READ shown NOTIFY stateChanged)
    // The failure's text; a page that failed without one names its number.
    Q_PROPERTY(QString errorText READ errorText NOTIFY stateChanged)
    Q_PROPERTY(bool openingBanner READ openingBanner NOTIFY stateChanged)
    // The opening pages' few lines stand in the middle of a full page's height.
    Q_PROPERTY(bool centred READ centred NOTIFY stateChanged)
    // The one size of all the page's lines: the largest its widest line allows.
    Q_PROPERTY(double fontSize READ fontSize NOTIFY layoutChanged)
    // Each slot's height: a line of the face in the continuous list; in the
    // pager at least that, and the page's height shared by its slots when it
    // has more (a full page's 15 on the opening pages).
    Q_PROPERTY(double slotHeight READ slotHeight NOTIFY layoutChanged)
    // The page's lines of words, and its banners and basmalas, each at its
    // slot among lineCount slots from the top. None while the page has no
    // width: it has no room to show them, and words set before it is sized
    // would be set again at their size.
    Q_PROPERTY(MushafTextLines *wordLines READ wordLines CONSTANT)
    Q_PROPERTY(MushafTextLines *ornaments READ ornaments CONSTANT)
    Q_PROPERTY(int lineCount READ lineCount NOTIFY linesChanged)
    Q_PROPERTY(bool tappable READ tappable NOTIFY linesChanged)
    Q_PROPERTY(QColor ink READ ink NOTIFY linesChanged)
    Q_PROPERTY(QColor gold READ gold NOTIFY linesChanged)
    Q_PROPERTY(QString fallbackFamily READ fallbackFamily CONSTANT)

public:
    struct Services {
        std::shared_ptr<QuranRepository> repository;
        std::shared_ptr<QuranFontLoader> fonts;
        TimerDriver *timers = nullptr;
    };

    static constexpr int kFontWaitMs = 120;
    // Opens when the page's font is settled or the wait is over.
    struct FontGate;

    // From the service locator (QML); tests pass their own.
    explicit MushafTextPageModel(QObject *parent = nullptr);
    MushafTextPageModel(Services services, QObject *parent = nullptr);
    ~MushafTextPageModel() override;

    int page() const { return m_page; }
    void setPage(int page);
    bool active() const { return m_active; }
    void setActive(bool active);
    void setHighlightedVerseKey(const QString &key);
    void setHighlightedWordPosition(int position);
    void setNaturalHeight(bool natural);
    void setVersePicking(bool picking);
    void setVerseTapEnabled(bool enabled);
    void setDark(bool dark);
    void setPageWidth(double width);
    void setPageHeight(double height);

    bool loading() const { return m_loading; }
    bool fontReady() const { return m_fontReady; }
    bool shown() const { return !m_loading && m_pageData && m_error.isEmpty(); }
    QString errorText() const;
    bool openingBanner() const { return m_page == 1; }
    bool centred() const;
    double fontSize() const;
    double slotHeight() const;
    // One entry per slot, empty ones too.
    QList<MushafLine> lines() const;
    MushafTextLines *wordLines() { return &m_wordLines; }
    MushafTextLines *ornaments() { return &m_ornaments; }
    int lineCount() const { return m_lineCount; }
    bool tappable() const { return m_versePicking && m_verseTapEnabled; }
    // Words of one line as one styled text: the ink's words plain, the
    // others in spans of their colour.
    static QString joinedLineText(const QList<MushafWordCell> &words);
    QColor ink() const;
    QColor gold() const;
    QColor recited() const;
    QString fallbackFamily() const;

    // Starts the page: at once from memory when its data and font are
    // there, else loads. QML calls it when the view is complete.
    Q_INVOKABLE void start();
    Q_INVOKABLE void retry();
    // A word was tapped: reported only while picking with a listener.
    Q_INVOKABLE void tapWord(const QString &verseKey);

signals:
    void pageChanged();
    void activeChanged();
    void layoutChanged();
    void linesChanged();
    void stateChanged();
    void verseTapped(const QString &verseKey);

private:
    void load();
    QCoro::Task<> prepareFont(std::shared_ptr<FontGate> gate);
    QCoro::Task<> loadSurahNames();
    void setPageData(std::optional<QuranPage> data);
    // The load state changed, and with it the page's metrics and lines.
    void emitLoadChanged();
    // Sets the views' lines from the page's, then says so.
    void changeLines();
    void measureLines(const QList<MushafLine> &lines);

    Services m_services;
    int m_page = 1;
    QString m_highlightedVerseKey;
    int m_highlightedWordPosition = 0;
    bool m_active = false;
    bool m_everActive = false;
    bool m_naturalHeight = false;
    bool m_versePicking = false;
    bool m_verseTapEnabled = false;
    bool m_dark = false;
    double m_width = 0;
    double m_height = 0;

    bool m_started = false;
    bool m_loading = true;
    bool m_fontReady = false;
    QString m_error;
    std::optional<QuranPage> m_pageData;
    // The slots of the page's plan; a full page's 15 until its data is had.
    int m_slotCount = 15;
    QHash<int, QString> m_surahNames;
    // The widest line of the page in ems (0 until its lines are had) and
    // the face its lines are drawn in.
    double m_widestEm = 0;
    QString m_lineFamily;
    MushafTextLines m_wordLines;
    MushafTextLines m_ornaments;
    int m_lineCount = 0;
};
