/*
 * Turns the view model's state into cards and rows for the Quran home, and turns taps into
 * navigation. Each change signal from the view model runs recompute(), which rebuilds the texts,
 * replaces the row lists if they differ and refreshes the list model for the selected tab. Taps
 * look up the surah or juz in the view model's lists and go out through the navigator. The
 * coroutines can outlive the presenter, so they hold their own shared pointers and check a
 * QPointer after waiting before they touch it again.
 */
#include "ui/features/quran/view_models/quran_home_presenter.h"

#include <QPointer>

#include <algorithm>
#include <exception>

#include "data/repositories/quran/quran_reading_repository.h"
#include "data/repositories/quran/quran_repository.h"
#include "ui/core/navigation/phone_routes.h"
#include "ui/core/user_action.h"
#include "ui/features/quran/kit/quran_style.h"
#include "ui/features/quran/view_models/quran_home_navigator.h"
#include "ui/features/quran/view_models/quran_home_view_model.h"
#include "utils/guarded.h"
#include "utils/service_locator.h"
#include "utils/timer_driver.h"

const QString QuranHomePresenter::kEmptyNotice =
    QStringLiteral("No matches. Try a surah name or an ayah like 7:116.");
const QString QuranHomePresenter::kPageFailed = QStringLiteral("Could not open this page. Please retry.");
const QString QuranHomePresenter::kGoalFailed = QStringLiteral("Could not save your goal. Please retry.");

namespace {

QVariantMap readerArgs(const Surah &surah, int ayah)
{
    return {{QStringLiteral("surahName"), surah.name},
            {QStringLiteral("chapter"), surah.number},
            {QStringLiteral("ayah"), ayah}};
}

// A whole number in decimal, nothing else.
std::optional<int> queryWholeNumber(const QString &text)
{
    // The flag separates a real 0 from text that toInt() refuses, since both return 0.
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

} // namespace

QuranHomePresenter::QuranHomePresenter(QObject *parent)
    : QuranHomePresenter(sl.get<QuranRepository>(), sl.get<QuranReadingRepository>(), QtTimerDriver::instance(),
                         std::make_shared<PhoneQuranHomeNavigator>(), parent)
{
}

// m_model is declared before the repositories, so it is initialised first and copies both pointers
// before they are moved from. Reordering the members would hand it empty pointers.
QuranHomePresenter::QuranHomePresenter(std::shared_ptr<QuranRepository> quran,
                                       std::shared_ptr<QuranReadingRepository> reading, TimerDriver &timers,
                                       std::shared_ptr<QuranHomeNavigator> navigator, QObject *parent)
    : QObject(parent),
      m_model(std::make_unique<QuranHomeViewModel>(quran, reading, timers)),
      m_quran(std::move(quran)),
      m_reading(std::move(reading)),
      m_navigator(std::move(navigator))
{
    // Connected before the load starts, so that no change made by the load is missed. The direct
    // recompute() fills the card and rows from the starting state.
    connect(m_model.get(), &QuranHomeViewModel::changed, this, &QuranHomePresenter::recompute);
    recompute();
    spawnGuarded(QStringLiteral("quran home load"), load());
}

// Runs while the members still exist; the view model itself is destroyed after this body.
QuranHomePresenter::~QuranHomePresenter() { m_model->dispose(); }

bool QuranHomePresenter::loading() const { return m_model->loading(); }
QString QuranHomePresenter::error() const { return m_model->error(); }
int QuranHomePresenter::tab() const { return m_model->tab(); }

bool QuranHomePresenter::showEmptyNotice() const
{
    // Tests the filtered rows as last stored by recompute(), not the view model's lists directly.
    switch (m_model->tab()) {
    case QuranHomeViewModel::kJuzTab:
        return m_juzRows.isEmpty();
    case QuranHomeViewModel::kPageTab:
        return m_pageRows.isEmpty();
    default:
        return m_surahRows.isEmpty();
    }
}

void QuranHomePresenter::recompute()
{
    // Today is taken afresh on every change, the midnight one included.
    const QDateTime now = m_model->now();
    // The card and the week share one moment, so they cannot fall on different days around
    // midnight.
    m_dailyCard = QuranDailyCardModel::build(m_model->progress(), now);
    m_week = QuranReadingWeekModel::build(m_model->progress(), now);

    QList<QuranSurahRow> surahRows;
    for (const Surah &surah : m_model->filteredSurahs())
        surahRows.append(QuranSurahRow::of(surah));
    QList<QuranListRow> juzRows;
    for (const Juz &juz : m_model->filteredJuzs())
        juzRows.append({juz.number, QStringLiteral("Juz %1").arg(juz.number), juz.getDescription(m_model->surahs())});
    QList<QuranListRow> pageRows;
    for (int page : m_model->filteredPages())
        pageRows.append({page, QStringLiteral("Page %1").arg(page), QStringLiteral("Juz %1").arg(quranJuzForPage(page))});
    // The lists are handed over again only when they changed, so a progress
    // update does not rebuild the rows under the reader's thumb.
    if (surahRows != m_surahRows || juzRows != m_juzRows || pageRows != m_pageRows) {
        // The members are replaced before the signal, so a handler reading the row properties gets
        // the new lists.
        m_surahRows = std::move(surahRows);
        m_juzRows = std::move(juzRows);
        m_pageRows = std::move(pageRows);
        emit rowsChanged();
    }
    // Built from the stored lists after the replacement above, and on every run, because a tab
    // change alters what is shown even when no list differs.
    QVariantList shown;
    if (m_model->tab() == QuranHomeViewModel::kJuzTab) {
        for (const QuranListRow &row : std::as_const(m_juzRows))
            shown.append(QVariant::fromValue(row));
    } else if (m_model->tab() == QuranHomeViewModel::kPageTab) {
        for (const QuranListRow &row : std::as_const(m_pageRows))
            shown.append(QVariant::fromValue(row));
    } else {
        for (const QuranSurahRow &row : std::as_const(m_surahRows))
            shown.append(QVariant::fromValue(row));
    }
    m_rows.setRows(shown, m_model->tab());
    // Emitted last, when the cards, rows and list model all agree with the view model.
    emit changed();
}

QCoro::Task<> QuranHomePresenter::load()
{
    QCoro::Task<> loading = m_model->load();
    co_await std::move(loading);
}

// Reuses the load of the constructor, started here as a user action.
void QuranHomePresenter::retry() { user_action::spawn(QStringLiteral("quran home load"), load()); }

void QuranHomePresenter::search(const QString &text) { m_model->search(text); }

void QuranHomePresenter::selectTab(int tab)
{
    // Only the three tabs exist; QML is a boundary.
    if (tab < QuranHomeViewModel::kSurahTab || tab > QuranHomeViewModel::kPageTab)
        return;
    m_model->selectTab(tab);
}

void QuranHomePresenter::back() { m_navigator->leave(); }

void QuranHomePresenter::openBookmarks() { m_navigator->push(QStringLiteral("BookmarksScreen"), {}); }

void QuranHomePresenter::openReference() { m_navigator->push(QStringLiteral("QuranReferenceScreen"), {}); }

// The pointer leads into the view model's own list, so it must be used at once and not kept across
// a co_await. An unknown number gives null.
const Surah *QuranHomePresenter::surahNumbered(int number) const
{
    const QList<Surah> &surahs = m_model->surahs();
    const auto found =
        std::find_if(surahs.begin(), surahs.end(), [number](const Surah &surah) { return surah.number == number; });
    return found == surahs.end() ? nullptr : &*found;
}

void QuranHomePresenter::openAt(const Surah &surah, int ayah)
{
    // The inner max keeps the upper bound at 1 or more, since std::clamp needs its bounds in order
    // even for a surah with no ayah count. Ayah 300 in a surah of 206 opens at 206.
    const int clamped = std::clamp(ayah, 1, std::max(1, surah.ayahCount));
    m_navigator->push(QStringLiteral("QuranTranslationScreen"), readerArgs(surah, clamped));
}

int QuranHomePresenter::ayahFromQuery(const QString &query)
{
    if (!query.contains(QLatin1Char(':')))
        return 1;
    // Section -1 is the part after the last colon: "7:116" gives 116, while "7:" leaves an empty
    // text and gives 1.
    return queryWholeNumber(query.section(QLatin1Char(':'), -1)).value_or(1);
}

void QuranHomePresenter::openSurah(int number)
{
    // The search text still in force picks the ayah, whichever surah is tapped; openAt() then
    // limits it to that surah's length.
    if (const Surah *surah = surahNumbered(number))
        openAt(*surah, ayahFromQuery(m_model->query()));
}

int QuranHomePresenter::juzStartAyah(const Juz &juz, int chapter)
{
    // The mapping's chapters are texts, so the number is converted once for the comparison. A
    // range such as "142-252" yields 142, the part before its first hyphen.
    const QString key = QString::number(chapter);
    for (const auto &[mappedChapter, range] : juz.verseMapping) {
        if (mappedChapter == key)
            return queryWholeNumber(range.section(QLatin1Char('-'), 0, 0)).value_or(1);
    }
    return 1;
}

void QuranHomePresenter::openJuz(int number)
{
    const QList<Juz> &juzs = m_model->juzs();
    const auto juz = std::find_if(juzs.begin(), juzs.end(), [number](const Juz &item) { return item.number == number; });
    if (juz == juzs.end())
        return;
    int chapter = 0;
    try {
        // firstChapter() is called inside the try because it may throw on the stored mapping.
        chapter = juz->firstChapter();
    } catch (const std::exception &) {
        // A mapping whose chapter is no number opens nothing.
        return;
    }
    if (const Surah *surah = surahNumbered(chapter))
        openAt(*surah, juzStartAyah(*juz, chapter));
}

QCoro::Task<> QuranHomePresenter::openPageAt(int page)
{
    // The presenter may be destroyed while the fetch is awaited. The QPointer then turns null, and
    // the shared copies keep the repository and navigator alive for the coroutine.
    QPointer<QuranHomePresenter> self(this);
    const std::shared_ptr<QuranRepository> quran = m_quran;
    const std::shared_ptr<QuranHomeNavigator> navigator = m_navigator;
    std::optional<QuranPage> content;
    try {
        QCoro::Task<QuranPage> fetching = quran->fetchPage(page);
        content = co_await std::move(fetching);
    } catch (const std::exception &) {
        // A failed fetch joins the path of a page without verses, and both end in the same snack
        // bar.
        content.reset();
    }
    // A result that arrives after the home left is dropped.
    if (!self)
        co_return;
    const Surah *surah = nullptr;
    int ayah = 1;
    if (content && !content->verses.isEmpty()) {
        const QuranVerse &first = content->verses.first();
        // The chapter is the part of the verse key before its first colon, so "2:142" looks up
        // surah 2. The ayah comes from the verse's own number.
        if (const std::optional<int> chapter = queryWholeNumber(first.verseKey.section(QLatin1Char(':'), 0, 0)))
            surah = surahNumbered(*chapter);
        ayah = int(first.verseNumber);
    }
    // Also reached when the chapter cannot be read or matches no loaded surah.
    if (!surah) {
        navigator->showSnackBar(kPageFailed);
        co_return;
    }
    openAt(*surah, ayah);
}

void QuranHomePresenter::openPage(int page) { user_action::spawn(QStringLiteral("quran page open"), openPageAt(page)); }

void QuranHomePresenter::continueReading()
{
    const QList<Surah> &surahs = m_model->surahs();
    // Nothing is loaded to open yet, and surahs.first() below needs a list that is not empty.
    if (surahs.isEmpty())
        return;
    const std::optional<QuranReadingPosition> &place = m_model->progress().position;
    // With no stored place this opens chapter 1 at ayah 1. A stored chapter missing from the list
    // falls back to the first surah, with the stored ayah still limited by openAt().
    const Surah *surah = surahNumbered(place ? place->chapter : 1);
    openAt(surah ? *surah : surahs.first(), place ? place->ayah : 1);
}

std::optional<int> QuranHomePresenter::goalFromText(const QString &text)
{
    // Spaces around the number are accepted, so " 25 " gives 25, while "25.5", 0 and 101 give
    // none.
    const std::optional<int> goal = queryWholeNumber(text.trimmed());
    if (!goal || *goal < QuranReadingProgress::kMinGoal || *goal > QuranReadingProgress::kMaxGoal)
        return std::nullopt;
    return goal;
}

QCoro::Task<> QuranHomePresenter::askGoal()
{
    // Guards the two waits below, the dialog and the save, during either of which the home may
    // close.
    QPointer<QuranHomePresenter> self(this);
    const std::shared_ptr<QuranReadingRepository> reading = m_reading;
    const std::shared_ptr<QuranHomeNavigator> navigator = m_navigator;
    QCoro::Task<std::optional<int>> asking = navigator->askGoal(m_model->progress().dailyGoal);
    const std::optional<int> goal = co_await std::move(asking);
    // A cancelled dialog and a home that has gone both end here, before anything is saved.
    if (!goal || !self)
        co_return;
    bool saved = true;
    try {
        QCoro::Task<> saving = reading->setGoal(*goal);
        co_await std::move(saving);
    } catch (const std::exception &) {
        // Only noted here; the message waits for the check below that the home still exists.
        saved = false;
    }
    // The new goal arrives through the progress stream; only a failure is told here.
    if (!saved && self)
        navigator->showSnackBar(kGoalFailed);
}

void QuranHomePresenter::editGoal() { user_action::spawn(QStringLiteral("quran goal"), askGoal()); }

QCoro::Task<> QuranHomePresenter::chooseSurahToRecite()
{
    QPointer<QuranHomePresenter> self(this);
    const std::shared_ptr<QuranHomeNavigator> navigator = m_navigator;
    // Every surah, whatever the search hides on the home.
    const QList<Surah> surahs = m_model->surahs();
    QList<QuranSurahRow> rows;
    for (const Surah &surah : surahs)
        rows.append(QuranSurahRow::of(surah));
    QCoro::Task<std::optional<int>> choosing = navigator->chooseSurah(rows);
    const std::optional<int> chapter = co_await std::move(choosing);
    if (!chapter || !self)
        co_return;
    const auto surah = std::find_if(surahs.begin(), surahs.end(),
                                    [&chapter](const Surah &item) { return item.number == *chapter; });
    // The recitation begins at ayah 1; the search text has no say here, unlike in openSurah().
    if (surah != surahs.end())
        navigator->push(QStringLiteral("QuranFreeRecitationScreen"), readerArgs(*surah, 1));
}

void QuranHomePresenter::chooseFreeRecitation()
{
    user_action::spawn(QStringLiteral("quran free recitation"), chooseSurahToRecite());
}

// The dialog and sheet names must match the strings PhoneQuranHomeNavigator asks for, and nothing
// checks that at compile time.
MIQVERA_PHONE_ROUTE(Page, "QuranSurahListScreen", "qrc:/Miqvera/ui/features/quran/views/QuranSurahListScreen.qml")
MIQVERA_PHONE_ROUTE(Dialog, "QuranGoalDialog", "qrc:/Miqvera/ui/features/quran/views/QuranGoalDialog.qml")
MIQVERA_PHONE_ROUTE(Sheet, "QuranSurahChooserSheet",
                    "qrc:/Miqvera/ui/features/quran/views/QuranSurahChooserSheet.qml")

#include "moc_quran_home_presenter.cpp"
