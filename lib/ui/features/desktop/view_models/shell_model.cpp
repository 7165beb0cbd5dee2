/*
 * Holds the state behind the desktop shell: the selected section, the Hijri card, a known release
 * and the support prompt. start() connects window and widget requests and spawns the restoring and
 * loading tasks; firstFrameShown() begins the update check, its repeating timer and the prompt.
 * Both act on their first call only. Services are optional functions and pointers, and an empty
 * one leaves its feature out. Coroutines and the timer callback keep a QPointer to the shell and
 * test it before using the shell again, since it may be destroyed while they wait.
 */
#include "ui/features/desktop/view_models/shell_model.h"

#include <QKeySequence>
#include <QQuickItem>
#include <QVariantMap>

#include "data/repositories/prayer_times_repository.h"
#include "ui/core/hijri_month_names.h"
#include "ui/features/desktop/services/desktop_clock.h"
#include "ui/features/desktop/services/desktop_dialogs.h"
#include "ui/features/desktop/services/desktop_support_repository.h"
#include "ui/features/desktop/services/desktop_window_events.h"
#include "ui/features/desktop/services/menubar_channel.h"
#include "ui/features/desktop/services/windows_floating_widget_service.h"
#include "ui/features/desktop/view_models/running_today.h"
#include "ui/features/desktop/view_models/today_view_model.h"
#include "utils/clock.h"
#include "utils/guarded.h"
#include "utils/startup_trace.h"

namespace {

struct ShortcutEntry {
    const char *sequence;
    ShellModel::Section section;
};

// Ctrl+3 opens Preferences, like Ctrl+, (Support is Ctrl+4).
constexpr ShortcutEntry kShortcuts[] = {
    {"Ctrl+1", ShellModel::Today},    {"Ctrl+2", ShellModel::HijriCalendar}, {"Ctrl+3", ShellModel::Settings},
    {"Ctrl+4", ShellModel::Support},  {"Ctrl+,", ShellModel::Settings},
};

// Indexed by QDate::dayOfWeek() - 1, as Qt counts Monday as 1 and Sunday as 7.
const char *const kWeekdays[] = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};

// The lambdas look up their singleton when they are called, whereas the timer driver, the window
// events and the widget service are fetched here at once.
ShellModel::Services shellServices()
{
    ShellModel::Services services;
    services.timers = &QtTimerDriver::instance();
    services.checkForUpdate = []() { return WindowsUpdateService::instance().checkForUpdate(); };
    services.openInstaller = [](WindowsRelease release) {
        return WindowsUpdateService::instance().openInstaller(std::move(release));
    };
    services.promptMilestone = []() { return DesktopSupportRepository::instance().promptMilestone(); };
    services.dismissMilestone = [](int milestone) { return DesktopSupportRepository::instance().dismiss(milestone); };
    services.restoreWidgets = []() { return WindowsFloatingWidgetService::instance().initialize(); };
    services.loadTitleFormat = []() { return MenubarChannel::loadFormat(); };
    services.loadClock = []() { return DesktopClock::load(); };
    services.pruneDayCache = []() { return PrayerTimesRepository::pruneDayCache(); };
    services.listenToWindowEvents = []() { DesktopWindowEvents::listen(); };
    services.windowEvents = &DesktopWindowEvents::instance();
    services.settingsRequests = &WindowsFloatingWidgetService::instance();
    if (TodayViewModel *today = runningToday()) {
        // The lambda holds a guard because it may be called after the Today model is gone; the
        // card then gets no date. Without a running root both Hijri members stay empty.
        QPointer<TodayViewModel> model(today);
        services.hijriInfo = [model]() { return model ? model->hijriInfo() : std::nullopt; };
        services.hijriSource = today;
    }
    services.currentDate = []() { return SystemClock::instance().now().date(); };
    return services;
}

} // namespace

ShellModel::ShellModel(QObject *parent) : ShellModel(shellServices(), parent) {}

ShellModel::ShellModel(Services services, QObject *parent) : QObject(parent), m_services(std::move(services))
{
    // A string-based connection is resolved at run time, so it needs no knowledge of the source's
    // class. Renaming changed() or refreshHijri() would still compile but break the link.
    if (m_services.hijriSource)
        connect(m_services.hijriSource, SIGNAL(changed()), this, SLOT(refreshHijri()));
    // The source may have loaded before the connection existed, so the card is filled once here
    // without waiting for a signal.
    refreshHijri();
}

ShellModel::~ShellModel()
{
    // An id of 0 means no timer is pending.
    if (m_updateTimer && m_services.timers)
        m_services.timers->cancel(m_updateTimer);
}

QString ShellModel::contentKey() const
{
    static const char *const names[] = {"today", "hijriCalendar", "support", "settings"};
    // The section is the index, so the names must follow the order of the enum; select() keeps the
    // value in range.
    QString key = QString::fromLatin1(names[m_section]);
    // The visit count gives Settings a new key on each selection, for example "settings#2" when
    // the count is 2, while the other sections keep theirs.
    if (m_section == Settings)
        key += QLatin1Char('#') + QString::number(m_settingsVisits);
    return key;
}

QString ShellModel::releaseText() const
{
    return m_release ? QStringLiteral("Miqvera %1 is available").arg(m_release->version) : QString();
}

// The hints are display text only. The keys that work are in kShortcuts, so both have to be
// changed together.
QVariantList ShellModel::navItems()
{
    auto item = [](Section section, const char *glyph, const char *label, const char *hint) {
        return QVariantMap{{QStringLiteral("section"), int(section)},
                           {QStringLiteral("glyph"), QString::fromLatin1(glyph)},
                           {QStringLiteral("label"), QString::fromLatin1(label)},
                           {QStringLiteral("hint"), QString::fromLatin1(hint)}};
    };
    return {item(Today, "sun-horizon", "Today", "Ctrl 1"), item(HijriCalendar, "calendar-dots", "Calendar", "Ctrl 2"),
            item(Support, "heart", "Support", "Ctrl 4"), item(Settings, "sliders-horizontal", "Preferences", "Ctrl ,")};
}

HijriCardTexts ShellModel::hijriCardTexts(const HijriDateInfo &info, QDate today)
{
    HijriCardTexts texts;
    texts.day = QString::number(info.day);
    texts.monthName = ::hijriMonthName(info.month, info.monthName);
    // dayOfWeek() returns 0 for an invalid date, which would give index -1; the fallback of 1
    // shows Monday. A Friday returns 5 and reads index 4.
    const int weekday = today.isValid() ? today.dayOfWeek() : 1;
    texts.yearLine = QStringLiteral("%1 AH · %2").arg(info.year).arg(QString::fromLatin1(kWeekdays[weekday - 1]));
    // at() needs an index from 0 to 11, so a month outside 1 to 12 leaves the Arabic line empty.
    // Month 9 reads index 8.
    if (info.month >= 1 && info.month <= 12)
        texts.arabicLine = toArabicDigits(info.day) + QLatin1Char(' ') + hijriMonthNamesArabic().at(info.month - 1) +
                           QLatin1Char(' ') + toArabicDigits(info.year);
    return texts;
}

void ShellModel::refreshHijri()
{
    std::optional<HijriDateInfo> info = m_services.hijriInfo ? m_services.hijriInfo() : std::nullopt;
    // The date is read only when there is Hijri info. Without it the basis is the same on every
    // day, and a new day alone causes no work.
    const QDate today = info ? (m_services.currentDate ? m_services.currentDate() : SystemClock::instance().now().date())
                             : QDate();
    auto basis = std::make_pair(std::move(info), today);
    // A signal that brings neither new info nor a new day stops here, before any text is built.
    if (basis == m_hijriBasis)
        return;
    m_hijriBasis = std::move(basis);
    std::optional<HijriCardTexts> texts;
    if (const std::optional<HijriDateInfo> &made = m_hijriBasis->first)
        texts = hijriCardTexts(*made, today);
    // A different basis can still give the same texts; the view is then not told.
    if (texts == m_hijri)
        return;
    m_hijri = std::move(texts);
    emit hijriChanged();
}

void ShellModel::start()
{
    if (m_started)
        return;
    // Set before the work, so a second call cannot connect the signals twice or spawn the tasks
    // again.
    m_started = true;
    runGuarded(QStringLiteral("Could not start the desktop shell"), [this]() {
        if (m_services.listenToWindowEvents)
            m_services.listenToWindowEvents();
        if (m_services.windowEvents) {
            connect(m_services.windowEvents, SIGNAL(closedChanged()), this, SLOT(onWindowClosed()));
            // A request from the window events and one from the widget service both end in
            // openSettingsFromWidget().
            connect(m_services.windowEvents, SIGNAL(preferencesRequestedChanged()), this,
                    SLOT(openSettingsFromWidget()));
        }
    });
    // This task and the ones below are spawned and not awaited, so start() does not wait for them
    // to finish and each reports failure under its own text.
    if (m_services.restoreWidgets)
        spawnGuarded(QStringLiteral("Could not restore Windows floating widget"), m_services.restoreWidgets());
    if (m_services.settingsRequests)
        connect(m_services.settingsRequests, SIGNAL(settingsRequestsChanged()), this, SLOT(openSettingsFromWidget()));
    if (m_services.loadTitleFormat)
        spawnGuarded(QStringLiteral("Could not load the tray title format"), m_services.loadTitleFormat());
    if (m_services.loadClock)
        spawnGuarded(QStringLiteral("Could not load the clock format"), m_services.loadClock());
    if (m_services.pruneDayCache)
        spawnGuarded(QStringLiteral("Could not prune the day cache"), m_services.pruneDayCache());
    StartupTrace::mark("shell started");
}

void ShellModel::armUpdateTimer()
{
    if (!m_services.timers)
        return;
    QPointer<ShellModel> self(this);
    // The callback arms the next timer itself, so the checks repeat for as long as the shell
    // exists and stop once the guard reads null.
    m_updateTimer = m_services.timers->start(kUpdateInterval, [self]() {
        if (!self)
            return;
        // The timer has fired, so its id is cleared; the destructor must not cancel an id that is
        // no longer pending.
        self->m_updateTimer = 0;
        spawnGuarded(QStringLiteral("Windows update check failed"), self->checkForUpdates());
        self->armUpdateTimer();
    });
}

void ShellModel::firstFrameShown()
{
    // This flag covers the update check and its timer as well as the prompt, so later calls start
    // none of them twice.
    if (m_promptScheduled)
        return;
    m_promptScheduled = true;
    // The update check sets up the network on the UI thread, and its notice
    // comes from the network anyway: after the first frame, not before it.
    spawnGuarded(QStringLiteral("Windows update check failed"), checkForUpdates());
    armUpdateTimer();
    spawnGuarded(QStringLiteral("Could not show desktop support milestone"), maybeShowSupportPrompt());
}

void ShellModel::setDialogContext(QQuickItem *context) { m_dialogContext = context; }

void ShellModel::select(int section, bool atAccount)
{
    // The section arrives as a plain int; this check makes the cast below valid and keeps the
    // index in contentKey() within its table.
    if (section < Today || section > Settings)
        return;
    m_section = static_cast<Section>(section);
    if (m_section == Settings) {
        // Choosing Settings while it is already open counts as a new visit and so changes
        // contentKey(). The account focus is replaced each time; the other sections leave it as it
        // was.
        ++m_settingsVisits;
        m_focusAccount = atAccount;
    }
    emit changed();
}

QStringList ShellModel::shortcutSequences()
{
    QStringList sequences;
    for (const ShortcutEntry &entry : kShortcuts)
        sequences << QString::fromLatin1(entry.sequence);
    return sequences;
}

bool ShellModel::activateShortcut(const QString &sequence)
{
    for (const ShortcutEntry &entry : kShortcuts) {
        // Compared as exact text, so a sequence has to be in Qt's portable form: "Ctrl+1" matches,
        // "Ctrl 1" does not.
        if (sequence == QLatin1String(entry.sequence)) {
            select(entry.section);
            return true;
        }
    }
    return false;
}

bool ShellModel::activateKey(int key, int modifiers)
{
    // Only Ctrl with the key; Shift, Alt or Meta make another shortcut.
    if ((modifiers & (Qt::ShiftModifier | Qt::AltModifier | Qt::MetaModifier | Qt::ControlModifier)) !=
        Qt::ControlModifier)
        return false;
    // Rebuilds the portable text so that key events use the same table as sequences: Qt::Key_1
    // with Ctrl becomes "Ctrl+1" and opens Today.
    return activateShortcut(QKeySequence(QKeyCombination(Qt::ControlModifier, Qt::Key(key)))
                                .toString(QKeySequence::PortableText));
}

void ShellModel::dismissRelease()
{
    if (!m_release)
        return;
    // Only the current notice goes away: a later check that finds a release sets it again.
    m_release.reset();
    emit changed();
}

void ShellModel::openInstaller()
{
    if (!m_release || !m_services.openInstaller)
        return;
    // Captures nothing and takes both arguments by value, so they live in the coroutine's frame.
    // The call can finish after this function has returned or dismissRelease() has cleared
    // m_release.
    auto open = [](std::function<QCoro::Task<bool>(WindowsRelease)> opener, WindowsRelease release) -> QCoro::Task<> {
        co_await opener(std::move(release)); // the browser's answer is not ours to act on
    };
    spawnGuarded(QStringLiteral("Could not open the installer download"), open(m_services.openInstaller, *m_release));
}

QCoro::Task<> ShellModel::checkForUpdates()
{
    if (!m_services.checkForUpdate)
        co_return;
    // Made before the wait; after it the code uses self, as this may no longer exist.
    QPointer<ShellModel> self(this);
    auto checking = m_services.checkForUpdate();
    std::optional<WindowsRelease> release = co_await std::move(checking);
    // A check that finds nothing keeps the release already known.
    if (!self || !release)
        co_return;
    self->m_release = std::move(release);
    emit self->changed();
}

QCoro::Task<> ShellModel::maybeShowSupportPrompt()
{
    if (m_supportPromptShown || !m_services.promptMilestone)
        co_return;
    QPointer<ShellModel> self(this);
    auto asking = m_services.promptMilestone();
    const std::optional<std::pair<int, int>> due = co_await std::move(asking);
    // The first number of the pair goes to the dialog and the second to the dismissal, so the two
    // must not be swapped.
    if (!due || !self)
        co_return;
    // Without a timer driver the prompt follows at once.
    if (self->m_services.timers)
        co_await delay(*self->m_services.timers, kPromptDelay);
    // Conditions are tested again because the user may have left Today, or another call may have
    // shown the prompt, during the waits. Stopping here neither dismisses the milestone nor sets
    // the flag.
    if (!self || self->m_section != Today || self->m_supportPromptShown)
        co_return;
    // Set before the dialog is awaited, so a second call made while it is open stops at the check
    // above.
    self->m_supportPromptShown = true;
    // The milestone is dismissed whatever the answer, also when the shell
    // went away meanwhile.
    const auto dismiss = self->m_services.dismissMilestone;
    // Held locally, like dismiss, so that the dialog and the dismissal can complete without the
    // shell.
    std::shared_ptr<DesktopDialogs> dialogs = self->m_services.dialogs;
    if (!dialogs)
        dialogs = std::make_shared<AppDesktopDialogs>(self->m_dialogContext.data());
    auto showing = dialogs->showSupportMilestoneDialog(due->first);
    const std::optional<bool> answer = co_await std::move(showing);
    if (dismiss) {
        auto dismissing = dismiss(due->second);
        co_await std::move(dismissing);
    }
    // A dialog closed without an answer counts as no; only an explicit yes opens Support.
    if (self && answer.value_or(false))
        self->select(Support);
}

#include "moc_shell_model.cpp"
