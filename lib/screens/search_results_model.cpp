/*
 * Runs a search over hadiths, du'as and the Quran and presents it as one filtered card list with a
 * screen state. Typed text waits in a debounce timer, then performSearch() asks the hadith and
 * du'a sources, shows what they found, and only then asks the Quran. Raw finds stay in m_entries
 * and m_quran, from which applyFilter() rebuilds the visible list for the selected tab. A
 * generation number, raised by each new search and by forgetResults(), makes an older search stop
 * when it resumes. Recent searches are kept in the preferences alongside.
 */
#include "screens/search_results_model.h"

#include <QPointer>

#include <algorithm>

#include <chrono>

#include "preferences/preferences.h"
#include "ui/core/navigation/phone_routes.h"
#include "ui/features/content/services/hadith_reads.h"
#include "ui/features/content/view_models/library_home_navigator.h"
#include "utils/crash_reporter.h"
#include "utils/debug_print.h"
#include "utils/guarded.h"
#include "utils/service_locator.h"
#include "utils/shared_stores.h"

namespace {

// A null title marks the tile whose title suggestions() takes from the hadith settings.
struct Suggestion {
    const char *title;
    const char *subtitle;
    const char *icon;
};

// Tile 6 names the first fixed hadith collection; its title comes from the settings.
constexpr Suggestion kSuggestions[] = {
    {"Allah", "Search Quran for mentions of Allah", "menu_book"},
    {"Prayer", "Verses about Salah", "access_time"},
    {"Morning & Evening", "Adhkar for daily protection", "wb_sunny"},
    {"Patience", "Hadiths about Sabr", "favorite_border"},
    {"Forgiveness", "Duas for seeking forgiveness", "spa_outlined"},
    {nullptr, "Authentic hadith collection", "book"},
    {"Travel", "Duas for journey & protection", "flight"},
};

// Splits on single spaces and keeps empty parts, so repeated spaces survive the join; the empty
// check guards the access to the first letter. "two words" becomes "Two Words".
QString capitalisedWords(const QString &text)
{
    QStringList words = text.split(QLatin1Char(' '));
    for (QString &word : words) {
        if (!word.isEmpty())
            word[0] = word.at(0).toUpper();
    }
    return words.join(QLatin1Char(' '));
}

} // namespace

// Sources registered in the locator take precedence over the standard ones, so they can be
// replaced without touching this class.
SearchResultsModel::SearchResultsModel(QObject *parent)
    : SearchResultsModel(sl.isRegistered<SearchSources>() ? *sl.get<SearchSources>() : SearchSources::standard(),
                         QtTimerDriver::instance(), sl.get<LibraryHomeNavigator>(), parent)
{
}

SearchResultsModel::SearchResultsModel(SearchSources sources, TimerDriver &timers,
                                       std::shared_ptr<LibraryHomeNavigator> navigator, QObject *parent)
    : QObject(parent), m_sources(std::move(sources)), m_timers(timers), m_navigator(std::move(navigator))
{
    loadRecent();
}

SearchResultsModel::~SearchResultsModel()
{
    // A nonzero id means a timer is still waiting; it is cancelled so that it does not fire for a
    // model that is gone.
    if (m_debounce)
        m_timers.cancel(m_debounce);
}

// Each change restarts the wait, so quick typing leads to one search for the last text. Setting
// the same text again neither signals nor restarts it.
void SearchResultsModel::setQuery(const QString &text)
{
    if (text == m_query)
        return;
    m_query = text;
    emit queryChanged();
    if (m_debounce)
        m_timers.cancel(m_debounce);
    QPointer<SearchResultsModel> self(this);
    m_debounce = m_timers.start(std::chrono::milliseconds(kDebounceMs), [self]() {
        if (!self)
            return;
        // Marks the timer as spent, so that later code does not cancel an id that has already
        // fired.
        self->m_debounce = 0;
        self->searchNow(self->m_query);
    });
}

// Only fills in the text: unlike setQuery() it starts no timer, so a search has to be started
// separately.
void SearchResultsModel::setInitialQuery(const QString &text)
{
    if (text == m_query)
        return;
    m_query = text;
    emit queryChanged();
}

// Starts the search without waiting for it; an error that leaves performSearch() is left to the
// guard.
void SearchResultsModel::searchNow(const QString &text)
{
    spawnGuarded(QStringLiteral("search failed"), performSearch(text));
}

// The order of the checks is the rule: a running search hides everything else, and the offline
// state comes before any look at the cards. With no hadith or du'a found and the Quran still being
// asked, the answer is Loading; once the Quran has answered with nothing, it becomes NoResults.
int SearchResultsModel::state() const
{
    if (m_loading)
        return Loading;
    if (m_currentQuery.isEmpty())
        return Initial;
    if (m_offline)
        return Offline;
    // The hadith tab of a cycle whose hadith source failed shows the notice alone.
    if (m_filter == Hadiths && m_hadithFailed)
        return Results;
    if (m_list.rowCount() > 0)
        return Results;
    // Nothing is found until every source has answered.
    return m_quranPending ? Loading : NoResults;
}

// Counts the unfiltered finds, not the visible list, so the number on a tab does not change when
// another tab is selected.
qsizetype SearchResultsModel::hadithCount() const
{
    return std::count_if(m_entries.begin(), m_entries.end(),
                         [](const SearchEntry &e) { return e.kind == SearchEntry::HadithKind; });
}

qsizetype SearchResultsModel::duaCount() const
{
    return std::count_if(m_entries.begin(), m_entries.end(),
                         [](const SearchEntry &e) { return e.kind == SearchEntry::DuaKind; });
}

// The counts are read anew on each call; three hadiths give "Hadiths (3)".
QStringList SearchResultsModel::tabLabels() const
{
    const auto label = [](const char *name, qsizetype count) {
        return QString::fromLatin1(name) + QStringLiteral(" (") + QString::number(count) + QLatin1Char(')');
    };
    return {label("All", allCount()), label("Quran", quranCount()), label("Hadiths", hadithCount()),
            label("Duas", duaCount())};
}

bool SearchResultsModel::hadithNotice() const
{
    // The offline state also sets the hadith failure, so it has to be ruled out here, or the
    // notice would appear on top of it. The Quran and du'a tabs do not show it, since their cards
    // are unaffected.
    return m_hadithFailed && !m_loading && !m_offline && !m_currentQuery.isEmpty()
           && (m_filter == All || m_filter == Hadiths);
}

QString SearchResultsModel::noResultsText() const
{
    // Names the query that was searched, which can differ from the text being typed at the moment.
    return QStringLiteral("We couldn't find anything for \"") + m_currentQuery
           + QStringLiteral("\".\nTry different keywords or check your spelling.");
}

QVariantList SearchResultsModel::suggestions()
{
    QVariantList tiles;
    for (const Suggestion &s : kSuggestions) {
        const QString title = s.title ? QString::fromUtf8(s.title) : capitalisedWords(HadithSettings::current().firstFixedKey);
        tiles << QVariantMap{{QStringLiteral("title"), title},
                             {QStringLiteral("subtitle"), QString::fromUtf8(s.subtitle)},
                             {QStringLiteral("icon"), QString::fromLatin1(s.icon)}};
    }
    return tiles;
}

void SearchResultsModel::setAccent(const QColor &accent)
{
    if (accent == m_accent || !accent.isValid())
        return;
    m_accent = accent;
    // The list keeps its own accent for the excerpts, so it must be handed on as well as stored.
    m_list.setAccent(accent);
    emit changed();
}

// The query is taken by value because the coroutine outlives the call that started it. This object
// may be destroyed, or a newer search begun, during any co_await, so members may be touched after
// one only once current() has said yes.
QCoro::Task<> SearchResultsModel::performSearch(QString query)
{
    QPointer<SearchResultsModel> self(this);
    // A blank query counts as no search: forgetting the results also raises the generation, which
    // stops a search still under way.
    if (query.trimmed().isEmpty()) {
        m_revealed = false;
        forgetResults();
        emit changed();
        co_return;
    }
    // If this search is number 5 and another starts while it waits, the member becomes 6; on
    // resuming, 5 no longer matches and the search returns without writing anything.
    const quint64 generation = ++m_generation;
    const auto current = [&self, generation]() { return self && self->m_generation == generation; };
    m_loading = true;
    m_quranPending = false;
    m_currentQuery = query;
    // The last query's cards and counts go at once: none of them answers
    // this query, and the Quran may take seconds to.
    m_quran.clear();
    m_entries.clear();
    m_offline = false;
    m_hadithFailed = false;
    m_list.reset({}, m_currentQuery);
    emit changed();

    // The sources get the lowercased, trimmed text, while the query as typed is kept for display
    // and for the recent list.
    const QString text = query.toLower().trimmed();
    // A local copy, as the member would vanish with the model while a source is still working.
    const SearchSources sources = m_sources;

    QList<Hadith> hadiths;
    // A failure becomes a flag instead of leaving the coroutine, so the du'as are still asked when
    // the hadiths fail, and the other way round.
    bool hadithOk = true;
    try {
        QCoro::Task<QJsonArray> reading = sources.hadithRows(text);
        const QJsonArray rows = co_await std::move(reading);
        // A row that does not read is left out (and logged) as the hadith
        // screens leave it out: it is no failure of the source.
        int skipped = 0;
        hadiths = HadithReads::readRows(rows, skipped);
        if (skipped > 0)
            debugPrint(QStringLiteral("⚠️ Search skipped %1 unreadable hadith rows").arg(skipped));
    } catch (...) {
        hadithOk = false;
        debugPrint(QStringLiteral("Search error: ") + describeException(std::current_exception()));
    }
    if (!current())
        co_return;

    QList<Dua> duas;
    bool duasOk = true;
    try {
        QCoro::Task<QList<Dua>> searching = sources.duas(text);
        duas = co_await std::move(searching);
    } catch (...) {
        duasOk = false;
        debugPrint(QStringLiteral("Search error: ") + describeException(std::current_exception()));
    }
    if (!current())
        co_return;

    // Only the failure of both sources counts as offline; one failure still shows the other's
    // finds. The search ends here: the Quran is not asked and the query is not added to the recent
    // list.
    if (!hadithOk && !duasOk) {
        m_entries.clear();
        m_loading = false;
        m_offline = true;
        m_hadithFailed = true;
        m_list.reset({}, m_currentQuery);
        emit changed();
        co_return;
    }

    QList<SearchEntry> entries;
    for (const Dua &dua : duas) {
        SearchEntry entry;
        entry.kind = SearchEntry::DuaKind;
        entry.dua = dua;
        entries << entry;
    }
    for (const Hadith &hadith : hadiths) {
        SearchEntry entry;
        entry.kind = SearchEntry::HadithKind;
        entry.hadith = hadith;
        entries << entry;
    }
    // Comes after the sources' answers, so a query that was replaced or went offline never enters
    // the recent list.
    saveRecent(query);
    m_entries = std::move(entries);
    m_hadithFailed = !hadithOk;
    m_offline = false;
    m_loading = false;
    // Has to be set before applyFilter(), which emits changed(): a screen reading state() then
    // would otherwise see NoResults while the Quran is still to answer.
    m_quranPending = true;
    // What the first sources found is shown while the Quran is asked.
    applyFilter();
    // With no card on the selected tab yet, this waits until the Quran has answered.
    if (m_list.rowCount() > 0)
        m_revealed = true;
    emit changed();

    QCoro::Task<QList<QuranSearchHit>> asking = sources.quran(text);
    QList<QuranSearchHit> hits = co_await std::move(asking);
    if (!current())
        co_return;
    // Cleared together with storing the hits and before the filter runs, so the state read on its
    // signal is already final.
    m_quranPending = false;
    m_quran = std::move(hits);
    applyFilter();
    m_revealed = true;
    emit changed();
}

// Rebuilds the visible list from finds already held, so changing tabs needs no new search. On the
// All tab verses come first, then hadiths, then du'as, whatever order the sources answered in.
void SearchResultsModel::applyFilter()
{
    QList<SearchEntry> shown;
    const auto addQuran = [&]() {
        for (const QuranSearchHit &hit : m_quran) {
            SearchEntry entry;
            entry.kind = SearchEntry::Quran;
            entry.quran = hit;
            shown << entry;
        }
    };
    const auto addKind = [&](SearchEntry::Kind kind) {
        for (const SearchEntry &entry : m_entries) {
            if (entry.kind == kind)
                shown << entry;
        }
    };
    switch (m_filter) {
    case All:
        addQuran();
        addKind(SearchEntry::HadithKind);
        addKind(SearchEntry::DuaKind);
        break;
    case QuranTab:
        addQuran();
        break;
    case Hadiths:
        addKind(SearchEntry::HadithKind);
        break;
    case Duas:
        addKind(SearchEntry::DuaKind);
        break;
    }
    // Passes the searched query, not the typed one, so highlights match the cards.
    m_list.reset(std::move(shown), m_currentQuery);
    emit changed();
}

void SearchResultsModel::selectFilter(int filter)
{
    // The filter arrives as a plain int; a value outside the four tabs is dropped before the tick
    // and leaves the selection as it is.
    if (filter < All || filter > Duas)
        return;
    tick();
    m_filter = filter;
    applyFilter();
}

void SearchResultsModel::chooseSuggestion(int index)
{
    // Uses the same list the screen shows, so the index matches the tile and the settings-based
    // title is already filled in.
    const QVariantList tiles = suggestions();
    if (index < 0 || index >= tiles.size())
        return;
    tick();
    const QString title = tiles.at(index).toMap().value(QStringLiteral("title")).toString();
    // Puts the title into the search field; the next call starts the search without waiting for
    // the debounce.
    setQuery(title);
    searchNow(title);
}

void SearchResultsModel::chooseRecent(const QString &text)
{
    tick();
    setQuery(text);
    searchNow(text);
}

void SearchResultsModel::removeRecent(const QString &text)
{
    // The match is exact, and only the first one is removed. An unknown text leaves the list as it
    // was, though it is still written and announced.
    const qsizetype at = m_recent.indexOf(text);
    if (at >= 0)
        m_recent.removeAt(at);
    writeRecent();
    emit changed();
    tick();
}

void SearchResultsModel::clearRecent()
{
    // Removes the key instead of storing an empty list; without a store the list in memory is
    // emptied all the same.
    if (Preferences *preferences = Preferences::shared())
        preferences->remove(kRecentKey);
    m_recent.clear();
    emit changed();
    tick();
}

void SearchResultsModel::forgetResults()
{
    // Comes with the reset so that a search still waiting for a source cannot bring its results
    // back. Nothing is emitted here for the model's own state: the callers do that.
    ++m_generation;
    m_entries.clear();
    m_currentQuery.clear();
    m_loading = false;
    m_quranPending = false;
    m_offline = false;
    m_hadithFailed = false;
    m_list.reset({}, QString());
}

void SearchResultsModel::clear()
{
    tick();
    // Done directly, not left to the blank search that setQuery() schedules: that one comes only
    // after the debounce, and not at all when the text is already empty.
    forgetResults();
    emit changed();
    setQuery(QString());
    emit focusRequested();
}

void SearchResultsModel::retry()
{
    tick();
    // Repeats the last searched query, not unsearched text in the field. An offline search keeps
    // its query, which is what makes this possible.
    if (!m_currentQuery.isEmpty())
        searchNow(m_currentQuery);
}

void SearchResultsModel::open(int row)
{
    if (row < 0 || row >= m_list.rowCount())
        return;
    tick();
    // The row counts within the visible list, so it follows the selected tab. A card without a
    // target, or a model without a navigator, gives the tick but opens nothing.
    const std::optional<ReaderTarget> target = SearchResultListModel::targetOf(m_list.entries().at(row));
    if (!target || !m_navigator)
        return;
    spawnGuarded(QStringLiteral("search result failed"), m_navigator->push(target->route, target->args));
}

void SearchResultsModel::loadRecent()
{
    // A stored list longer than the limit is cut at its end, where the oldest searches are; a
    // missing one gives an empty list.
    if (Preferences *preferences = Preferences::shared())
        m_recent = preferences->getStringList(kRecentKey).value_or(QStringList()).mid(0, kMaxRecent);
}

void SearchResultsModel::saveRecent(const QString &query)
{
    if (query.trimmed().isEmpty())
        return;
    // Moves a repeated query to the front instead of listing it twice: with a, b, c stored,
    // searching c gives c, a, b. Case counts, so "Travel" and "travel" are separate entries.
    const qsizetype at = m_recent.indexOf(query);
    if (at >= 0)
        m_recent.removeAt(at);
    m_recent.prepend(query);
    // The newest is at the front, so cutting the end drops the oldest.
    if (m_recent.size() > kMaxRecent)
        m_recent.resize(kMaxRecent);
    writeRecent();
}

void SearchResultsModel::writeRecent()
{
    Preferences *preferences = Preferences::shared();
    // A list that cannot be stored still shows; it is only not kept.
    if (!preferences || !preferences->setStringList(kRecentKey, m_recent))
        debugPrint(QStringLiteral("⚠️ Recent searches could not be saved"));
}

void SearchResultsModel::tick()
{
    // The navigator may be null, in which case the actions still work, only without the tick.
    if (m_navigator)
        m_navigator->lightTick();
}

MIQVERA_PHONE_ROUTE(Page, "SearchResultsScreen", "qrc:/Miqvera/screens/SearchResultsScreen.qml")

#include "moc_search_results_model.cpp"
