/*
 * Drives the mushaf screen: it holds the current page, the read mode, the bars and the surah list,
 * and serves as the MushafPlace of its recitation and its session. Page reports from the view
 * enter through pagerPageChanged or continuousItemsChanged and reach pageShown, which saves the
 * place and warms the neighbours; a pager turn may also move the audio. Requests to the view leave
 * as jumpRequested and animateRequested. open() takes effect once and dispose() ends it;
 * coroutines that touch members after a wait check a MushafMount first.
 */
#include "ui/features/mushaf/view_models/mushaf_view_model.h"

#include <QDebug>

#include <algorithm>

#include "data/repositories/quran/quran_repository.h"
#include "data/services/phone/app_lifecycle.h"
#include "data/services/phone/haptics.h"
#include "data/services/quran/quran_audio_player.h"
#include "preferences/preferences.h"
#include "ui/core/navigation/phone_routes.h"
#include "ui/core/user_action.h"
#include "ui/features/quran/kit/quran_style.h"
#include "ui/features/quran/view_models/quran_reading_view_model.h"
#include "utils/guarded.h"

const QString MushafViewModel::kDefaultReciterName = QStringLiteral("Mishari Rashid al-Afasy");

namespace {

// Keys of stored preferences: changing either one loses the page or mode already saved on the
// device.
const QString kMushafLastPageKey = QStringLiteral("mushaf_last_page");
const QString kMushafReadModeKey = QStringLiteral("mushaf_read_mode");

// The failures of background steps are theirs alone: the reader goes on.
QCoro::Task<> mushafIgnoreFailure(QCoro::Task<> task)
{
    try {
        co_await std::move(task);
    } catch (const std::exception &) {
    }
}

// Turns the fetch into a task without a result, which mushafIgnoreFailure can take. The frame's
// shared pointer keeps the repository alive until the page arrives.
QCoro::Task<> mushafFetchPage(std::shared_ptr<QuranRepository> repository, int page)
{
    QCoro::Task<QuranPage> fetching = repository->fetchPage(page);
    co_await std::move(fetching);
}

// The frame holds its own reference, so the player can finish disposing after the view model that
// started this is destroyed.
QCoro::Task<> mushafDisposePlayer(std::shared_ptr<QuranAudioPlayer> player)
{
    QCoro::Task<> disposing = player->dispose();
    co_await std::move(disposing);
}

} // namespace

MushafViewModel::MushafViewModel(QObject *parent) : MushafViewModel(MushafServices::defaults(), parent) {}

// The recitation and the session copy m_services, not the parameter, which has been moved from;
// members are built in the order of their declaration, so m_services must be declared before both.
// They receive *this while it is still being built, so their constructors may store the reference
// but must not call through it.
MushafViewModel::MushafViewModel(MushafServices services, QObject *parent)
    : QObject(parent), m_services(std::move(services)), m_recitation(m_services, *this), m_session(m_services, *this)
{
    connect(&m_recitation, &MushafRecitation::changed, this, &MushafViewModel::changed);
    connect(&m_session, &MushafSession::changed, this, &MushafViewModel::changed);
    connect(&m_recitation, &MushafRecitation::jumpRequested, this, &MushafViewModel::jumpRequested);
    connect(&m_recitation, &MushafRecitation::animateRequested, this, &MushafViewModel::animateRequested);
}

// Covers destruction without an explicit dispose(); after one, the m_disposed check makes this do
// nothing.
MushafViewModel::~MushafViewModel() { dispose(); }

// Takes the model as a plain QObject. qobject_cast gives null for an object of another type, and
// the other open() then returns without opening.
void MushafViewModel::open(int page, const QString &surahName, QObject *reading)
{
    open(page, QString(surahName), qobject_cast<QuranReadingViewModel *>(reading));
}

void MushafViewModel::open(int page, QString surahName, QuranReadingViewModel *reading)
{
    // A second call, a call after dispose() or one without a reading model changes nothing, so
    // signals are not connected twice.
    if (m_opened || m_disposed || !reading)
        return;
    m_opened = true;
    m_reading = reading;
    m_surahName = std::move(surahName);
    connect(reading, &QuranReadingViewModel::changed, this, &MushafViewModel::changed);
    if (m_services.lifecycle) {
        connect(m_services.lifecycle.get(), &AppLifecycle::resumed, this,
                [this]() { m_session.lifecycleChanged(true); });
        connect(m_services.lifecycle.get(), &AppLifecycle::paused, this,
                [this]() { m_session.lifecycleChanged(false); });
    }
    // One player is shared by the session, which pauses it, and the recitation, which plays it;
    // dispose() below starts its disposal.
    m_player = m_services.player ? m_services.player() : nullptr;
    m_session.open(reading, m_player);

    // Pages count from 1 and view indexes from 0, so page 10 is index 9. Both are set before
    // saveLastPage starts, since it compares its page with m_currentPage, and before the view's
    // first report, which then counts as no turn.
    m_currentPage = MushafRules::clampPage(page);
    m_viewIndex = m_currentPage - 1;

    spawnGuarded(QStringLiteral("mushaf surahs"), loadSurahs());
    spawnGuarded(QStringLiteral("mushaf read mode"), loadReadMode());
    spawnGuarded(QStringLiteral("mushaf last page"), saveLastPage(m_currentPage));
    m_recitation.open(m_player);
    prefetchAround(m_currentPage);
    emit changed();
}

void MushafViewModel::dispose()
{
    if (m_disposed)
        return;
    m_disposed = true;
    m_session.dispose();
    if (m_services.lifecycle)
        disconnect(m_services.lifecycle.get(), nullptr, this, nullptr);
    if (m_reading)
        disconnect(m_reading, nullptr, this, nullptr);
    // The recitation stops following the player before the player is disposed of, so reports made
    // during its shutdown change nothing here.
    m_recitation.dispose();
    if (m_player)
        spawnGuarded(QStringLiteral("mushaf player"), mushafDisposePlayer(m_player));
}

// A failed load is dropped: surahNameForPage falls back to the name given to open(), and
// ensureSurahs asks again when a position needs the list.
QCoro::Task<> MushafViewModel::loadSurahs()
{
    const MushafMount mount(this);
    const std::shared_ptr<QuranRepository> repository = m_services.repository;
    try {
        QCoro::Task<QList<Surah>> fetching = repository->fetchSurahList();
        const QList<Surah> surahs = co_await std::move(fetching);
        if (!mount)
            co_return;
        m_surahs = surahs;
        emit changed();
    } catch (const std::exception &) {
    }
}

// Unlike loadSurahs, lets a failed fetch throw to the caller, because positionForPage cannot name
// the surah without the list.
QCoro::Task<> MushafViewModel::ensureSurahs()
{
    if (!m_surahs.isEmpty())
        co_return;
    const MushafMount mount(this);
    const std::shared_ptr<QuranRepository> repository = m_services.repository;
    QCoro::Task<QList<Surah>> fetching = repository->fetchSurahList();
    const QList<Surah> surahs = co_await std::move(fetching);
    // The load started by open() may have filled the list during the wait; that list is then kept.
    if (mount && m_surahs.isEmpty()) {
        m_surahs = surahs;
        emit changed();
    }
}

// Does its work without waiting; the closing co_return is what makes it a coroutine, as its Task
// return type needs.
QCoro::Task<> MushafViewModel::loadReadMode()
{
    if (m_services.preferences) {
        m_readMode = MushafRules::readModeFromStored(m_services.preferences->getInt(kMushafReadModeKey));
        emit changed();
    }
    co_return;
}

// Starts the page and the font of each target without waiting for them, so one slow or failed step
// does not hold back the others. The order of the targets decides which requests go out first.
void MushafViewModel::prefetchAround(int page)
{
    const std::shared_ptr<QuranRepository> repository = m_services.repository;
    for (const int target : MushafRules::prefetchOrder(page)) {
        if (repository)
            spawnGuarded(QStringLiteral("mushaf prefetch"), mushafIgnoreFailure(mushafFetchPage(repository, target)));
        if (m_services.loadFont)
            spawnGuarded(QStringLiteral("mushaf prefetch font"), mushafIgnoreFailure(m_services.loadFont(target)));
    }
}

// Changes the page without saving it or moving the view, and leaves m_viewIndex as it is.
// pageShown adds the saving and the prefetching.
void MushafViewModel::setCurrentPage(int page)
{
    m_currentPage = MushafRules::clampPage(page);
    emit changed();
}

// A page the user landed on: stored, its neighbours warmed, the bars back.
void MushafViewModel::pageShown(int page)
{
    setCurrentPage(page);
    spawnGuarded(QStringLiteral("mushaf last page"), saveLastPage(m_currentPage));
    prefetchAround(m_currentPage);
    showBarsTemporarily();
}

// Keeps the page in two places: the bare number in the preferences, then a full position in the
// reading model, which must be loaded first. Failures are logged and not passed on, so a caller
// such as leaveScreen carries on.
QCoro::Task<> MushafViewModel::saveLastPage(int page)
{
    const MushafMount mount(this);
    const QPointer<QuranReadingViewModel> reading = m_reading;
    try {
        // Written before the first wait, so the page number is kept even if the model is gone or
        // no position can be made.
        if (m_services.preferences)
            m_services.preferences->setInt(kMushafLastPageKey, page);
        if (!reading)
            co_return;
        if (!reading->loaded()) {
            QCoro::Task<> loading = reading->load();
            co_await std::move(loading);
            if (!mount || !reading)
                co_return;
        }
        // A position already on this page is left alone. One saved at the fifth ayah of page 10 is
        // not pulled back to that page's first ayah.
        const std::optional<QuranReadingPosition> saved = reading->progress().position;
        if (saved && saved->page == page)
            co_return;
        QCoro::Task<QuranReadingPosition> finding = positionForPage(page);
        const QuranReadingPosition position = co_await std::move(finding);
        // A later page change owns the place now.
        if (!mount || !reading || page != m_currentPage)
            co_return;
        QCoro::Task<> saving = reading->savePosition(position);
        co_await std::move(saving);
    } catch (const std::exception &error) {
        qDebug().noquote() << "⚠️ Mushaf place of page" << page << "not saved:" << error.what();
    }
}

// A page's position is its first ayah, with the surah's name looked up in the list. An empty page,
// a closed mushaf or a surah missing from the list throws, so the caller gets a full position or
// an exception, not a partial one.
QCoro::Task<QuranReadingPosition> MushafViewModel::positionForPage(int page)
{
    const MushafMount mount(this);
    const std::shared_ptr<QuranRepository> repository = m_services.repository;
    QCoro::Task<QuranPage> fetching = repository->fetchPage(page);
    const QuranPage data = co_await std::move(fetching);
    if (data.verses.isEmpty())
        throw QuranStateError("the page has no ayahs");
    const QuranVerse first = data.verses.first();
    if (!mount)
        throw QuranStateError("the mushaf has closed");
    // The search below reads m_surahs, which may still be empty if the load from open() is under
    // way or has failed.
    QCoro::Task<> listing = ensureSurahs();
    co_await std::move(listing);
    if (!mount)
        throw QuranStateError("the mushaf has closed");
    const int chapter = first.chapterNumber();
    const auto surah = std::find_if(m_surahs.begin(), m_surahs.end(),
                                    [chapter](const Surah &entry) { return entry.number == chapter; });
    if (surah == m_surahs.end())
        throw QuranStateError("No element");
    co_return QuranReadingPosition{chapter, int(first.verseNumber), page, surah->name};
}

// Answers none for an empty page and for a failed fetch alike, instead of throwing. No member is
// used after the wait, so no mount check is needed.
QCoro::Task<std::optional<QString>> MushafViewModel::firstVerseKeyOnPage(int page)
{
    const std::shared_ptr<QuranRepository> repository = m_services.repository;
    try {
        QCoro::Task<QuranPage> fetching = repository->fetchPage(page);
        const QuranPage data = co_await std::move(fetching);
        if (data.verses.isEmpty())
            co_return std::nullopt;
        co_return data.verses.first().verseKey;
    } catch (const std::exception &error) {
        qDebug().noquote() << "Error getting first verse for page " + QString::number(page) + ": " + error.what();
        co_return std::nullopt;
    }
}

// Until the list has loaded, or when no surah is found for the page, the name given to open() is
// used.
QString MushafViewModel::surahNameForPage(int page) const
{
    const Surah *surah = MushafRules::surahForPage(m_surahs, page);
    return surah ? surah->name : m_surahName;
}

// Chapter 1 is the answer while no surah is found for the page, so callers also get a number
// before the list has loaded.
int MushafViewModel::chapterForPage(int page) const
{
    const Surah *surah = MushafRules::surahForPage(m_surahs, page);
    return surah ? surah->number : 1;
}

// Outside landscape the page is not set here: the view is asked to move, page 50 as index 49, and
// its report back through pagerPageChanged or continuousScrolled sets the page. In landscape the
// page is set at once and no animation is requested.
void MushafViewModel::goToPage(int page)
{
    if (m_disposed)
        return;
    const int target = MushafRules::clampPage(page);
    prefetchAround(target);
    if (m_landscape)
        setCurrentPage(target);
    else
        emit animateRequested(target - 1, kTurnMs);
}

void MushafViewModel::jumpToPage() { user_action::spawn(QStringLiteral("mushaf jump"), jumpDialog()); }

QCoro::Task<> MushafViewModel::jumpDialog()
{
    const MushafMount mount(this);
    const std::shared_ptr<MushafNavigator> navigator = m_services.navigator;
    QCoro::Task<std::optional<int>> asking = navigator->askPage(m_currentPage);
    const std::optional<int> page = co_await std::move(asking);
    // A cancelled dialog, or an answer that comes after the mushaf has closed, moves nothing.
    if (mount && page)
        goToPage(*page);
}

// Starts no timer: bars shown here stay until setBars hides them. When they are already visible,
// no changed() goes out.
void MushafViewModel::showBarsTemporarily()
{
    if (!m_barsVisible)
        setBars(true);
}

void MushafViewModel::setBars(bool visible)
{
    m_barsVisible = visible;
    emit changed();
}

void MushafViewModel::setSwipeEnabled(bool enabled)
{
    if (m_swipeEnabled == enabled)
        return;
    m_swipeEnabled = enabled;
    emit changed();
}

void MushafViewModel::setLandscape(bool landscape)
{
    if (m_landscape == landscape)
        return;
    m_landscape = landscape;
    emit changed();
}

void MushafViewModel::setReadMode(int mode)
{
    const ReadMode chosen = MushafRules::readModeFromStored(mode);
    // The range is checked on the number as given, because that number is what gets stored; the
    // converted mode alone would not show that it was out of range. Choosing the current mode
    // again gives no tap and no jump.
    if (m_disposed || mode < 0 || mode > 2 || chosen == m_readMode)
        return;
    haptic(false);
    m_readMode = chosen;
    // No page has number 0, so the first scroll report after the switch is handled even if it
    // names the page last seen.
    m_lastVisiblePage = 0;
    if (m_services.preferences)
        m_services.preferences->setInt(kMushafReadModeKey, mode);
    // changed() goes first, so the view has heard of the new mode before it is asked to jump to
    // the page in view.
    emit changed();
    emit jumpRequested(m_currentPage - 1);
}

void MushafViewModel::pagerPageChanged(int index)
{
    // In continuous mode continuousScrolled takes the reports instead. The index check drops
    // repeated reports of the same place.
    if (m_disposed || m_readMode == ReadMode::Continuous || index == m_viewIndex)
        return;
    m_viewIndex = index;
    const int page = MushafRules::clampPage(index + 1);
    // The view coming to the page already in view (a follow landing, a
    // mode switch) is no turn.
    if (page == m_currentPage)
        return;
    pageShown(page);
    // A turn by the user takes the audio along. A turn made by the recitation itself must not, or
    // following the recited ayah would send the audio back to the start of the page.
    if (m_recitation.playing() && !m_recitation.programmaticTurn())
        spawnGuarded(QStringLiteral("mushaf page start"), m_recitation.seekAudioToPageStart(page));
}

// Unpacks the view's maps into plain items. A missing key reads as 0, because an invalid QVariant
// converts to zero.
void MushafViewModel::continuousItemsChanged(const QVariantList &items)
{
    QList<MushafRules::VisibleItem> visible;
    for (const QVariant &entry : items) {
        const QVariantMap item = entry.toMap();
        visible.append({item.value(QStringLiteral("index")).toInt(), item.value(QStringLiteral("leading")).toDouble(),
                        item.value(QStringLiteral("trailing")).toDouble()});
    }
    continuousScrolled(visible);
}

// Scrolling never moves the recitation.
void MushafViewModel::continuousScrolled(const QList<MushafRules::VisibleItem> &items)
{
    if (m_disposed || m_readMode != ReadMode::Continuous)
        return;
    const std::optional<int> page = MushafRules::topPage(items);
    // Scrolling reports many times within one page; only a new top page goes further.
    if (!page || *page == m_lastVisiblePage)
        return;
    m_lastVisiblePage = *page;
    // Kept in step with the scrolling, so that after a switch to a pager its report of this same
    // index counts as no turn.
    m_viewIndex = *page - 1;
    if (*page != m_currentPage)
        pageShown(*page);
}

// While the surah list is empty the meaning is blank and only the juz part is shown.
QString MushafViewModel::subtitle() const
{
    const int chapter = chapterForPage(m_currentPage);
    const auto surah = std::find_if(m_surahs.begin(), m_surahs.end(),
                                    [chapter](const Surah &entry) { return entry.number == chapter; });
    return (surah == m_surahs.end() ? QString() : surah->nameMeaning()) + QStringLiteral(" · Juz ") +
           QString::number(quranJuzForPage(m_currentPage));
}

// Without a reading model both numbers are 0 and the line reads "TODAY · 0 OF 0 AYAHS".
QString MushafViewModel::todayLine() const
{
    const int count = m_reading ? m_reading->todayCount() : 0;
    const int goal = m_reading ? m_reading->dailyGoal() : 0;
    return QStringLiteral("TODAY · %1 OF %2 AYAHS").arg(count).arg(goal);
}

QString MushafViewModel::pagePill() const { return QStringLiteral("Page %1 / 604").arg(m_currentPage); }
QString MushafViewModel::pageLabel() const { return QStringLiteral("Page %1 of 604").arg(m_currentPage); }

// Empty while nothing plays, so the highlight goes out on pause even if the recitation still
// remembers its ayah; ayahChip goes on showing that one.
QString MushafViewModel::highlightedVerseKey() const
{
    return m_recitation.playing() ? m_recitation.activeVerseKey().value_or(QString()) : QString();
}

// 0 stands for no word, both when nothing plays and when no word is active.
int MushafViewModel::highlightedWordPosition() const
{
    return m_recitation.playing() ? int(m_recitation.activeWordPosition().value_or(0)) : 0;
}

QString MushafViewModel::ayahChip() const
{
    const std::optional<QString> key = m_recitation.activeVerseKey();
    // Takes what follows the first colon, so the key "2:255" gives "Ayah 255".
    return key ? QStringLiteral("Ayah ") + key->section(QLatin1Char(':'), 1) : QString();
}

QString MushafViewModel::reciterChip() const
{
    const std::optional<Reciter> selected = m_recitation.selectedReciter();
    // Shows only the first word of the name. SectionSkipEmpty keeps a leading space from counting
    // as an empty first word.
    return selected ? selected->name.section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty)
                    : QStringLiteral("Qari");
}

QString MushafViewModel::miniTitle() const
{
    const std::optional<Reciter> selected = m_recitation.selectedReciter();
    return selected ? selected->name : kDefaultReciterName;
}

// Rows are marked by comparing ids, since selectedReciter() returns a copy. Without a selection no
// row is marked.
QVariantList MushafViewModel::reciters() const
{
    const std::optional<Reciter> selected = m_recitation.selectedReciter();
    QVariantList rows;
    for (const Reciter &reciter : m_recitation.reciters()) {
        rows.append(QVariantMap{{QStringLiteral("name"), reciter.name},
                                {QStringLiteral("style"), reciter.style},
                                {QStringLiteral("selected"), selected && selected->id == reciter.id}});
    }
    return rows;
}

// Each mode goes out as its enum number, the form that setReadMode takes back and stores. The rows
// keep the order of the table.
QVariantList MushafViewModel::readModes() const
{
    struct Tile {
        ReadMode mode;
        const char *icon;
        const char *title;
        const char *subtitle;
    };
    // These texts are plain ASCII, which fromLatin1 converts unchanged; text beyond Latin-1 would
    // need another conversion below.
    static constexpr Tile kTiles[] = {
        {ReadMode::Continuous, "view-day", "Continuous scroll", "Flow freely through pages, vertically"},
        {ReadMode::VerticalPage, "swap-vertical", "Vertical pages", "One page at a time, swipe up"},
        {ReadMode::HorizontalPage, "swap-horizontal", "Horizontal pages", "Classic mushaf page-turn"},
    };
    QVariantList rows;
    for (const Tile &tile : kTiles) {
        rows.append(QVariantMap{{QStringLiteral("mode"), int(tile.mode)},
                                {QStringLiteral("icon"), QString::fromLatin1(tile.icon)},
                                {QStringLiteral("title"), QString::fromLatin1(tile.title)},
                                {QStringLiteral("subtitle"), QString::fromLatin1(tile.subtitle)},
                                {QStringLiteral("selected"), tile.mode == m_readMode}});
    }
    return rows;
}

void MushafViewModel::haptic(bool selection)
{
    if (m_services.haptics)
        m_services.haptics->play(selection ? HapticKind::Selection : HapticKind::Light);
}

// Routes are opened by these names: PhoneMushafNavigator::askPage shows "MushafJumpDialog", so a
// name changed here must be changed where it is used.
MIQVERA_PHONE_ROUTE(Page, "MushafScreen", "qrc:/Miqvera/ui/features/mushaf/views/MushafScreen.qml")
MIQVERA_PHONE_ROUTE(Dialog, "MushafJumpDialog", "qrc:/Miqvera/ui/features/mushaf/views/MushafJumpDialog.qml")
MIQVERA_PHONE_ROUTE(Sheet, "MushafReciterSheet", "qrc:/Miqvera/ui/features/mushaf/views/MushafReciterSheet.qml")
MIQVERA_PHONE_ROUTE(Sheet, "MushafSettingsSheet", "qrc:/Miqvera/ui/features/mushaf/views/MushafSettingsSheet.qml")
MIQVERA_PHONE_ROUTE(Sheet, "MushafReadModeSheet", "qrc:/Miqvera/ui/features/mushaf/views/MushafReadModeSheet.qml")
MIQVERA_PHONE_ROUTE(Sheet, "MushafPlayerPanel", "qrc:/Miqvera/ui/features/mushaf/views/MushafPlayerPanel.qml")

#include "moc_mushaf_view_model.cpp"
