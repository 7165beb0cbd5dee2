/*
 * Works out the texts, states and card lists of the Today page from the model and one reading of
 * the clock. Both model signals lead to recompute, which compares the moment and the model's
 * revision with those of the last full pass and then either refreshes only the countdown or runs
 * computeAll. A full pass settles the current and next prayer first, because the hero, window,
 * countdown and card steps read them from shared fields. Inputs outside that comparison, such as
 * the clock format or the row width, have to go through recomputeAll.
 */
#include "today_presenter.h"

#include <algorithm>
#include <cmath>

#include "ui/core/high_latitude_note.h"
#include "ui/core/hijri_month_names.h"
#include "ui/features/desktop/services/desktop_clock.h"
#include "ui/features/desktop/services/desktop_dialogs.h"
#include "ui/features/desktop/services/hijri_almanac.h"
#include "ui/features/desktop/view_models/running_today.h"
#include "ui/features/desktop/view_models/today_text.h"
#include "ui/features/desktop/view_models/today_view_model.h"
#include "ui/core/sky/sky_scene.h"
#include "utils/clock.h"
#include "utils/desktop_date_format.h"
#include "utils/guarded.h"
#include "utils/prayer_utils.h"

namespace {

// prepareFormats and the code that formats the dates share these patterns, so a change here
// reaches both.
constexpr char16_t kDatePattern[] = u"EEEE, d MMMM y";
constexpr char16_t kEventDatePattern[] = u"EEE, d MMM y";

std::chrono::milliseconds between(const QDateTime &from, const QDateTime &to)
{
    return std::chrono::milliseconds(from.msecsTo(to));
}

// Both sides are turned to local time first, so two moments held in different zones are still
// compared by the same calendar.
bool onSameLocalDay(const QDateTime &a, const QDateTime &b) { return a.toLocalTime().date() == b.toLocalTime().date(); }

QString hijriMonthNameOf(const HijriDateInfo &info) { return hijriMonthName(info.month, info.monthName); }

// The display name is tried first, since it can differ from the raw name on a Friday; the raw name
// serves when the first has no Arabic form.
QString arabicFor(const QString &displayName, const QString &rawName)
{
    const QString arabic = TodayText::arabicPrayerName(displayName);
    return arabic.isEmpty() ? TodayText::arabicPrayerName(rawName) : arabic;
}

// The order decides: a missing city hides any load failure, the two failures the user can act on
// come next, and the texts that only ask to try again come last.
QString messageFor(const TodayViewModel &model)
{
    using TodayDayReading::DayFailure;
    if (model.needsCity())
        return QStringLiteral("Choose your city in Preferences.");
    const std::optional<TodayViewModel::LoadFailure> &failure = model.loadFailure();
    if (failure && failure->kind == DayFailure::noTimesForPlace) {
        return QStringLiteral("Your calculation method can’t give prayer times for %1 at this time of year: "
                              "the sun stays too high or too low there. Choose another method, or try again.")
            .arg(failure->city);
    }
    if (failure && failure->kind == DayFailure::needsConnection) {
        return QStringLiteral("Times for %1 come from the Sri Lanka timetable online, so they need a connection. "
                              "Connect to the internet and try again.")
            .arg(failure->city);
    }
    // The place is named: after a change of place it tells whose times did
    // not come.
    if (failure && !failure->city.trimmed().isEmpty())
        return QStringLiteral("Times for %1 are unavailable. Please try again.").arg(failure->city);
    return QStringLiteral("Your times are unavailable. Please try again.");
}

} // namespace

TodayPresenter::TodayPresenter(QObject *parent) : QObject(parent), m_clock(&SystemClock::instance())
{
    // Every time on the page follows the clock format at once.
    connect(&DesktopClock::instance(), &DesktopClock::use24Changed, this, &TodayPresenter::recomputeAll);
    // There is no model yet, so this only sets the page state to Loading.
    recomputeAll();
}

TodayPresenter::~TodayPresenter() = default;

void TodayPresenter::prepareFormats()
{
    DesktopDateFormat::prepareAside(QStringList{QString::fromUtf16(kDatePattern), QString::fromUtf16(kEventDatePattern)} +
                                    DesktopClock::formats());
}

void TodayPresenter::classBegin()
{
    // Made by a view: the values wait for the model, so that on the way to
    // the day the view builds neither the spinner nor the message it would
    // drop again at once.
    m_building = true;
    // Replaces the Loading that the constructor left behind.
    m_pageState = Data;
}

void TodayPresenter::componentComplete()
{
    // Has to be cleared before setViewModel or recomputeAll runs, as recompute returns at once
    // while it is set. For the same reason a model bound during building has produced no values
    // until this point.
    m_building = false;
    if (!m_model) {
        if (TodayViewModel *today = runningToday()) {
            setViewModel(today);
            // setViewModel has already recomputed and signalled, so doing it below as well would
            // be a second pass.
            return;
        }
    }
    recomputeAll();
    emit changed();
}

QObject *TodayPresenter::viewModelObject() const { return m_model.data(); }

// An object of another type casts to null and so clears the model.
void TodayPresenter::setViewModelObject(QObject *object) { setViewModel(qobject_cast<TodayViewModel *>(object)); }

void TodayPresenter::setViewModel(TodayViewModel *model)
{
    if (model == m_model)
        return;
    // The old model's connections go first; left in place, it would keep setting off recomputes
    // after being replaced.
    disconnect(m_modelConnection);
    disconnect(m_countdownConnection);
    m_model = model;
    if (model) {
        m_modelConnection = connect(model, &TodayViewModel::changed, this, &TodayPresenter::recompute);
        m_countdownConnection = connect(model, &TodayViewModel::countdownChanged, this, &TodayPresenter::recompute);
    }
    recomputeAll();
    // Sent whatever the recompute found, because viewModel itself is announced by this signal but
    // is not among the values recompute compares.
    emit changed();
}

void TodayPresenter::setClock(Clock *clock)
{
    // Null goes back to the system clock. The pointer is not owned, so a given clock must live as
    // long as it is in use here.
    m_clock = clock ? clock : &SystemClock::instance();
    recomputeAll();
}

void TodayPresenter::setInfoRowWidth(double width)
{
    if (width == m_infoRowWidth)
        return;
    m_infoRowWidth = width;
    // The width is no part of TextsBasis, so a plain recompute could take the short path and leave
    // the sunrise card as it was when the row grows from 880 to 900.
    recomputeAll();
    emit changed();
}

void TodayPresenter::load()
{
    if (m_model)
        m_model->load();
}

void TodayPresenter::setDialogs(std::shared_ptr<DesktopDialogs> dialogs)
{
    m_dialogs = std::move(dialogs);
    // From here on setDialogContext still stores its item but no longer replaces the dialogs.
    m_dialogsFromContext = false;
}

void TodayPresenter::setDialogContext(QQuickItem *context)
{
    if (m_dialogContext == context)
        return;
    m_dialogContext = context;
    // Without a context there are no dialogs, and changeMethod then ends without doing anything.
    if (m_dialogsFromContext)
        m_dialogs = context ? std::make_shared<AppDesktopDialogs>(context) : nullptr;
    emit changed();
}

void TodayPresenter::changeMethod()
{
    spawnGuarded(QStringLiteral("Could not change the calculation method"), _changeMethod());
}

QCoro::Task<> TodayPresenter::_changeMethod()
{
    // This copy keeps the dialogs alive while the selection is open, even if setDialogContext puts
    // others in their place meanwhile.
    const std::shared_ptr<DesktopDialogs> dialogs = m_dialogs;
    if (!m_model || !m_model->loadFailure() || !dialogs)
        co_return;
    // The model may be destroyed while the selection is open, so it is held by a pointer that
    // turns null. The failure is copied because a reload in that time may replace it.
    QPointer<TodayViewModel> model = m_model;
    const TodayViewModel::LoadFailure failure = *m_model->loadFailure();
    auto choosing = dialogs->showCalculationMethodDialog(failure.city, failure.country);
    const std::optional<bool> chosen = co_await std::move(choosing);
    // Closing without an answer counts as no choice. Only locals are read after the wait, so
    // nothing here depends on the presenter's own fields still being the same.
    if (chosen.value_or(false) && model)
        model->load();
}

namespace {

// A copy of the values a tuple of references points at.
template <typename... T>
std::tuple<std::decay_t<T>...> valuesOf(const std::tuple<T &...> &fields)
{
    return fields;
}

} // namespace

TodayPresenter::TextsBasis TodayPresenter::textsBasisAt(qint64 nowMs) const
{
    if (!m_model)
        return {};
    constexpr qint64 kMinuteMs = 60'000;
    // At 59,999 ms the two minutes are 0 and 0, at 60,000 they are 1 and 0, at 60,001 they are 1
    // and 1. Each side of the turn therefore differs from the last, and the texts are made again
    // on both.
    return {m_model, m_model->revision(), nowMs / kMinuteMs, (nowMs - 1) / kMinuteMs};
}

void TodayPresenter::recomputeAll()
{
    // An empty basis equals no other, so the recompute that follows takes the full path even
    // within the same minute.
    m_textsBasis.reset();
    recompute();
}

void TodayPresenter::recompute()
{
    if (m_building)
        return;
    const QString hmsBefore = m_hmsText;
    const double progressBefore = m_progress;
    // A second within the minute and the model's revision moves only the
    // countdown's values; of the rest only its two minute texts can move.
    const qint64 nowMs = m_clock->nowMs();
    // A model destroyed since the last pass reads as null here and no longer matches the stored
    // pointer, which leads to the full path and the Loading page.
    if (textsBasisAt(nowMs) == m_textsBasis) {
        if (!m_model)
            return;
        const QString labelBefore = m_countdownLabel;
        const QString percentBefore = m_progressPercentText;
        // Relies on the next prayer's name and the window bounds that the last full pass left in
        // the fields.
        computeCountdown(nowMs);
        if (m_countdownLabel != labelBefore || m_progressPercentText != percentBefore)
            emit changed();
        announceCountdown(hmsBefore, progressBefore);
        return;
    }
    // The clock is read again, and the basis is stored from this reading, so that it describes the
    // very moment the texts are made from.
    const QDateTime now = m_clock->now();
    // rarelyChanging gives references to the fields. Without a copy of the values, the comparison
    // after computeAll would hold each field against itself and find no change.
    const auto before = valuesOf(rarelyChanging());
    m_textsBasis = textsBasisAt(now.toMSecsSinceEpoch());
    computeAll(now);
    if (rarelyChanging() != before)
        emit changed();
    announceCountdown(hmsBefore, progressBefore);
}

void TodayPresenter::announceCountdown(const QString &hmsBefore, double progressBefore)
{
    // The fill has a signal of its own, so it is placed whether or not the countdown's signal
    // follows.
    placeProgressFill();
    if (m_hmsText != hmsBefore || m_progress != progressBefore)
        emit countdownChanged();
}

void TodayPresenter::setProgressTrackWidth(double width)
{
    if (width == m_progressTrackWidth)
        return;
    m_progressTrackWidth = width;
    placeProgressFill();
}

// With a track of 240 and a window of four hours, one pixel stands for 60 seconds, so most ticks
// end at the comparison below without a signal.
void TodayPresenter::placeProgressFill()
{
    // Rounded as Math.round rounds: halves up.
    const double fill = std::floor(m_progressTrackWidth * m_progress + 0.5);
    if (fill == m_progressFill)
        return;
    m_progressFill = fill;
    emit progressFillChanged();
}

void TodayPresenter::computeAll(const QDateTime &now)
{
    const TodayViewModel *model = m_model;
    if (!model) {
        // Only the page state moves without a model; the other values stay as they last were.
        m_pageState = Loading;
        return;
    }

    // A loading or failed model that still has slots keeps the Data page, so a refresh does not
    // blank the times already shown. A needed city brings up the message even then, unless a first
    // load is running.
    const bool noSlots = model->prayerSlots().isEmpty();
    if (model->loading() && noSlots)
        m_pageState = Loading;
    else if (model->needsCity() || (model->error() && noSlots))
        m_pageState = Message;
    else
        m_pageState = Data;
    m_messageText = messageFor(*model);
    // Reads the page state just set: the method is offered only while the message page is up.
    m_offersMethodChange = m_pageState == Message && !model->needsCity() && model->loadFailure() &&
                           model->loadFailure()->kind == TodayDayReading::DayFailure::noTimesForPlace;
    // Waiting helps with every failure but a method that cannot give times.
    m_messageHeading = m_offersMethodChange ? QStringLiteral("No times here under this method.")
                                            : QStringLiteral("A moment to reconnect.");
    m_refreshEnabled = !model->loading();

    m_dateText = DesktopDateFormat::format(now.date(), kDatePattern);
    // Empty parts are left out before joining, so a place without a country shows no loose comma.
    QStringList place;
    for (const QString &part : {model->city(), model->country()}) {
        if (!part.isEmpty())
            place << part;
    }
    m_placeText = place.join(QStringLiteral(", "));
    m_ruleNote = highLatitudeNote(model->highLatitudeRule());

    m_morning = model->isMorningAt(now);
    m_current = model->currentPrayerAt(now);
    // Cleared first, so that a time from an earlier pass cannot stay when the current name is not
    // among the slots. This is why later steps test both the name and the time.
    m_currentTime.reset();
    if (m_current) {
        for (const PrayerSlot &slot : model->prayerSlots()) {
            if (slot.name == *m_current)
                m_currentTime = slot.time;
        }
    }
    // The name depends on the day it falls on, so the next prayer's own time is passed, and now
    // only when there is none. The hero, window and countdown steps below all read the result.
    m_next = PrayerUtils::getPrayerDisplayName(model->nextName(), model->nextTime().value_or(now));

    computeHero(now);
    computeWindow();
    // The countdown's label names the next prayer, which may have moved.
    m_countdownSeconds = -1;
    m_progressPercent = -1;
    // Has to come after computeWindow, which sets the bounds the progress is measured against.
    computeCountdown(now.toMSecsSinceEpoch());
    computeCards(now);
    computeInfoCards(now);
}

std::optional<QDateTime> TodayPresenter::shownSunrise() const
{
    // Where the Sun neither rises nor sets today, the nearest latitude's
    // sunrise bounds the times but is no event here.
    return m_model->followsNearestLatitude() ? std::nullopt : m_model->sunrise();
}

// Uses the model's raw sunrise, since shownSunrise is empty on exactly these days. Slot 3 is
// Maghrib: sunrise at 10:00 and Maghrib at 14:00 give 14,400 seconds, below the 43,200 of twelve
// hours, so it is polar night; 03:00 to 21:00 gives 64,800 and is not.
bool TodayPresenter::inPolarNight() const
{
    const TodayViewModel &model = *m_model;
    const QList<PrayerSlot> daySlots = model.prayerSlots();
    // The nearest latitude's day is short in the polar night, long in the
    // midnight sun.
    return model.followsNearestLatitude() && model.sunrise() && daySlots.size() == 5 &&
           model.sunrise()->secsTo(daySlots[3].time) < 12 * 3600;
}

void TodayPresenter::computeHero(const QDateTime &now)
{
    const TodayViewModel &model = *m_model;
    const std::optional<QDateTime> sunrise = shownSunrise();
    const std::optional<HijriDateInfo> &hijri = model.hijriInfo();
    const QList<PrayerSlot> daySlots = model.prayerSlots();

    // The morning has no current prayer to name a scene, so it borrows Dhuhr's.
    m_sceneName = m_morning ? QStringLiteral("Dhuhr") : m_current.value_or(QString());
    // No daylight sky in the polar night: the Sun stays below the horizon.
    if (inPolarNight() && (m_sceneName == u"Dhuhr" || m_sceneName == u"Asr"))
        m_sceneName = QStringLiteral("Fajr");
    // Picked after the polar night has had its say on the scene: dark blue ink over a light
    // horizon, white over a dark one.
    m_factInk = skyHorizonIsLight(skySceneFor(m_sceneName)) ? QColor::fromRgbF(0x17 / 255.0, 0x3F / 255.0, 0x6B / 255.0, 0.85)
                                                            : QColor::fromRgbF(1, 1, 1, 0.78);

    m_liveDot = m_current.has_value();
    // The first case that holds wins. A morning on a nearest-latitude day has no sunrise to show
    // and so falls through to the Hijri date, or to the last text when that is missing too.
    if (m_current && m_currentTime) {
        m_statusText = PrayerUtils::getPrayerDisplayName(*m_current, *m_currentTime) + QStringLiteral(" now · began ") +
                       TodayText::span(between(*m_currentTime, now)) + QStringLiteral(" ago");
    } else if (m_morning && sunrise) {
        m_statusText = QStringLiteral("Morning · sunrise was at ") + DesktopClock::time(*sunrise);
    } else if (hijri) {
        m_statusText = QStringLiteral("%1 %2 %3").arg(hijri->day).arg(hijriMonthNameOf(*hijri)).arg(hijri->year);
    } else {
        m_statusText = QStringLiteral("Before dawn");
    }

    // The list is a field that outlives the pass, so without this each full recompute would add
    // the same facts again.
    m_facts.clear();
    if (sunrise)
        m_facts.append({QStringLiteral("sun-horizon"), QStringLiteral("Sunrise ") + DesktopClock::time(*sunrise)});
    // Slot 3 is Maghrib only in a full day of five; the size test also guards the index.
    if (daySlots.size() == 5)
        m_facts.append({QStringLiteral("sun"), QStringLiteral("Maghrib ") + DesktopClock::time(daySlots[3].time)});
    // Day 15 still counts as waxing; waning starts with day 16.
    if (hijri) {
        m_facts.append({QStringLiteral("moon-stars"),
                        QStringLiteral("%1% %2 moon")
                            .arg(TodayText::moonIllumination(hijri->day))
                            .arg(hijri->day > 15 ? QStringLiteral("waning") : QStringLiteral("waxing"))});
    }

    const std::optional<QDateTime> &nextTime = model.nextTime();
    // Once the next prayer falls on another local day, as Fajr does late in the evening, the
    // heading says so. With no next time it stays plain.
    m_eyebrowText = !nextTime || onSameLocalDay(*nextTime, now) ? QStringLiteral("NEXT PRAYER")
                                                          : QStringLiteral("NEXT PRAYER · TOMORROW");
    m_nextNameText = m_next.isEmpty() ? QStringLiteral("—") : m_next;
    m_arabicName = arabicFor(m_next, model.nextName());
    m_beginsText = nextTime ? QStringLiteral("Begins at ") + DesktopClock::time(*nextTime)
                            : QStringLiteral("Waiting for your times");
    // The morning between sunrise and Dhuhr is a window of its own, though
    // its sky is Dhuhr's.
    const QString window = m_current ? *m_current : (m_morning ? QStringLiteral("morning") : QStringLiteral("night"));
    m_heroLabel = QStringLiteral("Living sky for the ") + window + QStringLiteral(" window");
}

void TodayPresenter::computeWindow()
{
    const TodayViewModel &model = *m_model;
    const std::optional<QDateTime> &nextTime = model.nextTime();
    m_untilText = nextTime ? QStringLiteral("until ") + m_next + QStringLiteral(" at ") + DesktopClock::time(*nextTime)
                           : QStringLiteral("until the next prayer");

    QString startLabel = shownSunrise() ? QStringLiteral("Sunrise") : QStringLiteral("Morning");
    m_windowStart.reset();
    if (m_current && m_currentTime) {
        m_windowStart = m_currentTime;
        startLabel = PrayerUtils::getPrayerDisplayName(*m_current, *m_currentTime);
    } else if (m_morning) {
        // Takes the model's sunrise even when shownSunrise is empty: the nearest latitude's
        // sunrise still bounds the window, and the label then reads "Morning" instead of
        // "Sunrise".
        m_windowStart = model.sunrise();
    }
    // A window that ends at or before its start gets no bar, as computeCountdown divides by its
    // length. The bar is also absent when neither a prayer nor the morning is running.
    m_hasProgress = m_windowStart && nextTime && *nextTime > *m_windowStart;
    if (m_hasProgress) {
        m_windowStartMs = m_windowStart->toMSecsSinceEpoch();
        m_windowEndMs = nextTime->toMSecsSinceEpoch();
        m_progressStartText = startLabel + u' ' + DesktopClock::hm(*m_windowStart);
        m_progressEndText = m_next + u' ' + DesktopClock::hm(*nextTime);
    } else {
        m_progressStartText.clear();
        m_progressEndText.clear();
    }
}

// The countdown comes from the model, while nowMs drives only the progress. It needs a model,
// which both callers make sure of.
void TodayPresenter::computeCountdown(qint64 nowMs)
{
    const qint64 seconds = TodayText::countdownSeconds(m_model->countdown());
    if (seconds != m_countdownSeconds) {
        // The step from 7,320 to 7,319 seconds goes from minute 122 to 121 and remakes the label;
        // 7,325 to 7,324 does not. A stored -1 forces it.
        const bool minuteMoved = m_countdownSeconds < 0 || seconds / 60 != m_countdownSeconds / 60;
        m_countdownSeconds = seconds;
        m_hmsText = TodayText::hms(seconds);
        m_countdownGlyphs.setText(m_hmsText);
        if (minuteMoved) {
            m_countdownLabel = QStringLiteral("%1 in %2 hours and %3 minutes")
                                   .arg(m_next)
                                   .arg(seconds / 3600)
                                   .arg((seconds % 3600) / 60);
        }
    }

    if (m_hasProgress) {
        // Whole seconds, as QDateTime::secsTo counts them.
        const double elapsed = double((nowMs - m_windowStartMs) / 1000);
        const double whole = double((m_windowEndMs - m_windowStartMs) / 1000);
        // One hour into a window of four is 3,600 / 14,400 = 0.25, shown as 25%. The clamp holds
        // the bar at full if the end passes before the model moves on to the next prayer.
        m_progress = std::clamp(elapsed / whole, 0.0, 1.0);
        const long percent = std::lround(m_progress * 100);
        if (percent != m_progressPercent) {
            m_progressPercent = percent;
            m_progressPercentText = QStringLiteral("%1%").arg(percent);
        }
    } else {
        m_progress = 0;
        // The text is cleared here, so the stored figure has to go too; otherwise a bar coming
        // back at the same percent would stay without its text.
        m_progressPercent = -1;
        m_progressPercentText.clear();
    }
}

void TodayPresenter::computeCards(const QDateTime &now)
{
    const TodayViewModel &model = *m_model;
    const std::optional<QDateTime> &nextTime = model.nextTime();

    QList<TodayPrayerCard> cards;
    // Next is tested before the other states. Late in the evening the next prayer is Fajr, whose
    // slot today has already passed, and it would otherwise be marked Passed.
    for (const PrayerSlot &slot : model.prayerSlots()) {
        TodayPrayerCard card;
        card.name = slot.name;
        // States go by the raw names, so a Friday's Dhuhr is still "Dhuhr" here.
        if (slot.name == model.nextName())
            card.state = TodayCardState::Next;
        else if (m_current && slot.name == *m_current)
            card.state = TodayCardState::Now;
        else if (slot.passed)
            card.state = TodayCardState::Passed;
        else
            card.state = TodayCardState::Upcoming;

        card.displayName = PrayerUtils::getPrayerDisplayName(slot.name, slot.time);
        card.arabicName = arabicFor(card.displayName, slot.name);
        switch (card.state) {
        case TodayCardState::Passed:
            card.chipLabel = QStringLiteral("Passed");
            card.chipGlyph = QStringLiteral("check");
            break;
        case TodayCardState::Now:
            card.chipLabel = QStringLiteral("Now");
            card.chipDot = true;
            break;
        case TodayCardState::Next: {
            const QDateTime target = nextTime.value_or(slot.time);
            // At 13:00 an Asr at 15:30 gets the span of 150 minutes, while a next prayer on
            // another day gets the word alone.
            card.chipLabel = onSameLocalDay(target, now) ? QStringLiteral("in ") + TodayText::span(between(now, target))
                                                  : QStringLiteral("Tomorrow");
            break;
        }
        case TodayCardState::Upcoming:
            card.chipLabel = QStringLiteral("in ") + TodayText::span(between(now, slot.time));
            break;
        }
        // The card shows the slot's own time, also when its chip says tomorrow.
        card.timeText = DesktopClock::hm(slot.time);
        card.meridiem = DesktopClock::meridiem(slot.time);
        card.accessibleLabel = card.displayName + QStringLiteral(" at ") + DesktopClock::time(slot.time);
        if (card.state == TodayCardState::Next)
            card.accessibleLabel += QStringLiteral(", next prayer");
        else if (card.state == TodayCardState::Now)
            card.accessibleLabel += QStringLiteral(", current prayer");
        cards.append(std::move(card));
    }
    // The list is built whole and handed over in one step, so the model is not given half-made
    // cards.
    m_cards.setCards(std::move(cards));
}

void TodayPresenter::computeInfoCards(const QDateTime &now)
{
    const TodayViewModel &model = *m_model;
    const std::optional<QDateTime> sunrise = shownSunrise();
    const std::optional<HijriDateInfo> &hijri = model.hijriInfo();
    const QList<PrayerSlot> daySlots = model.prayerSlots();

    QList<TodayInfoCard> cards;
    // The row width starts at 0, so this card stays out until the page has reported a width of at
    // least 900. The other two conditions keep out a daylight span that has no sunrise or Maghrib
    // to measure.
    if (TodayLayout::rowFitsSunriseCard(m_infoRowWidth) && sunrise && daySlots.size() == 5) {
        const QDateTime &maghrib = daySlots[3].time;
        TodayInfoCard card;
        card.kind = TodayInfoCard::Sunrise;
        card.glyph = QStringLiteral("sun-horizon");
        card.title = QStringLiteral("SUNRISE & MAGHRIB");
        card.stats = {
            {DesktopClock::hm(*sunrise), TodayText::withMeridiem(QStringLiteral("Sunrise"), *sunrise)},
            {DesktopClock::hm(maghrib), TodayText::withMeridiem(QStringLiteral("Maghrib"), maghrib)},
            {TodayText::span(between(*sunrise, maghrib)), QStringLiteral("Daylight")},
        };
        cards.append(std::move(card));
    }
    // The moon and the coming events both hang on the Hijri date; without it neither card is made,
    // and the list may be empty.
    if (hijri) {
        TodayInfoCard moon;
        moon.kind = TodayInfoCard::Moon;
        moon.glyph = QStringLiteral("moon");
        moon.title = QStringLiteral("MOON TONIGHT");
        moon.moonDay = hijri->day;
        moon.phaseName = TodayText::moonPhaseName(hijri->day);
        moon.moonDetail = QStringLiteral("%1% lit · night %2 of %3")
                              .arg(TodayText::moonIllumination(hijri->day))
                              .arg(hijri->day)
                              .arg(hijriMonthNameOf(*hijri));
        cards.append(std::move(moon));

        TodayInfoCard almanac;
        almanac.kind = TodayInfoCard::Almanac;
        almanac.glyph = QStringLiteral("sparkle");
        almanac.title = QStringLiteral("COMING UP");
        // Today's Hijri date is passed along with now, so the coming events are counted from the
        // same date the moon card shows.
        const HijriAlmanac calendar(now, hijri->day, hijri->month, hijri->year);
        for (const AlmanacEvent &event : calendar.upcoming()) {
            // An approximate date is marked with a leading sign; an event 1 day away reads
            // "tomorrow", one 5 days away "5 days".
            almanac.entries.append({event.title,
                                    (event.approximate ? QStringLiteral("≈ ") : QString()) +
                                        DesktopDateFormat::format(event.date, kEventDatePattern),
                                    event.daysUntil == 1 ? QStringLiteral("tomorrow")
                                                         : QStringLiteral("%1 days").arg(event.daysUntil)});
        }
        cards.append(std::move(almanac));
    }
    m_infoCards.setCards(std::move(cards));
}

#include "moc_today_presenter.cpp"
