#pragma once

#include <QColor>
#include <QList>
#include <QObject>
#include <QQuickItem>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

#include <QCoroTask>

#include "ui/features/content/view_models/reader_entry_list.h"
#include "ui/features/content/view_models/reader_services.h"

class BookmarkRepository;
class Preferences;
class ReaderHost;

// The state shared by the readers: the load with its retry, the page in
// page mode and how the header counts it, the first load's restore of the
// last page read (or of a given entry), the reading settings under the
// reader's preference prefix, the text size by slider and pinch, and the
// bookmark and share flows. A reader subclass gives its entries, its keys
// and its texts.
class ReaderModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A reader's own model is made by its screen.")
    Q_PROPERTY(State state READ state NOTIFY changed)
    // One row per entry, each as the map under the role "entry".
    Q_PROPERTY(ReaderEntryList *entries READ entries CONSTANT)
    Q_PROPERTY(int count READ count NOTIFY entriesChanged)
    Q_PROPERTY(int currentIndex READ currentIndex NOTIFY changed)
    Q_PROPERTY(QString headerTitle READ headerTitle NOTIFY changed)
    Q_PROPERTY(QString positionText READ positionText NOTIFY changed)
    Q_PROPERTY(bool showsProgress READ showsProgress NOTIFY changed)
    Q_PROPERTY(qreal progress READ progress NOTIFY changed)
    Q_PROPERTY(bool canGoPrevious READ canGoPrevious NOTIFY changed)
    Q_PROPERTY(bool canGoNext READ canGoNext NOTIFY changed)
    Q_PROPERTY(qreal fontSize READ fontSize NOTIFY changed)
    Q_PROPERTY(int fontSizeLabel READ fontSizeLabel NOTIFY changed)
    Q_PROPERTY(bool showArabic READ showArabic WRITE setShowArabic NOTIFY changed)
    Q_PROPERTY(bool scrollMode READ scrollMode WRITE setScrollMode NOTIFY changed)
    // Whether the reader's entries carry a grading, and whether it is shown.
    Q_PROPERTY(bool hasGrading READ hasGrading CONSTANT)
    Q_PROPERTY(bool showGrading READ showGrading WRITE setShowGrading NOTIFY changed)
    // Under the spinner while the entries load; empty for none.
    Q_PROPERTY(QString loadingText READ loadingText CONSTANT)
    // Moves on whenever a bookmark of an entry was added or removed.
    Q_PROPERTY(int bookmarkRevision READ bookmarkRevision NOTIFY changed)
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY changed)
    // The accent of the reader's sections and glyphs; invalid for the
    // theme's primary.
    Q_PROPERTY(QColor tint READ tint NOTIFY changed)
    // The entry to open at (its id), given before start; none opens at the
    // last page read.
    Q_PROPERTY(QVariant initialId READ initialIdValue WRITE setInitialId NOTIFY changed)

public:
    enum State { Loading, Failed, Empty, Loaded };
    Q_ENUM(State)

    static constexpr qreal kMinFontSize = 12;
    static constexpr qreal kMaxFontSize = 24;
    static constexpr qreal kDefaultFontSize = 16;
    static constexpr qsizetype kBookmarkTitleLength = 60;

    ~ReaderModel() override;

    // A stored size within 12..24, 16 for one that is no number.
    static qreal storedFontSize(std::optional<double> stored);
    // The Arabic as one line: lines trimmed, blank ones dropped, white space
    // runs made one space.
    static QString formatArabic(const QString &arabic);
    // At most kBookmarkTitleLength units, never ending inside a pair.
    static QString cutTitle(const QString &text);
    // The text up to its first line feed.
    static QString firstLine(const QString &text);

    State state() const { return m_state; }
    ReaderEntryList *entries() const { return m_list; }
    int count() const { return int(m_list->size()); }
    const QList<ReaderEntry> &entryList() const { return m_list->entries(); }
    // The map a view shows an entry by.
    QVariantMap describe(const ReaderEntry &entry) const;
    int currentIndex() const { return m_currentIndex; }
    QString positionText() const;
    bool showsProgress() const { return !m_scrollMode && count() > 0; }
    qreal progress() const;
    bool canGoPrevious() const { return m_currentIndex >= 1; }
    bool canGoNext() const { return m_currentIndex < count() - 1; }
    qreal fontSize() const { return m_fontSize; }
    int fontSizeLabel() const { return qRound(m_fontSize); }
    bool showArabic() const { return m_showArabic; }
    bool scrollMode() const { return m_scrollMode; }
    virtual bool hasGrading() const { return false; }
    bool showGrading() const { return m_showGrading; }
    virtual QString loadingText() const { return {}; }
    int bookmarkRevision() const { return m_bookmarkRevision; }
    QString lastReadKey() const { return m_lastReadKey; }
    QVariant initialIdValue() const;
    void setInitialId(const QVariant &id);
    void setInitialId(std::optional<qint64> id) { m_initialId = id; }

    virtual QString headerTitle() const = 0;
    virtual QString emptyText() const = 0;
    virtual QColor tint() const { return {}; }
    virtual QString bookmarkType() const = 0;
    virtual QString collectionName() const = 0;
    virtual QString bookmarkTitle(const ReaderEntry &entry) const = 0;
    virtual QString shareText(const ReaderEntry &entry) const = 0;
    // "Dua" in "Dua 3 of 9"; the plural in "9 Duas".
    virtual QString entryNoun(bool plural) const
    {
        return plural ? QStringLiteral("Duas") : QStringLiteral("Dua");
    }
    // The snack bar once an entry is saved to a category.
    virtual QString savedText(const QString &categoryName) const { return QStringLiteral("Saved to ") + categoryName; }

    // Reads the settings and starts the first load; the view calls it once
    // it is complete, naming itself as the anchor of what the reader shows.
    Q_INVOKABLE void start(QQuickItem *screen = nullptr);
    // The reading settings and the last-read key, from the preferences.
    void readSettings();
    // A fresh load that restores nothing.
    Q_INVOKABLE void retry();
    // The page view shows page index (a swipe, an arrow or a restore).
    Q_INVOKABLE void pageShown(int index);
    // The slider: whole steps within 12..24.
    Q_INVOKABLE void setFontSize(qreal size);
    void setShowArabic(bool show);
    void setScrollMode(bool scroll);
    void setShowGrading(bool show);
    Q_INVOKABLE void beginPinch();
    Q_INVOKABLE void updatePinch(qreal scale, int pointCount);
    Q_INVOKABLE void endPinch();

    Q_INVOKABLE bool isBookmarked(int index) const;
    // Only an entry with an id can be bookmarked: it is what the bookmark keeps.
    Q_INVOKABLE bool canBookmark(int index) const;
    // Asks to remove an entry's bookmark, or which category to save it to.
    Q_INVOKABLE void toggleBookmark(int index);
    // The "Save to…" rows: {id, name, glyph} per bookmark category.
    Q_INVOKABLE QVariantList pickerRows() const;
    // From the picker and the confirmation: the modal is the sheet or the
    // dialog, closed once the write is done.
    Q_INVOKABLE void saveTo(int index, const QString &categoryId, QObject *modal);
    Q_INVOKABLE void removeBookmark(int index, QObject *modal);
    Q_INVOKABLE void share(int index);
    Q_INVOKABLE void shareCurrent();
    Q_INVOKABLE void openSettings();
    Q_INVOKABLE void back();

    QCoro::Task<> load(bool restore);
    QCoro::Task<> saveBookmark(int index, QString categoryId, QObject *modal);
    QCoro::Task<> deleteBookmark(int index, QObject *modal);

signals:
    void changed();
    void entriesChanged();
    // The first load asks the page view to move there: animated from the
    // first page (reporting each page it passes), or at once; in scroll mode
    // the list shows that entry first.
    void restoreRequested(int index, bool animated);

protected:
    // Settings are kept under the prefix ("dua_": "dua_font_size", ...).
    ReaderModel(ReaderServices services, QString settingsPrefix, QObject *parent);

    // The key of the last page read, known once the reader's subject is set.
    virtual QString lastReadKeyName() const = 0;

    // The reader's entries in reading order; may throw.
    virtual QCoro::Task<QList<ReaderEntry>> fetchEntries() = 0;
    // Whether an entry without translation still shows and shares its label.
    virtual bool alwaysShowsTranslation() const { return false; }
    // Whether the list of scroll mode opens at the entry asked for (rather
    // than at its top, which restores nothing).
    virtual bool scrollOpensAtInitial() const { return false; }
    // The entry to open at when the loaded entries lack it; none by default.
    virtual QCoro::Task<std::optional<ReaderEntry>> fetchMissing(qint64 id);
    // After the settings are read from the store (and before any load).
    virtual void settingsRead(Preferences &) {}
    // After the page turned to has been stored as the last one read.
    virtual void progressSaved(int) {}
    void writePreference(const QString &key, const QVariant &value) const;
    // The shared part of a share text: the Arabic as stored, the
    // transliteration, the translation and the reference, each when there,
    // then the application's closing lines.
    QString sharedTexts(const ReaderEntry &entry) const;

private:
    QString contentId(const ReaderEntry &entry) const;
    const ReaderEntry *entryAt(int index) const;
    void setSize(qreal size);

    ReaderServices m_services;
    QString m_settingsPrefix;
    QString m_lastReadKey;
    std::optional<qint64> m_initialId;
    ReaderEntryList *m_list;
    State m_state = Loading;
    int m_currentIndex = 0;
    qreal m_fontSize = kDefaultFontSize;
    std::optional<qreal> m_pinchBase;
    bool m_showArabic = true;
    bool m_scrollMode = false;
    bool m_showGrading = true;
    int m_bookmarkRevision = 0;
    quint64 m_generation = 0;
};
