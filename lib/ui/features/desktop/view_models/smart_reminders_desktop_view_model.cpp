/*
 * Drives the desktop settings for calendar-based reminders: linking a calendar, switching the
 * reminders on or off, and picking the delay and the prayers. The void request methods hand a
 * coroutine to spawnGuarded(); that coroutine updates the members the view reads, emits changed()
 * and stores the choice in the repository. After a stored change it runs the injected refresh
 * action, so notifications are planned again. The object can be destroyed while a coroutine waits,
 * so the coroutines that touch members after a wait hold a QPointer to it and test that first, and
 * they keep their services alive through local shared pointers.
 */
#include "ui/features/desktop/view_models/smart_reminders_desktop_view_model.h"

#include <QPointer>

#include <algorithm>
#include <exception>

#include "data/repositories/smart_reminder_repository.h"
#include "data/services/diagnostics/app_log.h"
#include "data/services/windows_alerts/windows_prayer_notification_service.h"
#include "ui/features/desktop/view_models/running_today.h"
#include "ui/features/desktop/view_models/today_view_model.h"
#include "utils/clock.h"
#include "utils/desktop_date_format.h"
#include "utils/guarded.h"
#include "utils/service_locator.h"
#include "utils/prayer_utils.h"

namespace {

// A feed that costs more than its share is not planned from in part.
const char *const kTooComplex = "Your calendar is too complex to read whole, so smart reminders keep to the last "
                                "copy that could be read in full.";
// Shown only in place of the message above, once a later read succeeds in full; see
// calendarReadChanged().
const char *const kWholeAgain = "Your calendar can be read in full again.";
// Minutes. The list is both what delayOptions() offers and what setDelay() accepts, so a new
// choice needs adding only here.
constexpr int kDelays[] = {10, 15, 20, 30};

// Without both registrations the result has an empty repository, link and actions. The methods
// test for these before use, so the model can still be built and its requests do nothing.
SmartRemindersDesktopViewModel::Dependencies applicationDependencies()
{
    SmartRemindersDesktopViewModel::Dependencies deps;
    if (!sl.isRegistered<SmartReminderRepository>() || !sl.isRegistered<IcsBusyTimeSource>())
        return deps;
    // A view builds this; a failing factory leaves the group empty instead
    // of ending the application.
    try {
        deps.repository = sl.get<SmartReminderRepository>();
        deps.link = std::make_shared<IcsSmartReminderCalendarLink>(sl.get<IcsBusyTimeSource>());
    } catch (const std::exception &error) {
        // The repository may already be set when the link's factory throws. Returning a fresh
        // value drops it, so the model never gets one without the other.
        AppLog::w(QStringLiteral("Smart reminders are not available"), QString::fromUtf8(error.what()));
        return {};
    }
    // Today's model is looked up on every call instead of being captured, because it may not exist
    // yet or may have been replaced. Without one there is nothing to refresh.
    deps.refresh = []() -> QCoro::Task<> {
        TodayViewModel *today = runningToday();
        if (!today)
            co_return;
        QCoro::Task<> refreshing = today->refreshNotifications();
        co_await refreshing;
    };
    // An exception from the service passes through the co_await to sendTest(), which turns it into
    // the text for the user.
    deps.test = []() -> QCoro::Task<> {
        QCoro::Task<> showing = WindowsPrayerNotificationService::instance().showTestFollowUp();
        co_await showing;
    };
    return deps;
}

} // namespace

SmartRemindersDesktopViewModel::SmartRemindersDesktopViewModel(QObject *parent)
    : SmartRemindersDesktopViewModel(applicationDependencies(), parent)
{
}

SmartRemindersDesktopViewModel::SmartRemindersDesktopViewModel(Dependencies dependencies, QObject *parent)
    : QObject(parent), m_deps(std::move(dependencies))
{
    if (m_deps.link) {
        // The link is shared and may outlive this model, so the callback must not hold a bare
        // this: the QPointer turns null on destruction and a late read is then ignored.
        QPointer<SmartRemindersDesktopViewModel> self(this);
        m_deps.link->watchReads([self]() {
            if (self)
                self->calendarReadChanged();
        });
    }
}

SmartRemindersDesktopViewModel::~SmartRemindersDesktopViewModel() = default;

QVariantList SmartRemindersDesktopViewModel::delayOptions() const
{
    QVariantList options;
    for (const int minutes : kDelays)
        options.append(QVariantMap{{QStringLiteral("value"), minutes},
                                   {QStringLiteral("label"), QString::number(minutes) + QStringLiteral(" min")}});
    return options;
}

// "prayer" stays the plain name even where the label differs, since setPrayerEnabled() accepts
// only the names in kFivePrayerNames. Until load() has filled m_prayers, the chips show as not
// selected.
QVariantList SmartRemindersDesktopViewModel::prayerChips() const
{
    QVariantList chips;
    for (const char *prayer : kFivePrayerNames) {
        const QString name = QString::fromLatin1(prayer);
        // The Dhuhr switch covers the Friday prayer too.
        const QString label = name == QStringLiteral("Dhuhr") ? QStringLiteral("Dhuhr / Jummah") : name;
        chips.append(QVariantMap{{QStringLiteral("prayer"), name},
                                 {QStringLiteral("label"), label},
                                 {QStringLiteral("selected"), m_prayers.value(name, false).toBool()}});
    }
    return chips;
}

// Does not emit changed(); the caller does so once its other members are set too. The flag is
// taken from the end of the text because _describeToday() puts a prefix first: "Connected. "
// followed by kTooComplex still counts, while an empty message resets it.
void SmartRemindersDesktopViewModel::setStatus(const QString &message, bool isError)
{
    m_status = message;
    m_statusIsError = isError;
    m_statusTellsTooComplex = message.endsWith(QString::fromUtf8(kTooComplex));
}

// Called by the link after its reads. It speaks only when the feed's state differs from what the
// status line says: a normal read leaves "Found 2 events today." standing, and a second
// too-complex read does not emit again.
void SmartRemindersDesktopViewModel::calendarReadChanged()
{
    // Before a link is kept, connecting says what its own read found.
    if (!m_connected || !m_deps.link)
        return;
    const bool tooComplex = m_deps.link->feedTooComplex();
    if (tooComplex == m_statusTellsTooComplex)
        return;
    if (tooComplex)
        setStatus(QString::fromUtf8(kTooComplex), true);
    else
        setStatus(QString::fromUtf8(kWholeAgain), false);
    emit changed();
}

// The action is copied into the coroutine, so it stays alive if the model is destroyed during the
// wait. No member is touched after the co_await, which is why no QPointer is needed here.
QCoro::Task<> SmartRemindersDesktopViewModel::_refresh()
{
    const Action refresh = m_deps.refresh;
    if (!refresh)
        co_return;
    QCoro::Task<> refreshing = refresh();
    co_await refreshing;
}

// Everything is read into locals first and published in one go, so the view never sees a
// half-loaded mix such as a new delay beside old prayers.
QCoro::Task<> SmartRemindersDesktopViewModel::load()
{
    QPointer<SmartRemindersDesktopViewModel> self(this);
    const std::shared_ptr<SmartReminderRepository> repository = m_deps.repository;
    const std::shared_ptr<SmartReminderCalendarLink> link = m_deps.link;
    if (!repository || !link)
        co_return;

    QCoro::Task<bool> asking = link->hasLink();
    const bool connected = co_await asking;
    bool enabled = false;
    // A switch stored on without a link shows off.
    if (connected) {
        QCoro::Task<bool> reading = repository->isEnabled();
        enabled = co_await reading;
    }
    QCoro::Task<int> delayReading = repository->getDelayMinutes();
    const int delay = co_await delayReading;
    QVariantMap prayers;
    for (const char *prayer : kFivePrayerNames) {
        QCoro::Task<bool> reading = repository->isPrayerEnabled(QString::fromLatin1(prayer));
        prayers.insert(QString::fromLatin1(prayer), co_await reading);
    }
    // One test after the last wait is enough, because the code above works on locals only between
    // its waits.
    if (!self)
        co_return;
    m_connected = connected;
    m_enabled = enabled;
    m_delay = delay;
    m_prayers = prayers;
    m_loading = false;
    // Otherwise the status is left as it is, so loading does not wipe a message already shown.
    if (connected && link->feedTooComplex())
        setStatus(QString::fromUtf8(kTooComplex), true);
    emit changed();
}

// Turning on is refused without a link; turning off needs only the repository. The new value is
// shown before it is stored, so the switch answers at once. The result is true even if the model
// has gone by then, since the value has been stored.
QCoro::Task<bool> SmartRemindersDesktopViewModel::setEnabled(bool on)
{
    QPointer<SmartRemindersDesktopViewModel> self(this);
    const std::shared_ptr<SmartReminderRepository> repository = m_deps.repository;
    if ((on && !m_connected) || !repository)
        co_return false;
    m_enabled = on;
    emit changed();
    QCoro::Task<> storing = repository->setEnabled(on);
    co_await storing;
    if (!self)
        co_return true;
    QCoro::Task<> refreshing = _refresh();
    co_await refreshing;
    co_return true;
}

// This name and disconnect() hide QObject's functions within the class, so signal connections made
// here must be written as QObject::connect(). The link is taken by value because the coroutine
// goes on after the caller's string may be gone. A second call while one is running returns false.
QCoro::Task<bool> SmartRemindersDesktopViewModel::connect(QString link)
{
    QPointer<SmartRemindersDesktopViewModel> self(this);
    const std::shared_ptr<SmartReminderCalendarLink> source = m_deps.link;
    const std::shared_ptr<SmartReminderRepository> repository = m_deps.repository;
    if (m_connecting || !source || !repository)
        co_return false;
    m_connecting = true;
    setStatus(QString(), false);
    emit changed();

    CalendarLinkResult result = CalendarLinkResult::notSaved;
    try {
        QCoro::Task<CalendarLinkResult> linking = source->setLink(std::move(link));
        result = co_await linking;
    } catch (...) {
        // The source's errors never hold the link; the guard logs this one.
        if (self) {
            // Left set, the flag would make every later connect() return false.
            m_connecting = false;
            emit changed();
        }
        throw;
    }
    if (!self)
        co_return result == CalendarLinkResult::accepted;
    m_connecting = false;

    // A refused link changes only the status; m_connected and m_enabled keep their values, so
    // trying a bad address does not switch off reminders that were already on.
    switch (result) {
    case CalendarLinkResult::accepted:
        break;
    case CalendarLinkResult::invalid:
        setStatus(QStringLiteral("That doesn't look like a calendar link. It should start with https:// or webcal://."),
                  true);
        emit changed();
        co_return false;
    case CalendarLinkResult::unreachable:
        setStatus(QStringLiteral("Couldn't reach that link. Check your internet connection and that you copied the "
                                 "whole address."),
                  true);
        emit changed();
        co_return false;
    case CalendarLinkResult::notACalendar:
        setStatus(QStringLiteral("That address isn't a calendar. Use the secret address in iCal (.ics) format."), true);
        emit changed();
        co_return false;
    case CalendarLinkResult::notSaved:
        setStatus(QStringLiteral("Couldn't store the link safely on this computer, so nothing was saved."), true);
        emit changed();
        co_return false;
    }

    // An accepted link also switches the reminders on, so the user need not do it separately.
    m_connected = true;
    m_enabled = true;
    emit changed();
    QCoro::Task<> storing = repository->setEnabled(true);
    co_await storing;
    if (!self)
        co_return true;
    QCoro::Task<QString> describing = _describeToday(QStringLiteral("Connected."));
    const QString sentence = co_await describing;
    if (!self)
        co_return true;
    // A too-complex feed is still a successful connection: the sentence is marked as an error, yet
    // the result stays true.
    setStatus(sentence, source->feedTooComplex());
    emit changed();
    // Comes after the switch has been stored, so a refresh that reads the repository finds the new
    // value.
    QCoro::Task<> refreshing = _refresh();
    co_await refreshing;
    co_return true;
}

// Unlike setEnabled(), the members change only after both stores have finished, so a failure on
// the way leaves the view showing the link as connected. Both stores run even if the model is
// destroyed meanwhile. Clearing the status also resets m_statusTellsTooComplex.
QCoro::Task<> SmartRemindersDesktopViewModel::disconnect()
{
    QPointer<SmartRemindersDesktopViewModel> self(this);
    const std::shared_ptr<SmartReminderCalendarLink> source = m_deps.link;
    const std::shared_ptr<SmartReminderRepository> repository = m_deps.repository;
    if (!source || !repository)
        co_return;
    QCoro::Task<> clearing = source->clearLink();
    co_await clearing;
    QCoro::Task<> storing = repository->setEnabled(false);
    co_await storing;
    if (!self)
        co_return;
    m_connected = false;
    m_enabled = false;
    setStatus(QString(), false);
    emit changed();
    QCoro::Task<> refreshing = _refresh();
    co_await refreshing;
}

// There are two kinds of failure: refresh() returning false gives the user a message here, while
// an exception goes on to the guard. Both clear m_checking, which otherwise would block further
// checks.
QCoro::Task<> SmartRemindersDesktopViewModel::checkNow()
{
    QPointer<SmartRemindersDesktopViewModel> self(this);
    const std::shared_ptr<SmartReminderCalendarLink> source = m_deps.link;
    if (m_checking || !m_connected || !source)
        co_return;
    m_checking = true;
    emit changed();
    bool ok = false;
    try {
        QCoro::Task<bool> refreshing = source->refresh();
        ok = co_await refreshing;
    } catch (...) {
        if (self) {
            m_checking = false;
            emit changed();
        }
        throw;
    }
    if (!self)
        co_return;
    m_checking = false;
    // The link and the switch are kept, so a passing network failure costs the user nothing but
    // this message.
    if (!ok) {
        setStatus(QStringLiteral("Couldn't read your calendar right now. Check your internet connection; if it keeps "
                                 "happening, remove the link and paste it again."),
                  true);
        emit changed();
        co_return;
    }
    QCoro::Task<QString> describing = _describeToday(QStringLiteral("Checked just now."));
    const QString sentence = co_await describing;
    if (!self)
        co_return;
    setStatus(sentence, source->feedTooComplex());
    emit changed();
    QCoro::Task<> refreshing = _refresh();
    co_await refreshing;
}

// The outcome goes to m_test, apart from the status line, so a test does not overwrite what was
// said about the calendar. Exceptions end here as text and do not reach the guard.
QCoro::Task<> SmartRemindersDesktopViewModel::sendTest()
{
    QPointer<SmartRemindersDesktopViewModel> self(this);
    const Action test = m_deps.test;
    if (!test)
        co_return;
    QString message = QStringLiteral("Test sent. Look for the notification, then try \"Remind me in 10 min\".");
    bool isError = false;
    try {
        QCoro::Task<> showing = test();
        co_await showing;
    } catch (const AlertStateError &) {
        message = QStringLiteral("Turn on Prayer notifications first (Reminders, above), then try again.");
        isError = true;
    } catch (...) {
        message = QStringLiteral("Couldn't show the test notification.");
        isError = true;
    }
    if (!self)
        co_return;
    m_test = message;
    m_testIsError = isError;
    emit changed();
}

// Names outside kFivePrayerNames are ignored before anything changes; the chip label "Dhuhr /
// Jummah", for instance, is not a valid argument.
QCoro::Task<> SmartRemindersDesktopViewModel::setPrayerEnabled(QString prayer, bool on)
{
    QPointer<SmartRemindersDesktopViewModel> self(this);
    const std::shared_ptr<SmartReminderRepository> repository = m_deps.repository;
    if (!repository || !std::any_of(std::begin(kFivePrayerNames), std::end(kFivePrayerNames),
                                    [&](const char *name) { return prayer == QLatin1String(name); }))
        co_return;
    m_prayers.insert(prayer, on);
    emit changed();
    QCoro::Task<> storing = repository->setPrayerEnabled(prayer, on);
    co_await storing;
    if (!self)
        co_return;
    QCoro::Task<> refreshing = _refresh();
    co_await refreshing;
}

// A value not in kDelays is dropped without a message: 15 is stored, 25 is not.
QCoro::Task<> SmartRemindersDesktopViewModel::setDelay(int minutes)
{
    QPointer<SmartRemindersDesktopViewModel> self(this);
    const std::shared_ptr<SmartReminderRepository> repository = m_deps.repository;
    if (!repository || std::find(std::begin(kDelays), std::end(kDelays), minutes) == std::end(kDelays))
        co_return;
    m_delay = minutes;
    emit changed();
    QCoro::Task<> storing = repository->setDelayMinutes(minutes);
    co_await storing;
    if (!self)
        co_return;
    QCoro::Task<> refreshing = _refresh();
    co_await refreshing;
}

// Members are read only before the wait, so the caller need not keep the model alive. Example: at
// 12:30, with events at 9:00 and 14:00, the prefix is followed by " Found 2 events today." and a
// sentence naming the 14:00 start.
QCoro::Task<QString> SmartRemindersDesktopViewModel::_describeToday(QString prefix)
{
    const std::shared_ptr<SmartReminderCalendarLink> source = m_deps.link;
    const QDateTime now = m_deps.clock ? m_deps.clock->now() : SystemClock::instance().now();
    // Today ends at the next local midnight: a day with a clock change is 23
    // or 25 hours long, so adding 24 hours would miss or borrow an hour.
    const QDate today = now.toLocalTime().date();
    const QDateTime from = today.startOfDay();
    const QDateTime to = today.addDays(1).startOfDay();
    QList<BusyBlock> blocks;
    if (source) {
        try {
            QCoro::Task<QList<BusyBlock>> reading = source->busyBlocks(from, to);
            blocks = co_await reading;
        } catch (...) {
            // No busy time read is the same as none.
            blocks.clear();
        }
    }
    // Asked after the read, so that it reflects that read. It comes before the count, so blocks
    // from such a feed are never reported as a number of events.
    if (source && source->feedTooComplex())
        co_return prefix + QStringLiteral(" ") + QString::fromUtf8(kTooComplex);
    const qsizetype count = blocks.size();
    if (count == 0)
        co_return prefix + QStringLiteral(" No timed events found for today.");

    // Events already begun count towards the total but cannot be the next one. If none is still to
    // come, the sentence about the next start is left out.
    QList<QDateTime> later;
    for (const BusyBlock &block : blocks) {
        const QDateTime start = block.start.toLocalTime();
        if (start > now)
            later.append(start);
    }
    // The blocks may come in any order, and the earliest start must be first.
    std::sort(later.begin(), later.end());
    const QString next = later.isEmpty() ? QString()
                                         : QStringLiteral(" Next one starts at ") +
                                               DesktopDateFormat::format(later.constFirst(), u"h:mm a") +
                                               QStringLiteral(".");
    co_return prefix + QStringLiteral(" Found ") + QString::number(count) + QStringLiteral(" ") +
        (count == 1 ? QStringLiteral("event") : QStringLiteral("events")) + QStringLiteral(" today.") + next;
}

// Off closes the link form and stores something only if the reminders were on, so backing out of
// an open form writes nothing. On either switches them on, when a link exists, or opens the form
// to ask for one.
QCoro::Task<> SmartRemindersDesktopViewModel::toggle(bool on)
{
    if (!on) {
        m_formOpen = false;
        emit changed();
        if (m_enabled) {
            QCoro::Task<bool> switching = setEnabled(false);
            co_await switching;
        }
        co_return;
    }
    if (m_connected) {
        QCoro::Task<bool> switching = setEnabled(true);
        co_await switching;
        co_return;
    }
    // Nothing is stored until a link is connected.
    m_formOpen = true;
    emit changed();
}

// After a refusal the form stays open beside the status set by connect(). Both conditions are
// tested because connect() can return true after the model has gone. linkAccepted() comes last,
// when the members are already settled.
QCoro::Task<> SmartRemindersDesktopViewModel::connectTyped(QString link)
{
    QPointer<SmartRemindersDesktopViewModel> self(this);
    QCoro::Task<bool> connecting = connect(std::move(link));
    const bool accepted = co_await connecting;
    if (!accepted || !self)
        co_return;
    m_formOpen = false;
    m_revealed = false;
    emit changed();
    emit linkAccepted();
}

// The request methods from here on return at once. The work runs on in the coroutine, and
// spawnGuarded() takes the text that describes a failure.
void SmartRemindersDesktopViewModel::startLoad()
{
    spawnGuarded(QStringLiteral("Could not load the smart reminders"), load());
}

void SmartRemindersDesktopViewModel::requestToggle(bool on)
{
    spawnGuarded(QStringLiteral("Could not switch smart reminders"), toggle(on));
}

void SmartRemindersDesktopViewModel::requestConnect(const QString &link)
{
    spawnGuarded(QStringLiteral("Could not connect the calendar"), connectTyped(link));
}

void SmartRemindersDesktopViewModel::requestDisconnect()
{
    spawnGuarded(QStringLiteral("Could not remove the calendar link"), disconnect());
}

void SmartRemindersDesktopViewModel::requestCheck()
{
    spawnGuarded(QStringLiteral("Could not check the calendar"), checkNow());
}

void SmartRemindersDesktopViewModel::requestTest()
{
    spawnGuarded(QStringLiteral("Could not send the test reminder"), sendTest());
}

// The coroutine's parameter is a QString by value, so it has its own copy once this reference is
// no longer valid.
void SmartRemindersDesktopViewModel::requestPrayer(const QString &prayer, bool on)
{
    spawnGuarded(QStringLiteral("Could not change the smart reminder prayers"), setPrayerEnabled(prayer, on));
}

void SmartRemindersDesktopViewModel::requestDelay(int minutes)
{
    spawnGuarded(QStringLiteral("Could not change the smart reminder delay"), setDelay(minutes));
}

// A matter of the view alone: nothing is stored, and connectTyped() sets it back to false after an
// accepted link.
void SmartRemindersDesktopViewModel::toggleReveal()
{
    m_revealed = !m_revealed;
    emit changed();
}

#include "moc_smart_reminders_desktop_view_model.cpp"
