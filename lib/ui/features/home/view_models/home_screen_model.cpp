/*
 * Drives the phone home: it turns the view model's days, marks and countdown into rows, texts and
 * colours for QML, and sends taps back as mark requests or routes. The view model's changes arrive
 * at modelChanged(), which either updates just the countdown or runs recompute(). The selected day
 * is an offset from today, negative for past days, shared by strip, timeline and badge.
 * loadAhead() can start reading the day before a home exists; a home built on the same services
 * then takes that reading over.
 */
#include "ui/features/home/view_models/home_screen_model.h"

#include "ui/core/high_latitude_note.h"

#include <QMetaObject>
#include <QMetaProperty>
#include <QPointer>

#include <algorithm>

#include "asset_bundle/asset_bundle.h"
#include "ui/core/asset_picture_provider.h"
#include "data/services/messages/toast_service.h"
#include "data/services/refresh_service.h"
#include "providers/app_mode_provider.h"
#include "providers/home_variant.h"
#include "ui/core/navigation/phone_navigator.h"
#include "ui/core/color_math.h"
#include "ui/core/root_providers.h"
#include "ui/core/user_action.h"
#include "ui/features/home/view_models/home_journey.h"
#include "ui/features/home/views/sky/home_sky.h"
#include "utils/clock.h"
#include "utils/located_clock.h"
#include "utils/debug_print.h"
#include "utils/desktop_date_format.h"
#include "utils/first_frame.h"
#include "utils/guarded.h"

MIQVERA_PHONE_ROUTE(Component, "HomeScreenV2", "qrc:/Miqvera/ui/features/home/views/HomeScreenV2.qml");

using HomeScreenRules::DayKind;
using HomeScreenRules::EntryState;

namespace {

// The first frame formats with these three patterns, and loadAhead() has their formatters built
// early. Both use these constants, so a changed pattern stays prepared.
constexpr char16_t kClockPattern[] = u"h:mm";
constexpr char16_t kTimePattern[] = u"h:mm a";
constexpr char16_t kWeekdayPattern[] = u"EEE";

// The day read ahead of the first home, and the services it was read with.
struct ReadAhead {
    std::unique_ptr<HomeViewModel> reading;
    ServiceLocator *locator = nullptr;
    Clock *clock = nullptr;
    TimerDriver *timers = nullptr;

    bool servesLike(const HomeViewModel::Dependencies &home) const
    {
        // A reading fits only a home that would ask the same sources. A home with its own fetchDay
        // is refused, since its days come from that function, and so is every home once the
        // reading has been taken.
        return reading && !home.fetchDay && home.locator == locator && home.clock == clock && home.timers == timers;
    }
};

// One per process, made on first use. loadAhead() fills it; it is emptied by the home that takes
// the reading or by the first-frame callback.
ReadAhead &readAhead()
{
    static ReadAhead ahead;
    return ahead;
}

// The reading done ahead when there is one for a home of these services,
// else a new one (read by the caller when it loads).
std::unique_ptr<HomeViewModel> viewModelFor(const HomeScreenModel::Dependencies &dependencies, bool *readAlready)
{
    *readAlready = dependencies.loadOnStart && readAhead().servesLike(dependencies.home);
    // Moving the pointer out leaves the static empty, so a second home makes its own view model.
    return *readAlready ? std::move(readAhead().reading) : std::make_unique<HomeViewModel>(dependencies.home);
}

QString clockText(const QDateTime &time) { return DesktopDateFormat::format(time, kClockPattern); }

// The route is taken by value: the coroutine's frame then owns it, while a reference could dangle
// once the caller has gone on.
QCoro::Task<> pushRoute(QString route) { co_await PhoneNavigator::instance().push(std::move(route)); }

// The city picker as Settings opens it; true when a place was chosen.
QCoro::Task<bool> pickCity()
{
    const QVariantMap args{{QStringLiteral("isFromSettings"), true}};
    QCoro::Task<PhoneNavigator::Result> pushing = PhoneNavigator::instance().push(QStringLiteral("CitySelectionScreen"), args);
    const PhoneNavigator::Result answer = co_await std::move(pushing);
    // No answer, or an answer that is not a bool, counts as nothing chosen.
    co_return answer && answer->typeId() == QMetaType::Bool && answer->toBool();
}

// A day whose Hijri date could not be had (outside the converter's table)
// still shows its prayer times, with a dash for the date.
QString shownHijri(const HomeDay *day)
{
    // No day at all gives empty text; the dash is kept for a day that is there without a Hijri
    // date.
    if (!day)
        return {};
    return day->hijriText.isEmpty() ? QStringLiteral("—") : day->hijriText;
}

} // namespace

HomeScreenModel::HomeScreenModel(QObject *parent) : HomeScreenModel(Dependencies{}, parent) {}

// viewModelFor() writes m_readAhead while m_vm is being initialised. m_readAhead therefore has to
// be declared before m_vm, or a default initialiser of its own would run later and wipe the
// answer. The home dependencies are passed by const reference and only copied, so their clock can
// still be read further down the list.
HomeScreenModel::HomeScreenModel(Dependencies dependencies, QObject *parent)
    : QObject(parent),
      m_vm(viewModelFor(dependencies, &m_readAhead)),
      m_open(std::move(dependencies.open)),
      m_chooseCity(std::move(dependencies.chooseCity)),
      m_appMode(dependencies.appMode),
      m_verses(dependencies.verses ? dependencies.verses : &WindowAyahs::shared()),
      m_clock(dependencies.home.clock ? dependencies.home.clock : locatedClock()),
      m_strip(new HomeRowsModel({"offset", "weekday", "day", "today", "selected"}, this)),
      m_timeline(new HomeRowsModel({"column", "slotIndex", "sunrise", "label", "time", "entryState", "tappable", "ring",
                                    "glow", "fill", "icon", "iconColor", "labelColor", "tint", "timeColor", "big"},
                                   this)),
      m_heat(new HomeRowsModel({"date", "key", "kind", "fill", "outline", "today"}, this)),
      m_countdownGlyphs(new GlyphRowsModel(this))
{
    if (!m_open)
        m_open = [](QString route) { spawnGuarded(QStringLiteral("home navigation"), pushRoute(std::move(route))); };
    if (!m_chooseCity)
        m_chooseCity = pickCity;
    // With neither a provider passed in nor root providers, m_appMode stays null and
    // applyRestMode() does nothing.
    if (!m_appMode && RootProviders::current())
        m_appMode = RootProviders::current()->appModeProvider();

    // Connected before load() is called below, so a change sent during that call already reaches
    // this model.
    connect(m_vm.get(), &HomeViewModel::changed, this, &HomeScreenModel::modelChanged);
    connect(m_vm.get(), &HomeViewModel::markFinished, this, &HomeScreenModel::showToast);
    connect(RefreshService::instance().getRefreshStream(QStringLiteral("home")), &RefreshStream::refreshed, this,
            &HomeScreenModel::load);
    connect(&HomeVariant::instance(), &HomeVariant::presentationChanged, this, &HomeScreenModel::syncPresentation);
    // A presentation that cannot be read is logged and does not stop the home from opening.
    try {
        HomeVariant::load();
    } catch (const std::exception &error) {
        debugPrint(QStringLiteral("Home presentation not read: ") + QString::fromUtf8(error.what()));
    }
    m_immersive = HomeVariant::instance().presentation() == QLatin1String("immersive");
    // A reading taken over was already started by loadAhead(), so loading here would only repeat
    // it.
    if (dependencies.loadOnStart && !m_readAhead)
        load();
    // Gives the view its first rows and texts even when no day is loaded yet.
    recompute();
}

HomeScreenModel::~HomeScreenModel() { m_vm->dispose(); }

void HomeScreenModel::load() { m_vm->reload(); }

// Starts reading the day before a home exists. It starts nothing and gives null when the first
// frame is no longer awaited, when a reading is already held, or when the services bring their own
// fetchDay, which servesLike() would refuse anyway. The caller does not own the pointer returned:
// the static holds the reading until a home takes it or the first frame has passed.
HomeViewModel *HomeScreenModel::loadAhead(HomeViewModel::Dependencies services)
{
    ReadAhead &ahead = readAhead();
    if (!FirstFrame::awaited() || ahead.reading || services.fetchDay)
        return nullptr;
    // Noted before services is moved into the view model below; servesLike() compares a later home
    // with these three.
    ahead.locator = services.locator;
    ahead.clock = services.clock;
    ahead.timers = services.timers;
    ahead.reading = std::make_unique<HomeViewModel>(std::move(services));
    // The home's first frame writes the strip's weekdays and the times: a
    // worker builds their formatters while the day is read and the screen's
    // views are loaded.
    DesktopDateFormat::prepareAside({QString::fromUtf16(kWeekdayPattern), QString::fromUtf16(kClockPattern),
                                     QString::fromUtf16(kTimePattern)});
    HomeViewModel *reading = ahead.reading.get();
    // Taken, the reading is the home's: only an untaken one is dropped.
    FirstFrame::after(reading, []() { readAhead().reading.reset(); });
    reading->reload();
    return reading;
}

void HomeScreenModel::syncPresentation()
{
    m_immersive = HomeVariant::instance().presentation() == QLatin1String("immersive");
    recompute();
}

// Taken from m_clock, the clock passed in or else the located one, so that strip, day title and
// heat map agree on when the date changes.
QDate HomeScreenModel::today() const { return m_clock->now().date(); }

QString HomeScreenModel::errorText() const
{
    const QString error = m_vm->userErrorText();
    return error.isEmpty() ? QStringLiteral("Could not load prayer times") : error;
}

QString HomeScreenModel::watermark() const { return HomeSky::arabicName(m_vm->skyState()); }

QString HomeScreenModel::locationLine() const
{
    // Shows the date of the first loaded day, whichever day is selected. With nothing loaded, the
    // line ends after the separator.
    return m_vm->city() + QStringLiteral("  ·  ") + shownHijri(hasDay() ? &m_vm->days().first() : nullptr);
}

QString HomeScreenModel::ruleNote() const
{
    return hasDay() ? highLatitudeNote(m_vm->days().first().highLatitudeRule) : QString();
}

QString HomeScreenModel::statusPill() const
{
    return HomeScreenRules::statusPill(resting(), m_vm->nextIsSunrise());
}

QString HomeScreenModel::nextArabic() const { return HomeSky::arabicName(m_vm->nextPrayerDisplay()); }

QString HomeScreenModel::nextTimeText() const
{
    const std::optional<QDateTime> &next = m_vm->nextTime();
    return next ? DesktopDateFormat::format(*next, kTimePattern) : QStringLiteral("--:--");
}

// As last announced: the view reads them on each announcement, which works
// them out once.
QString HomeScreenModel::countdownText() const { return m_announcedCountdown; }

QString HomeScreenModel::untilText() const { return HomeScreenRules::untilText(m_vm->nextPrayerDisplay()); }

QString HomeScreenModel::iqamahText() const { return m_announcedIqamah; }

QString HomeScreenModel::liveSkyLine() const
{
    return (liveSkyNight() ? QStringLiteral("Live sky · the real moon over ")
                           : QStringLiteral("Live sky · the real sun over ")) +
           m_vm->city();
}

QString HomeScreenModel::completionText() const { return HomeJourney::completionText(m_vm->completion30()); }

int HomeScreenModel::lastOffset() const
{
    // The last offset that can be selected. If 7 days are loaded and the strip were limited to 5,
    // this is 4. With no days the inner value is -1 and is lifted to 0, so today stays a valid
    // offset.
    return std::max<int>(0, std::min<int>(int(m_vm->days().size()), HomeScreenRules::kStripFollowingDays) - 1);
}

// Past days are stored oldest first. With 10 of them, offset -1 is index 9 and -10 is index 0,
// while -11 gives null. The pointer leads into the view model's own lists, so use it at once and
// do not keep it across a reload.
const HomeDay *HomeScreenModel::dayAt(int offset) const
{
    const QList<HomeDay> &past = m_vm->pastDays();
    const QList<HomeDay> &days = m_vm->days();
    if (offset < 0) {
        const qsizetype index = offset + past.size();
        return index >= 0 ? &past[index] : nullptr;
    }
    return offset < days.size() ? &days[offset] : nullptr;
}

QString HomeScreenModel::dayTitle() const
{
    const HomeDay *day = dayAt(m_offset);
    return day ? HomeScreenRules::dayTitle(day->date, today()) : QString();
}

QString HomeScreenModel::dayHijri() const
{
    return shownHijri(dayAt(m_offset));
}

// Decides what the badge offers: "mark" when today is selected and its current prayer is open and
// not done, outside rest; "fix" on a past day that the view model lets be marked; otherwise
// "salawat". markText() and markCurrent() compare with these strings, so a renamed one has to
// change there too.
QString HomeScreenModel::dayBadge() const
{
    const int current = m_vm->currentIndex();
    const HomeDay *day = dayAt(m_offset);
    if (m_offset == 0 && day && !resting() && current >= 0 && m_vm->currentWindowOpen() &&
        !day->slots_.value(current).done)
        return QStringLiteral("mark");
    // Adding the number of past days turns the negative offset into an index from the oldest: with
    // 10 past days, -3 becomes 7.
    if (m_offset < 0 && m_vm->isPastMarkable(m_offset + pastDayCount()))
        return QStringLiteral("fix");
    return QStringLiteral("salawat");
}

QString HomeScreenModel::markText() const
{
    if (dayBadge() == QLatin1String("mark"))
        return QStringLiteral("Mark ") + m_vm->days().first().slots_.value(m_vm->currentIndex()).label;
    if (dayBadge() == QLatin1String("fix"))
        return QStringLiteral("Tap to fix history");
    return QStringLiteral("٥ صلوات");
}

int HomeScreenModel::progressColumn() const
{
    // Another day, or a time before Fajr, gives 0. Otherwise the slot index is turned into a
    // column: Dhuhr, slot 1, is column 2 and Isha, slot 4, is column 5.
    const int current = m_vm->currentIndex();
    if (m_offset != 0 || current < 0)
        return 0;
    // The sunrise column sits between Fajr and Dhuhr.
    return current == 0 ? 0 : current + 1;
}

QList<QVariantMap> HomeScreenModel::stripRows() const
{
    QList<QVariantMap> rows;
    const QDate now = today();
    const auto add = [&](const HomeDay &day, int offset) {
        rows.append(QVariantMap{{QStringLiteral("offset"), offset},
                                {QStringLiteral("weekday"),
                                 DesktopDateFormat::format(day.date, kWeekdayPattern).toUpper()},
                                {QStringLiteral("day"), day.date.day()},
                                {QStringLiteral("today"), day.date == now},
                                {QStringLiteral("selected"), offset == m_offset}});
    };
    const QList<HomeDay> &past = m_vm->pastDays();
    // With 3 past days the indexes 0, 1, 2 become the offsets -3, -2, -1, so today's 0 follows
    // without a gap.
    for (qsizetype i = 0; i < past.size(); ++i)
        add(past[i], int(i - past.size()));
    // lastOffset() is 0 even when no day is loaded, hence the second test against the list's size.
    for (int i = 0; i <= lastOffset() && i < m_vm->days().size(); ++i)
        add(m_vm->days()[i], i);
    return rows;
}

QList<QVariantMap> HomeScreenModel::timelineRows() const
{
    QList<QVariantMap> rows;
    const HomeDay *day = dayAt(m_offset);
    if (!day)
        return rows;
    const DayKind kind = m_offset < 0 ? DayKind::past : m_offset == 0 ? DayKind::today : DayKind::following;
    const int current = m_vm->currentIndex();
    const bool restDay = m_vm->cycleDayKeys().contains(HomeViewModel::dayKey(day->date));
    const QColor card = m_card;
    for (int i = 0; i < day->slots_.size(); ++i) {
        const HomePrayerSlot &slot = day->slots_[i];
        const EntryState state =
            HomeScreenRules::entryState(slot.done, resting(), kind, i, current, m_vm->currentWindowOpen());
        // Only today's current slot turns amber, when its window is about to close. The accent is
        // used by the done and current looks; the other states have colours of their own.
        const bool amber = kind == DayKind::today && i == current && m_vm->windowClosingSoon();
        const QColor accent = amber ? HomeScreenRules::kAmber : m_primary;
        bool tappable = false;
        // A past day can be corrected at every slot unless that day was a rest day. Today is open
        // up to the current slot and not at all while resting. The slots of following days stay
        // untappable.
        if (kind == DayKind::past)
            tappable = !restDay;
        else if (kind == DayKind::today)
            tappable = !resting() && current >= 0 && i <= current;
        // Starting values for the row; look() adds the four colours still lacking, and the cases
        // below replace some of these. Column 1 is skipped because it belongs to sunrise.
        QVariantMap row{{QStringLiteral("column"), i == 0 ? 0 : i + 1},
                        {QStringLiteral("slotIndex"), i},
                        {QStringLiteral("sunrise"), false},
                        {QStringLiteral("label"), slot.label},
                        {QStringLiteral("time"), clockText(slot.adhanTime)},
                        {QStringLiteral("entryState"), HomeScreenRules::entryStateName(state)},
                        {QStringLiteral("tappable"), tappable},
                        {QStringLiteral("glow"), QColor(Qt::transparent)},
                        {QStringLiteral("tint"), QColor(Qt::transparent)},
                        {QStringLiteral("icon"), QString()},
                        {QStringLiteral("iconColor"), QColor(Qt::white)},
                        {QStringLiteral("big"), state == EntryState::current}};
        const auto look = [&](QColor ring, QColor fill, QColor label, QColor time) {
            row.insert(QStringLiteral("ring"), ring);
            row.insert(QStringLiteral("fill"), fill);
            row.insert(QStringLiteral("labelColor"), label);
            row.insert(QStringLiteral("timeColor"), time);
        };
        // There is no default branch, so a compiler can point out a state that was added and not
        // handled. A row that never went through look() would lack four of its roles.
        switch (state) {
        case EntryState::done:
            look(accent, accent, m_textTertiary, m_textPrimary);
            row.insert(QStringLiteral("icon"), QStringLiteral("check"));
            break;
        case EntryState::current:
            look(accent, accent, accent, accent);
            row.insert(QStringLiteral("glow"), ColorMath::withOpacity(accent, 0.45));
            row.insert(QStringLiteral("tint"), ColorMath::withOpacity(accent, 0.14));
            break;
        case EntryState::rest:
            look(ColorMath::withOpacity(HomeScreenRules::kPaleBlue, 0.55), card, m_textTertiary, m_textSecondary);
            row.insert(QStringLiteral("icon"), QStringLiteral("eco"));
            row.insert(QStringLiteral("iconColor"), HomeScreenRules::kPaleBlue);
            break;
        case EntryState::missed:
            look(ColorMath::withOpacity(m_textTertiary, 0.55), card, m_textTertiary, m_textSecondary);
            break;
        case EntryState::upcoming:
            look(ColorMath::withOpacity(m_primary, 0.30), card, m_textSecondary, m_textPrimary);
            break;
        }
        rows.append(row);
        // Sunrise follows Fajr as column 1. Its slot index -1 belongs to no prayer and it is not
        // tappable, so tapEntry() turns it away.
        if (i == 0) {
            rows.append(QVariantMap{{QStringLiteral("column"), 1},
                                    {QStringLiteral("slotIndex"), -1},
                                    {QStringLiteral("sunrise"), true},
                                    {QStringLiteral("label"), QStringLiteral("Sunrise")},
                                    // The nearest latitude's sunrise is no event here.
                                    {QStringLiteral("time"), day->followsNearestLatitude
                                                                 ? QStringLiteral("—")
                                                                 : clockText(day->sunrise)},
                                    {QStringLiteral("entryState"), QStringLiteral("sunrise")},
                                    {QStringLiteral("tappable"), false},
                                    {QStringLiteral("ring"), ColorMath::withOpacity(m_textTertiary, 0.30)},
                                    {QStringLiteral("glow"), QColor(Qt::transparent)},
                                    {QStringLiteral("fill"), card},
                                    {QStringLiteral("icon"), QStringLiteral("wb_sunny")},
                                    {QStringLiteral("iconColor"), m_textTertiary},
                                    {QStringLiteral("labelColor"), m_textTertiary},
                                    {QStringLiteral("tint"), QColor(Qt::transparent)},
                                    {QStringLiteral("timeColor"), m_textSecondary},
                                    {QStringLiteral("big"), false}});
        }
    }
    return rows;
}

// decodeFirstScreenPicturesAside() reads its picture paths from this list too, so a new action's
// picture is decoded early without another edit.
QVariantList HomeScreenModel::quickActions()
{
    const auto action = [](const char *label, const char *image, const char *route) {
        return QVariantMap{{QStringLiteral("label"), QString::fromUtf8(label)},
                           {QStringLiteral("image"), QString::fromUtf8(image)},
                           {QStringLiteral("route"), QString::fromUtf8(route)}};
    };
    return {action("Qibla", "assets/icons/qibla.png", "QiblaScreen"),
            action("Feelings", "assets/icons/emotion.png", "FeelingsScreen"),
            action("Dhikr", "assets/icons/dhikr.png", "TasbihScreen"),
            action("Library", "assets/icons/dua.png", "LibraryHomeScreen"),
            action("More", "assets/icons/explore.png", "MoreScreen")};
}

WindowAyah HomeScreenModel::ayah() const
{
    const QDateTime now = m_clock->now();
    // The verse follows the sky of the moment and not the selected day, so browsing the strip
    // leaves it as it is.
    return resting() ? m_verses->todaysRestAyah(now) : m_verses->todaysWindowAyah(m_vm->skyState(), now);
}

QString HomeScreenModel::ayahHeader() const
{
    if (resting())
        return QStringLiteral("REMEMBRANCE FOR TODAY");
    // Indexed by the numeric value of the sky state, so the names must stand in the order of that
    // enum.
    static const char *const kPrayers[] = {"FAJR", "DHUHR", "ASR", "MAGHRIB", "ISHA"};
    return QStringLiteral("AYAH OF THE %1 WINDOW").arg(QLatin1String(kPrayers[int(m_vm->skyState())]));
}

QVariantList HomeScreenModel::apartmentRows()
{
    const auto offset = [](const char *name, const QString &minutes) {
        return QVariantMap{{QStringLiteral("name"), QString::fromUtf8(name)}, {QStringLiteral("minutes"), minutes}};
    };
    // From higher up the Sun is seen to rise earlier and set later, so the morning times get a
    // minus and the evening times a plus. With minutes = 1, Fajr and Sunrise show −1, Maghrib and
    // Isha +1. The minus is the real sign U+2212, not a hyphen.
    const auto row = [&](const QString &stories, const QString &height, int minutes) {
        const QString minus = QChar(0x2212) + QString::number(minutes);
        const QString plus = QLatin1Char('+') + QString::number(minutes);
        return QVariantMap{{QStringLiteral("heading"), stories + QStringLiteral("  ·  ") + height},
                           {QStringLiteral("offsets"), QVariantList{offset("Fajr", minus), offset("Sunrise", minus),
                                                                    offset("Maghrib", plus), offset("Isha", plus)}}};
    };
    const QChar dash(0x2013);
    return {row(QStringLiteral("6") + dash + QStringLiteral("35 stories"), QStringLiteral("24") + dash + "140m", 1),
            row(QStringLiteral("35") + dash + QStringLiteral("87 stories"), QStringLiteral("140") + dash + "350m", 2)};
}

QVariantList HomeScreenModel::insights() const
{
    // The values fill InsightInputs by position. The first three are all strings, so swapping two
    // would still compile and would put the wrong name into a sentence.
    return HomeJourney::insights(
        {m_vm->strongestPrayer(), m_vm->weakestPrayer(), m_vm->bestWeekday(), m_vm->weeklyTrend()});
}

QUrl HomeScreenModel::assetUrl(const QString &path)
{
    return QUrl(QStringLiteral("image://asset/") + path);
}

void HomeScreenModel::decodeFirstScreenPicturesAside(const QString &assetRoot)
{
    QStringList actions;
    for (const QVariant &action : quickActions())
        actions << action.toMap().value(QStringLiteral("image")).toString();
    // At the sizes the views ask for: the actions' source size, the streak
    // chip's own.
    AssetPictures::shared().decodeAside(assetRoot, actions, QSize(kActionPicturePixels, kActionPicturePixels));
    AssetPictures::shared().decodeAside(assetRoot, {QStringLiteral("assets/icons/streak.png")}, QSize());
}

double HomeScreenModel::heroHeight(double screenHeight) const
{
    return HomeScreenRules::heroHeight(m_immersive, screenHeight);
}

void HomeScreenModel::selectOffset(int offset)
{
    // An offset outside the loaded days, or the one already selected, is ignored, so nothing is
    // recomputed for it.
    if (offset < oldestOffset() || offset > lastOffset() || offset == m_offset)
        return;
    m_offset = offset;
    recompute();
}

void HomeScreenModel::swipe(double velocity)
{
    selectOffset(HomeScreenRules::swipedOffset(m_offset, velocity, oldestOffset(), lastOffset()));
}

void HomeScreenModel::tapEntry(int slotIndex)
{
    // Searched by slot index because the sunrise row shifts the positions: Dhuhr is slot 1 but row
    // 2. The tappable flag that the view shows also decides here, so the two cannot disagree.
    const QVariantMap *row = nullptr;
    for (const QVariantMap &candidate : m_timeline->rows())
        if (candidate.value(QStringLiteral("slotIndex")).toInt() == slotIndex)
            row = &candidate;
    if (!row || !row->value(QStringLiteral("tappable")).toBool())
        return;
    // A past day is named by its index from the oldest. A following day does not get this far,
    // since none of its rows is tappable.
    if (m_offset < 0)
        m_vm->requestTogglePastMark(m_offset + pastDayCount(), slotIndex);
    else
        m_vm->requestToggleMark(slotIndex);
}

void HomeScreenModel::markCurrent()
{
    // The badge's own rule is asked again, so a tap marks nothing while the badge offers something
    // else or the prayer is already done.
    if (dayBadge() == QLatin1String("mark"))
        m_vm->requestToggleMark(m_vm->currentIndex());
}

void HomeScreenModel::tapStatusPill()
{
    if (resting())
        open(QStringLiteral("CycleManagementScreen"));
}

void HomeScreenModel::open(const QString &route) { m_open(route); }

void HomeScreenModel::changeLocation()
{
    user_action::spawn(QStringLiteral("home: change location"), chooseCityAndReload());
}

QCoro::Task<> HomeScreenModel::chooseCityAndReload()
{
    // The screen may be destroyed while the picker is open. This pointer lives in the coroutine's
    // frame and then turns null, so it has to be tested after the await before any member is used.
    QPointer<HomeScreenModel> self(this);
    QCoro::Task<bool> choosing = m_chooseCity();
    const bool chosen = co_await std::move(choosing);
    if (self && chosen)
        self->load();
}

double HomeScreenModel::takeStripJump(double maxScroll)
{
    // -1 means no jump. While the days are still loading the one jump is not used up, so the view
    // can ask again later.
    if (m_stripPositioned || !hasDay() || isLoading())
        return -1;
    m_stripPositioned = true;
    const int past = pastDayCount();
    if (past == 0)
        return -1;
    // Puts the newest past day at the start of the strip, with today right after it. If a cell
    // took 60, 10 past days would give 9 * 60 = 540, or maxScroll if that is less.
    return std::clamp((past - 1) * HomeScreenRules::kStripCellPitch, 0.0, std::max(0.0, maxScroll));
}

void HomeScreenModel::showToast(const MarkResult &result)
{
    const HomeScreenRules::ToastStyle style = HomeScreenRules::toastStyle(result, m_primary);
    ToastService::instance().show(result.message, style.color, style.icon);
}

void HomeScreenModel::applyRestMode()
{
    // Never while the screen is being drawn: the check runs after the
    // current event, and not at all once the screen has gone.
    if (m_modeCheckQueued || !m_appMode || isLoading() || !hasDay())
        return;
    // Several recomputes before the event loop runs again share one queued check.
    m_modeCheckQueued = true;
    QMetaObject::invokeMethod(
        this,
        [this]() {
            // Cleared first, so whichever way the check ends, a later recompute can queue another.
            m_modeCheckQueued = false;
            // Tested again, because the loading state may have changed between queueing and
            // running.
            if (!m_appMode || isLoading() || !hasDay())
                return;
            const std::optional<AppMode> mode = HomeScreenRules::restModeChange(resting(), m_appMode->mode());
            if (!mode)
                return;
            // An exception must not escape into Qt's event loop, which runs this function, so a
            // failed save is only logged.
            try {
                m_appMode->setMode(*mode);
            } catch (const std::exception &error) {
                debugPrint(QStringLiteral("App mode not saved: ") + QString::fromUtf8(error.what()));
            }
        },
        Qt::QueuedConnection);
}

QVariantList HomeScreenModel::announcedValues() const
{
    // Found from the properties themselves, so none announced by changed can
    // be left out of the comparison.
    static const QList<QMetaProperty> announced = [] {
        const QMetaObject &meta = HomeScreenModel::staticMetaObject;
        const QMetaMethod signal = QMetaMethod::fromSignal(&HomeScreenModel::changed);
        QList<QMetaProperty> properties;
        // Starting at propertyOffset() leaves out the properties inherited from QObject. The list
        // is built once, since a class's properties do not change at run time.
        for (int i = meta.propertyOffset(); i < meta.propertyCount(); ++i) {
            if (meta.property(i).notifySignal() == signal)
                properties << meta.property(i);
        }
        return properties;
    }();
    QVariantList values;
    values.reserve(announced.size());
    // This runs each getter. One that does its work on first read, as heatMap() does, would lose
    // that delay if it were announced by changed.
    for (const QMetaProperty &property : announced)
        values << property.read(this);
    return values;
}

HomeScreenModel::Basis HomeScreenModel::basisNow() const
{
    constexpr qint64 kMinuteMs = 60'000;
    const qint64 ms = m_clock->nowMs();
    // Prayer times are whole minutes, and HomePresent compares them with both < and >, so a state
    // can turn at the minute and again just after it. At exactly minute 720 the two numbers are
    // 720 and 719; one millisecond later both are 720. Keeping both makes each of these moments
    // trigger a recompute.
    return {m_vm->revision(), ms / kMinuteMs, (ms - 1) / kMinuteMs};
}

void HomeScreenModel::modelChanged()
{
    // With the same revision and the same minute only the countdown can have moved, so the rows
    // are not rebuilt on every tick.
    if (m_basis == basisNow())
        announceCountdown();
    else
        recompute();
}

void HomeScreenModel::recompute()
{
    m_basis = basisNow();
    // After a reload the selected day may no longer be there; the selection then goes back to
    // today. This comes first because the rows below are built for m_offset.
    if (m_offset < oldestOffset() || m_offset > lastOffset())
        m_offset = 0;
    // The rows are replaced before changed is emitted, so whoever handles the signal finds rows
    // and texts of the same state.
    m_strip->setRows(stripRows());
    m_timeline->setRows(timelineRows());
    if (m_heatWanted)
        fillHeatMap();
    // The clock's tick moves the countdown every second; the rest is
    // announced only when it moved.
    QVariantList values = announcedValues();
    if (values != m_announced) {
        // Stored before the signal: if a handler leads back into recompute(), the comparison
        // already sees the new values and does not announce them twice.
        m_announced = std::move(values);
        emit changed();
    }
    announceCountdown();
    applyRestMode();
}

HomeRowsModel *HomeScreenModel::heatMap() const
{
    // exchange() returns the earlier value, so the cells are filled here on the first read alone;
    // after that recompute() keeps them up to date. As long as nobody reads the heat map, its 112
    // cells are never worked out.
    if (!std::exchange(m_heatWanted, true))
        fillHeatMap();
    return m_heat;
}

void HomeScreenModel::fillHeatMap() const
{
    // The cells turn on the day and the marks, not on the minute that
    // recomputes the rest.
    const QDate day = today();
    // Holds everything the cells depend on: the marks through the revision, the date and the two
    // colours. An input newly used by cells() has to be added here, or the map would keep showing
    // old cells.
    HeatBasis basis{m_vm->revision(), day, m_primary.rgba(), m_textTertiary.rgba()};
    if (m_heatBasis == basis)
        return;
    m_heatBasis = basis;
    m_heat->setRows(HomeJourney::cells(day, m_vm->dailyCounts(), m_vm->cycleDayKeys(), m_primary, m_textTertiary));
}

void HomeScreenModel::announceCountdown()
{
    QString countdown = HomeScreenRules::countdownText(m_vm->countdown());
    const std::optional<HomeViewModel::IqamahCountdown> iqamah = m_vm->iqamahCountdown();
    QString iqamahText = iqamah ? HomeScreenRules::iqamahText(iqamah->label, iqamah->remaining) : QString();
    // Compared as texts, so a tick that changes neither sends nothing. The members are set before
    // the signal because countdownText() and iqamahText() return them, and the glyphs are set
    // first because countdown is moved away on the next line.
    if (countdown != m_announcedCountdown || iqamahText != m_announcedIqamah) {
        m_countdownGlyphs->setText(countdown);
        m_announcedCountdown = std::move(countdown);
        m_announcedIqamah = std::move(iqamahText);
        emit countdownChanged();
    }
}

// slot refers to one of the five colour members. Setting the same colour again returns early;
// otherwise each call rebuilds the rows, since their colours are stored in them.
void HomeScreenModel::setPaletteColor(QColor &slot, const QColor &color)
{
    if (slot == color)
        return;
    slot = color;
    emit paletteChanged();
    recompute();
}

void HomeScreenModel::setPrimaryColor(const QColor &color) { setPaletteColor(m_primary, color); }
void HomeScreenModel::setCardColor(const QColor &color) { setPaletteColor(m_card, color); }
void HomeScreenModel::setTextPrimaryColor(const QColor &color) { setPaletteColor(m_textPrimary, color); }
void HomeScreenModel::setTextSecondaryColor(const QColor &color) { setPaletteColor(m_textSecondary, color); }
void HomeScreenModel::setTextTertiaryColor(const QColor &color) { setPaletteColor(m_textTertiary, color); }

QVariantList HomeScreenModel::palette() const
{
    // The order must match targets in setPalette(), so that a list read here can be set again
    // unchanged.
    return {m_primary, m_card, m_textPrimary, m_textSecondary, m_textTertiary};
}

void HomeScreenModel::setPalette(const QVariantList &colors)
{
    QColor *const targets[] = {&m_primary, &m_card, &m_textPrimary, &m_textSecondary, &m_textTertiary};
    bool moved = false;
    // A shorter list leaves the remaining colours as they are, and entries beyond the fifth are
    // ignored.
    for (qsizetype i = 0; i < std::min<qsizetype>(colors.size(), std::size(targets)); ++i) {
        const QColor color = colors[i].value<QColor>();
        // A value that does not convert to a colour is skipped and the old colour stays.
        if (!color.isValid() || *targets[i] == color)
            continue;
        *targets[i] = color;
        moved = true;
    }
    if (!moved)
        return;
    // One signal and one recompute serve the whole list, where the five single setters could
    // rebuild the rows five times.
    emit paletteChanged();
    recompute();
}

#include "moc_home_screen_model.cpp"
