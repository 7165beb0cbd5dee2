/*
 * Carries out the place, calculation method, Asr, minute shift and clock format actions of a
 * preferences page and derives the texts its rows show. Each slot passes a private-style body to a
 * guard together with a failure text. The coroutine bodies copy the services they need into their
 * own frame before the first wait and check afterwards that the page still exists. Display getters
 * compute from the page's current values on each call, and the page's changed signal is forwarded
 * so that views ask again. Without a page the actions do nothing, except the clock format, which
 * is still set.
 */
#include "preferences_place_actions.h"

#include <algorithm>
#include <stdexcept>

#include "data/repositories/prayer_times_repository.h"
#include "data/services/diagnostics/app_log.h"
#include "preferences/preferences.h"
#include "ui/features/desktop/services/desktop_clock.h"
#include "utils/guarded.h"

namespace {

// Fixes the order of the stepper rows and the keys nudge accepts; the same strings look up the
// page's offsets map.
const char *const kOffsetKeys[] = {"fajr", "dhuhr", "asr", "maghrib", "isha"};

const QString kPermissionDenied =
    QStringLiteral("Location permission denied \u2014 use \"Choose a city\" to set it manually.");
const QString kDetectFailed = QStringLiteral("Could not detect your location. Use \"Change city\" instead.");
const QString kAsrFailed = QStringLiteral("Could not change the Asr time. Please try again.");

// The method dialog's answer as "saved or not": closing it is not saving.
QCoro::Task<bool> methodChosen(std::shared_ptr<DesktopDialogs> dialogs, QString city, QString country)
{
    // The parameters are taken by value, so this coroutine keeps the dialogs object alive while
    // the dialog is open, even if setDialogContext replaces the group's own pointer meanwhile.
    auto showing = dialogs->showCalculationMethodDialog(city, country);
    const std::optional<bool> saved = co_await showing;
    co_return saved.value_or(false);
}

// The match is exact and case-sensitive: "fajr" passes, "Fajr" does not. It keeps _nudge from
// writing a preference for an unknown key.
bool isOffsetKey(const QString &key)
{
    return std::any_of(std::begin(kOffsetKeys), std::end(kOffsetKeys),
                       [&](const char *known) { return key == QLatin1String(known); });
}

// Throws instead of returning null, so callers can use the reference directly: _setHanafiAsr
// handles it in its own catch, while from _nudge it reaches the guard in nudge.
Preferences &store()
{
    Preferences *preferences = Preferences::shared();
    if (!preferences)
        throw std::runtime_error("the preferences store is not open");
    return *preferences;
}

// Without a window to open them over, every dialog counts as closed
// without a result.
class NoDialogs : public DesktopDialogs {
public:
    QCoro::Task<bool> showCitySelectionDialog() override { co_return false; }
    QCoro::Task<std::optional<bool>> showCalculationMethodDialog(QString, QString) override { co_return std::nullopt; }
    // False ends _detectLocation before applyLocationChange, so a detected place is not applied
    // unconfirmed.
    QCoro::Task<bool> confirmDetectedLocation(DetectedLocationChange) override { co_return false; }
    QCoro::Task<> chooseMethodForDetectedLocation(DetectedLocationChange) override { co_return; }
    QCoro::Task<std::optional<bool>> showSupportMilestoneDialog(int) override { co_return std::nullopt; }
};

} // namespace

PreferencesPlaceActions::PreferencesPlaceActions(QObject *parent)
    : PreferencesPlaceActions(
          Services{PreferencesPlaceServices::process(), std::make_shared<NoDialogs>(), PreferencesToday::process()},
          parent)
{
    // Lets setDialogContext replace the NoDialogs placeholder. The other constructor leaves the
    // flag false, so dialogs handed in there stay in use.
    m_dialogsFromContext = true;
}

PreferencesPlaceActions::PreferencesPlaceActions(Services services, QObject *parent)
    : QObject(parent), m_services(std::move(services))
{
    connect(&DesktopClock::instance(), &DesktopClock::use24Changed, this, &PreferencesPlaceActions::use24Changed);
}

void PreferencesPlaceActions::setPage(PreferencesModel *page)
{
    if (!followPage(this, m_page, page))
        return;
    // Requested shifts belong to the previous page; kept, they would make the next nudge count
    // from that page's numbers.
    m_requestedOffsets.clear();
    emit changed();
}

void PreferencesPlaceActions::setDialogContext(QQuickItem *context)
{
    if (m_dialogContext == context)
        return;
    m_dialogContext = context;
    // A null context leaves the current dialogs in place.
    if (context && m_dialogsFromContext)
        m_services.dialogs = std::make_shared<AppDesktopDialogs>(context);
    emit changed();
}

QString PreferencesPlaceActions::placeTitle() const
{
    const QString city = m_page ? m_page->city() : QString();
    return city.isEmpty() ? QStringLiteral("Choose your location") : city;
}

QString PreferencesPlaceActions::placeSubtitle() const
{
    const QString country = m_page ? m_page->country() : QString();
    return country.isEmpty() ? QStringLiteral("Prayer times follow your location") : country;
}

bool PreferencesPlaceActions::usesTimetable() const { return m_page && m_page->country() == kSriLanka; }

QString PreferencesPlaceActions::methodName() const
{
    // The fallback 2 equals PreferencesModel's initial method, so the name is the same without a
    // page as with one not yet loaded.
    return PrayerTimesRepository::getCalculationMethodName(m_page ? m_page->calculationMethod() : 2);
}

bool PreferencesPlaceActions::methodChangeEnabled() const
{
    return m_page && m_page->serviceControlsEnabled() && !m_page->city().isEmpty();
}

QList<OffsetStepperRow> PreferencesPlaceActions::offsetSteppers() const
{
    QList<OffsetStepperRow> rows;
    for (const char *key : kOffsetKeys) {
        OffsetStepperRow row;
        row.key = QString::fromLatin1(key);
        // "fajr" becomes "F" + "ajr".
        row.label = row.key.left(1).toUpper() + row.key.mid(1);
        row.minutes = m_page ? m_page->offsets().value(row.key, 0).toInt() : 0;
        row.valueText = offsetText(row.minutes);
        // Uses the plain number, not valueText: a shift of 5 reads "Fajr adjustment, 5 minutes"
        // while the row shows "+5".
        row.accessibleName = row.label + QStringLiteral(" adjustment, ") + QString::number(row.minutes) +
                             QStringLiteral(" minutes");
        row.shifted = row.minutes != 0;
        rows.append(row);
    }
    return rows;
}

bool PreferencesPlaceActions::use24() const { return DesktopClock::use24(); }

QString PreferencesPlaceActions::offsetText(int minutes)
{
    // Only a positive shift needs its sign added, since QString::number writes the minus itself.
    return minutes > 0 ? QStringLiteral("+") + QString::number(minutes) : QString::number(minutes);
}

void PreferencesPlaceActions::detectLocation()
{
    spawnGuarded(kDetectFailed, _detectLocation());
}

void PreferencesPlaceActions::changeLocationManually()
{
    spawnGuarded(QStringLiteral("Could not change the city"), _changeLocationManually());
}

void PreferencesPlaceActions::changeMethod()
{
    spawnGuarded(QStringLiteral("Could not change the calculation method"), _changeMethod());
}

void PreferencesPlaceActions::setHanafiAsr(bool hanafi) { spawnGuarded(kAsrFailed, _setHanafiAsr(hanafi)); }

void PreferencesPlaceActions::nudge(const QString &prayerKey, int step)
{
    // The lambda captures by reference, so it must run before this call returns.
    runGuarded(QStringLiteral("Could not adjust the prayer time"), [&]() { _nudge(prayerKey, step); });
}

void PreferencesPlaceActions::setTimeFormat(bool use24)
{
    spawnGuarded(QStringLiteral("Could not change the time format"), _setTimeFormat(use24));
}

QCoro::Task<> PreferencesPlaceActions::_detectLocation()
{
    QPointer<PreferencesModel> page = m_page;
    if (!page)
        co_return;
    const Services services = m_services;
    // store is left unset because the operation refreshes the page itself through loadState.
    PreferencesModel::Action action;
    action.failureText = kDetectFailed;
    action.clearsMessage = true;
    // A coroutine lambda reads its captures from the closure object, not from its own frame, so
    // the Action must outlive the operation; run takes it by value.
    action.operation = [page, services]() -> QCoro::Task<bool> {
        auto asking = services.place->requestLocationPermission();
        const bool granted = co_await asking;
        if (!page)
            co_return false;
        // Ends with false instead of throwing, because a throw would make run show kDetectFailed
        // over this message.
        if (!granted) {
            page->status(kPermissionDenied, true);
            co_return false;
        }
        auto checking = services.place->checkForLocationChange();
        const std::optional<DetectedLocationChange> change = co_await checking;
        if (!page)
            co_return false;
        if (!change) {
            page->status(QStringLiteral("You are still in ") + page->city() + QStringLiteral(". Nothing changed."));
            co_return false;
        }
        auto confirming = services.dialogs->confirmDetectedLocation(*change);
        const bool accepted = co_await confirming;
        if (!accepted || !page)
            co_return false;
        auto applying = services.place->applyLocationChange(*change);
        co_await applying;
        if (!page)
            co_return false;
        // The place is already applied here, so closing this dialog does not undo it.
        auto choosing = services.dialogs->chooseMethodForDetectedLocation(*change);
        co_await choosing;
        if (!page)
            co_return false;
        // Loading after the dialog lets one reload cover both the new place and a newly chosen
        // method.
        auto loading = page->loadState();
        co_await loading;
        if (!page)
            co_return false;
        services.today->load();
        page->status(QStringLiteral("Location updated."));
        co_return true;
    };
    auto running = page->run(std::move(action));
    co_await running;
}

// Does not go through page->run, so an exception from the choice or the reload travels up to the
// caller's spawnGuarded.
QCoro::Task<> PreferencesPlaceActions::reloadAfterChoice(QCoro::Task<bool> choice)
{
    QPointer<PreferencesModel> page = m_page;
    const std::shared_ptr<PreferencesToday> today = m_services.today;
    const bool saved = co_await choice;
    if (!saved || !page)
        co_return;
    auto loading = page->loadState();
    co_await loading;
    if (page)
        today->load();
}

QCoro::Task<> PreferencesPlaceActions::_changeLocationManually()
{
    if (!m_page)
        co_return;
    auto reloading = reloadAfterChoice(m_services.dialogs->showCitySelectionDialog());
    co_await reloading;
}

QCoro::Task<> PreferencesPlaceActions::_changeMethod()
{
    if (!m_page)
        co_return;
    auto reloading = reloadAfterChoice(methodChosen(m_services.dialogs, m_page->city(), m_page->country()));
    co_await reloading;
}

QCoro::Task<> PreferencesPlaceActions::_setHanafiAsr(bool hanafi)
{
    QPointer<PreferencesModel> page = m_page;
    if (!page)
        co_return;
    const Services services = m_services;
    const QString city = page->city();
    try {
        // A refused write is turned into an exception so that it takes the same recovery path as a
        // failed cache clearing.
        if (!store().setBool(QStringLiteral("asr_hanafi"), hanafi))
            throw std::runtime_error("the Asr school could not be stored");
        // Must finish before today is reloaded, or the schedule could be built from days cached
        // under the old school.
        auto clearing = services.place->clearDayCache(city);
        co_await clearing;
        if (!page)
            co_return;
        page->setHanafiAsr(hanafi);
        services.today->load();
        co_return;
    } catch (...) {
        // Read inside the handler, since the exception is only current there.
        const QString error = PreferencesModel::describeCurrentException();
        if (!page)
            co_return;
        page->fail(kAsrFailed, error);
    }
    // The school may be stored while the old days are still cached: show
    // what is stored and reload, so the page and the times agree.
    Preferences *preferences = Preferences::shared();
    // If true was stored and clearing the cache then failed, this shows true; if the write itself
    // was refused, it shows the earlier value, or false when none is stored.
    page->setHanafiAsr(preferences && preferences->getBool(QStringLiteral("asr_hanafi")).value_or(false));
    services.today->load();
}

void PreferencesPlaceActions::_nudge(const QString &prayerKey, int step)
{
    if (!m_page || !isOffsetKey(prayerKey))
        return;
    const int current = m_requestedOffsets.value(prayerKey, m_page->offsets().value(prayerKey, 0).toInt());
    // Any step counts as at most one minute, and the result stays within ±60: 59 with step 5 gives
    // 60, and another click stays at 60.
    const int shifted = std::clamp(current + std::clamp(step, -1, 1), -kMaxOffset, kMaxOffset);
    // Written even when the clamp kept the value.
    if (!store().setInt(PrayerTimesRepository::offsetKey(prayerKey), shifted)) {
        // Returning before the insert below makes the next click count from the last shift that
        // was stored.
        AppLog::w(QStringLiteral("Could not store the time adjustment"), prayerKey);
        return;
    }
    m_requestedOffsets.insert(prayerKey, shifted);
    m_page->setOffset(prayerKey, shifted);
    m_services.today->load();
}

QCoro::Task<> PreferencesPlaceActions::_setTimeFormat(bool use24)
{
    QPointer<PreferencesPlaceActions> self(this);
    const std::shared_ptr<PreferencesToday> today = m_services.today;
    auto setting = DesktopClock::set(use24);
    co_await setting;
    // self is tested first because m_page is a member and cannot be read once this object is gone.
    if (self && m_page)
        today->load();
}

#include "moc_preferences_place_actions.cpp"
