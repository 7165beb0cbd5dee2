#pragma once

#include <QColor>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <memory>

#include <QCoroTask>

#include "screens/search_result_list_model.h"
#include "screens/search_sources.h"
#include "utils/timer_driver.h"

class LibraryHomeNavigator;

// The unified search: the field's text with its debounce, one search cycle
// over the hadith table, the du'a pack and the Quran service (one after
// another), the four tabs with their counts, the recent searches and the
// cards with the readers they open.
//
// A cycle applies what it finds only while it is the newest, so a slow
// answer for an older query never overwrites a newer search. A failing
// hadith source does not hide what the du'a and Quran sources found: those
// show under a notice, and only when the hadith and du'a sources both fail
// does the offline view show.
class SearchResultsModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)
    Q_PROPERTY(QString initialQuery READ query WRITE setInitialQuery NOTIFY queryChanged)
    Q_PROPERTY(QString currentQuery READ currentQuery NOTIFY changed)
    Q_PROPERTY(int state READ state NOTIFY changed)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(bool showTabs READ showTabs NOTIFY changed)
    Q_PROPERTY(bool revealed READ revealed NOTIFY changed)
    Q_PROPERTY(int selectedFilter READ selectedFilter NOTIFY changed)
    Q_PROPERTY(QStringList tabLabels READ tabLabels NOTIFY changed)
    Q_PROPERTY(QString resultLine READ resultLine NOTIFY changed)
    Q_PROPERTY(bool hadithNotice READ hadithNotice NOTIFY changed)
    Q_PROPERTY(QString noResultsText READ noResultsText NOTIFY changed)
    Q_PROPERTY(QStringList recentSearches READ recentSearches NOTIFY changed)
    Q_PROPERTY(QVariantList suggestions READ suggestions CONSTANT)
    Q_PROPERTY(SearchResultListModel *results READ results CONSTANT)
    Q_PROPERTY(QColor accent READ accent WRITE setAccent NOTIFY changed)

public:
    enum State { Initial, Loading, Results, NoResults, Offline };
    Q_ENUM(State)
    enum Filter { All, QuranTab, Hadiths, Duas };
    Q_ENUM(Filter)

    static constexpr int kDebounceMs = 400;
    static constexpr qsizetype kMaxRecent = 8;
    static inline const QString kRecentKey = QStringLiteral("recent_searches");

    // Over the locator's sources and navigator and the Qt timers, as the
    // screen creates it.
    explicit SearchResultsModel(QObject *parent = nullptr);
    SearchResultsModel(SearchSources sources, TimerDriver &timers, std::shared_ptr<LibraryHomeNavigator> navigator,
                       QObject *parent = nullptr);
    ~SearchResultsModel() override;

    QString query() const { return m_query; }
    // The field's text: every change restarts the debounce.
    void setQuery(const QString &text);
    // The starting text, taken without a search.
    void setInitialQuery(const QString &text);
    QString currentQuery() const { return m_currentQuery; }
    int state() const;
    bool loading() const { return m_loading; }
    bool showTabs() const { return !m_currentQuery.isEmpty(); }
    bool revealed() const { return m_revealed; }
    int selectedFilter() const { return m_filter; }
    QStringList tabLabels() const;
    QString resultLine() const { return resultsFoundText(m_list.rowCount()); }
    bool hadithNotice() const;
    QString noResultsText() const;
    QStringList recentSearches() const { return m_recent; }
    static QVariantList suggestions();
    SearchResultListModel *results() { return &m_list; }
    QColor accent() const { return m_accent; }
    void setAccent(const QColor &accent);

    qsizetype quranCount() const { return m_quran.size(); }
    qsizetype hadithCount() const;
    qsizetype duaCount() const;
    qsizetype allCount() const { return m_quran.size() + m_entries.size(); }

    // One search cycle for the query as typed; never fails.
    QCoro::Task<> performSearch(QString query);

    Q_INVOKABLE void selectFilter(int filter);
    // A tile or a recent chip: into the field, and searched at once.
    Q_INVOKABLE void chooseSuggestion(int index);
    Q_INVOKABLE void chooseRecent(const QString &text);
    Q_INVOKABLE void removeRecent(const QString &text);
    Q_INVOKABLE void clearRecent();
    // The clear button and "Clear Search": back to the initial state.
    Q_INVOKABLE void clear();
    // "Try Again": the current query once more.
    Q_INVOKABLE void retry();
    // Opens the card's reader, if it has one.
    Q_INVOKABLE void open(int row);

signals:
    void queryChanged();
    void changed();
    // The field should take the focus.
    void focusRequested();

private:
    void loadRecent();
    void saveRecent(const QString &query);
    void writeRecent();
    void applyFilter();
    void searchNow(const QString &text);
    void tick();
    // Drops the results and whatever search is still under way (its answers
    // arrive to a newer generation and are dropped too).
    void forgetResults();

    SearchSources m_sources;
    TimerDriver &m_timers;
    std::shared_ptr<LibraryHomeNavigator> m_navigator;
    TimerDriver::TimerId m_debounce = 0;
    quint64 m_generation = 0;

    QString m_query;
    QString m_currentQuery;
    bool m_loading = false;
    // The Quran source of the newest cycle has not answered yet.
    bool m_quranPending = false;
    bool m_revealed = false;
    bool m_hadithFailed = false;
    bool m_offline = false;
    int m_filter = All;
    QList<SearchEntry> m_entries; // du'a, then hadith
    QList<QuranSearchHit> m_quran;
    QStringList m_recent;
    QColor m_accent{0x00, 0x96, 0x88};
    SearchResultListModel m_list;
};
