/*
 * Holds the state of the dhikr counter and moves it through counts, dhikrs and loops. load takes
 * the lists from the view model and the position, count, target and switches from the preferences.
 * add counts a tap, and once the target is reached the next tap goes to advance. What the user
 * changes is announced with changed and written back by saveState. The selector, the target dialog
 * and the management screen open through the host, in coroutines that check after an await whether
 * the model still exists.
 */
#include "ui/features/tasbih/view_models/tasbih_counter_model.h"

#include <QPointer>
#include <QScopeGuard>

#include <algorithm>
#include <cmath>

#include "data/repositories/activity_tracker_repository.h"
#include "data/repositories/tasbih_repository.h"
#include "data/services/widgets/widget_update_service.h"
#include "preferences/preferences.h"
#include "ui/core/navigation/phone_routes.h"
#include "ui/core/user_action.h"
#include "ui/features/tasbih/view_models/tasbih_counter_host.h"
#include "ui/features/tasbih/view_models/tasbih_view_model.h"
#include "utils/crash_reporter.h"
#include "utils/guarded.h"
#include "utils/service_locator.h"

namespace {

// load and saveState must use the same names. A renamed key makes load fall back to its default
// for a user who has a value stored under the old one.
const QString kIndexKey = QStringLiteral("tasbih_index");
const QString kCountKey = QStringLiteral("tasbih_count");
const QString kTargetKey = QStringLiteral("tasbih_target");
const QString kLoopKey = QStringLiteral("tasbih_loop");
const QString kBeadModeKey = QStringLiteral("tasbih_bead_mode");
const QString kBeadStyleKey = QStringLiteral("tasbih_bead_style");
const QString kHapticKey = QStringLiteral("tasbih_haptic");

TasbihCounterServices locatorServices()
{
    TasbihCounterServices services;
    services.repository = sl.get<TasbihRepository>();
    services.haptics = sl.get<Haptics>();
    services.host = std::make_shared<PhoneTasbihCounterHost>();
    services.preferences = Preferences::shared();
    services.countCycle = []() {
        // The outer guard covers a throw while the repository is looked up, when there is no task
        // yet for spawnGuarded to take.
        runGuarded(QStringLiteral("tasbih cycle count failed"), []() {
            spawnGuarded(QStringLiteral("tasbih cycle count failed"),
                         sl.get<ActivityTrackerRepository>()->incrementTasbihCycles());
        });
    };
    services.updateWidget = [](qint64 count, qint64 target) {
        spawnGuarded(QStringLiteral("tasbih widget update failed"),
                     WidgetUpdateService::updateTasbihWidget(count, target));
    };
    return services;
}

// A position read from the store that points outside the list (either way)
// starts at the first.
qint64 withinRange(qint64 stored, qsizetype size) { return stored >= 0 && stored < size ? stored : 0; }

} // namespace

// Only this constructor starts load; with the one that takes its services, the caller has to start
// it.
TasbihCounterModel::TasbihCounterModel(QObject *parent) : TasbihCounterModel(locatorServices(), parent)
{
    spawnGuarded(QStringLiteral("tasbih counter load failed"), load());
}

// m_services has to be declared before m_viewModel, which is built from its repository; the
// parameter itself has been moved from by then.
TasbihCounterModel::TasbihCounterModel(TasbihCounterServices services, QObject *parent)
    : QObject(parent), m_services(std::move(services)), m_viewModel(new TasbihViewModel(m_services.repository, this))
{
}

TasbihCounterModel::~TasbihCounterModel() = default;

const QList<TasbihBeadStyle> &TasbihCounterModel::styles()
{
    // The preferences store a position in this list, so reordering it, or inserting before the
    // end, would change the bead a user has chosen.
    static const QList<TasbihBeadStyle> styles{
        {"Rosewood", QColor(0xFF9C5A2A), QColor(0xFF3E2211), QColor(0xFFE0B080), "solid"},
        {"Amber", QColor(0xFFD68A24), QColor(0xFF6E3A05), QColor(0xFFFFE2A8), "amber"},
        {"Emerald", QColor(0xFF17835A), QColor(0xFF06301F), QColor(0xFF86E3B2), "solid"},
        {"Sapphire", QColor(0xFF2456B5), QColor(0xFF0A1E52), QColor(0xFF9CC2F5), "solid"},
        {"Pearl", QColor(0xFFEDEDF2), QColor(0xFFB9B9C6), QColor(0xFFFFFFFF), "pearl"},
        {"Onyx & Gold", QColor(0xFF1E2026), QColor(0xFF07080B), QColor(0xFF6A6E7A), "onyx"},
    };
    return styles;
}

const TasbihItem *TasbihCounterModel::currentDhikr() const
{
    // Null for an empty list or a position outside it. The pointer leads into m_tasbihs, so it
    // must not be kept across an await or a load, which replaces the list.
    return m_currentIndex >= 0 && m_currentIndex < m_tasbihs.size() ? &m_tasbihs[m_currentIndex] : nullptr;
}

// Pads to two digits and does not cut longer numbers: 7 shows as "07", 123 as "123".
QString TasbihCounterModel::countText() const { return QString::number(m_count).rightJustified(2, u'0'); }

QString TasbihCounterModel::hintText() const
{
    return m_beadMode ? QStringLiteral("Tap or swipe to count") : QStringLiteral("Tap anywhere to count");
}

QString TasbihCounterModel::advanceText() const
{
    // The same test as in advance, so the label tells what that call will do: of three dhikrs,
    // position 1 has a next one and position 2 completes the set.
    const bool hasNext = !m_tasbihs.isEmpty() && m_currentIndex < m_tasbihs.size() - 1;
    return hasNext ? QStringLiteral("Next Dhikr →") : QStringLiteral("Complete Set ✓");
}

QString TasbihCounterModel::dhikrName() const
{
    const TasbihItem *dhikr = currentDhikr();
    return dhikr ? dhikr->name : QStringLiteral("Start Dhikr");
}

QString TasbihCounterModel::dhikrArabic() const
{
    const TasbihItem *dhikr = currentDhikr();
    return dhikr ? dhikr->arabicText : QString();
}

QString TasbihCounterModel::hapticGlyph() const
{
    return m_hapticEnabled ? QStringLiteral("vibration") : QStringLiteral("phone_android");
}

QString TasbihCounterModel::hapticTooltip() const
{
    return m_hapticEnabled ? QStringLiteral("Haptic On") : QStringLiteral("Haptic Off");
}

qreal TasbihCounterModel::ringFraction() const
{
    // A target below 1 leaves the ring empty and keeps the division below from a zero divisor. A
    // stored count of 40 against a target of 33 is held at a full ring.
    if (m_target < 1)
        return 0;
    return std::clamp(qreal(m_count) / qreal(m_target), 0.0, 1.0);
}

QCoro::Task<> TasbihCounterModel::load()
{
    const QPointer<TasbihCounterModel> self(this);
    // An unreadable list leaves the lists as they were, but the stored
    // position and switches still load: the next count must not write the
    // initial values over them.
    try {
        QCoro::Task<> loading = m_viewModel->load();
        co_await std::move(loading);
    } catch (...) {
        CrashReporter::log(QStringLiteral("❌ Tasbih load failed: ") + describeException(std::current_exception()));
    }
    if (!self)
        co_return;

    m_tasbihs = m_viewModel->enabledTasbihs();
    m_categories = m_viewModel->categories();
    if (const Preferences *store = m_services.preferences) {
        // Needs the list taken above: a stored position of 7 with five enabled dhikrs becomes 0.
        // The position in turn has to be settled before currentDhikr is asked for a target below.
        m_currentIndex = withinRange(store->getInt(kIndexKey).value_or(0), m_tasbihs.size());
        // Stored values are taken within the counter's own range: a count
        // below 0 or a loop below 1 was never written by it.
        m_count = std::max<qint64>(0, store->getInt(kCountKey).value_or(0));
        m_loop = std::max<qint64>(1, store->getInt(kLoopKey).value_or(1));
        m_beadMode = store->getBool(kBeadModeKey).value_or(true);
        m_beadStyleIndex = int(withinRange(store->getInt(kBeadStyleKey).value_or(0), styles().size()));
        m_hapticEnabled = store->getBool(kHapticKey).value_or(true);
        // A stored target goes before the dhikr's own, so one set in the dialog survives a
        // restart. With 0 or nothing stored the current dhikr's target is used, and without a
        // dhikr m_target stays as it was.
        const qint64 storedTarget = store->getInt(kTargetKey).value_or(0);
        if (storedTarget > 0)
            m_target = storedTarget;
        else if (const TasbihItem *dhikr = currentDhikr())
            m_target = dhikr->targetCount;
    } else {
        // Without a store only the position and the target are set; the count, the loop and the
        // switches keep the values they had.
        m_currentIndex = 0;
        if (const TasbihItem *dhikr = currentDhikr())
            m_target = dhikr->targetCount;
    }
    emit changed();
}

void TasbihCounterModel::saveState() const
{
    Preferences *store = m_services.preferences;
    // Without a store the counter goes on working in memory. Otherwise all seven values are
    // written, whichever of them changed; m_isBeadMoving is not among them, so a run in progress
    // is not restored.
    if (!store)
        return;
    // Written in this order, each once the one before is stored.
    store->setInt(kCountKey, m_count);
    store->setInt(kTargetKey, m_target);
    store->setInt(kLoopKey, m_loop);
    store->setInt(kIndexKey, m_currentIndex);
    store->setBool(kBeadModeKey, m_beadMode);
    store->setInt(kBeadStyleKey, m_beadStyleIndex);
    store->setBool(kHapticKey, m_hapticEnabled);
}

void TasbihCounterModel::feedback(HapticKind kind) const
{
    // Follows the user's haptic switch; the heavy pulse at a reached target bypasses this method
    // for that reason.
    if (m_hapticEnabled && m_services.haptics)
        m_services.haptics->play(kind);
}

void TasbihCounterModel::updateWidget() const
{
    if (m_services.updateWidget)
        m_services.updateWidget(m_count, m_target);
}

void TasbihCounterModel::add()
{
    // A tap while a bead is still moving counts too: the view skips the run
    // in progress and starts the next bead, so no recitation is lost at a
    // quick pace.
    if (targetReached()) {
        // This tap is spent on moving on: it adds nothing to the new count, which starts at 0.
        advance();
        return;
    }
    feedback(HapticKind::Light);
    // Set before changed goes out, so the view learns of the new count and the moving bead
    // together. The view ends the run through finishBeadRun.
    if (m_beadMode)
        m_isBeadMoving = true;
    ++m_count;
    emit changed();

    // Runs on the tap that brings the count to the target, such as the 33rd of 33: the cycle is
    // counted and the dhikr marked as completed today. The move to the next dhikr waits for
    // another tap. A target of 0 does not complete.
    if (m_count >= m_target && m_target > 0) {
        // Reaching the target is felt even with haptics switched off.
        if (m_services.haptics)
            m_services.haptics->play(HapticKind::Heavy);
        if (m_services.countCycle)
            m_services.countCycle();
        if (const TasbihItem *dhikr = currentDhikr()) {
            const bool afterSalah = dhikr->categoryId == QLatin1String(TasbihRepository::kAfterSalah);
            spawnGuarded(QStringLiteral("tasbih completion failed"),
                         m_viewModel->markCompletedToday(dhikr->id, afterSalah));
        }
    }
    saveState();
    if (m_beadMode)
        emit beadRunStarted();
    emit pulse();
    updateWidget();
}

void TasbihCounterModel::advance()
{
    feedback(HapticKind::Medium);
    if (!m_tasbihs.isEmpty() && m_currentIndex < m_tasbihs.size() - 1) {
        ++m_currentIndex;
        // The next dhikr brings its own target, which replaces one set by hand.
        m_target = m_tasbihs[m_currentIndex].targetCount;
        m_count = 0;
    } else {
        // After the last dhikr the set starts over at position 0 with one loop more. An empty list
        // has no dhikr to return to, so the target stays, and just the count is cleared and the
        // loop raised.
        if (!m_tasbihs.isEmpty()) {
            m_currentIndex = 0;
            m_target = m_tasbihs.first().targetCount;
        }
        m_count = 0;
        ++m_loop;
    }
    emit changed();
    saveState();
    updateWidget();
}

void TasbihCounterModel::reset()
{
    feedback(HapticKind::Medium);
    // The dhikr and its target stay; only the count and the loop start over.
    m_count = 0;
    m_loop = 1;
    m_isBeadMoving = false;
    emit changed();
    saveState();
    emit beadRunStopped();
    updateWidget();
}

// The sign of the velocity is dropped, so a swipe either way counts one, by the same path as a
// tap.
void TasbihCounterModel::swipeEnded(qreal velocityX)
{
    // NaN (a drag end without a velocity) is never above the threshold.
    if (std::abs(velocityX) > kSwipeVelocity)
        add();
}

void TasbihCounterModel::finishBeadRun()
{
    // Emitted even when no bead is marked as moving, while changed goes out only if the flag was
    // set.
    emit beadRunStopped();
    if (!m_isBeadMoving)
        return;
    m_isBeadMoving = false;
    emit changed();
}

void TasbihCounterModel::setBeadMode(bool beadMode)
{
    feedback(HapticKind::Selection);
    m_beadMode = beadMode;
    // Cleared here, so a run cut short by the switch of mode does not leave the flag set.
    m_isBeadMoving = false;
    emit changed();
    emit beadRunStopped();
    saveState();
}

void TasbihCounterModel::chooseStyle(int index)
{
    if (index < 0 || index >= styles().size())
        return;
    feedback(HapticKind::Selection);
    m_beadStyleIndex = index;
    emit changed();
    saveState();
}

void TasbihCounterModel::toggleHaptic()
{
    m_hapticEnabled = !m_hapticEnabled;
    emit changed();
    saveState();
    // Played after the switch has flipped: turning haptics on is felt, turning them off is silent.
    feedback(HapticKind::Selection);
}

void TasbihCounterModel::selectDhikr(int index)
{
    // The position may come from a sheet that was open for a while, and a load in the meantime can
    // have shortened the list, so it is checked against the present one.
    if (index < 0 || index >= m_tasbihs.size())
        return;
    m_currentIndex = index;
    // Choosing a dhikr starts it afresh, even the current one: its own target, count 0 and loop 1.
    m_target = m_tasbihs[index].targetCount;
    m_count = 0;
    m_loop = 1;
    emit changed();
    saveState();
}

std::optional<qint64> TasbihCounterModel::parseTarget(const QString &text)
{
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok, 10);
    // " 33 " gives 33; "0", "-5", "12a", an empty text and a number too large for 64 bits give
    // none.
    if (!ok || value <= 0)
        return std::nullopt;
    return value;
}

void TasbihCounterModel::applyTarget(const QString &text)
{
    const std::optional<qint64> target = parseTarget(text);
    // An unusable text changes nothing, so the count in progress is kept.
    if (!target)
        return;
    m_target = *target;
    m_count = 0;
    m_loop = 1;
    emit changed();
    saveState();
}

QCoro::Task<> TasbihCounterModel::showDhikrSelector()
{
    const QPointer<TasbihCounterModel> self(this);
    if (m_opening)
        co_return;
    // Set before the first await, so a second tap during the refresh returns at once.
    // showTargetDialog uses the same flag, so the selector and the target dialog do not open over
    // each other.
    m_opening = true;
    // Clears the flag on each way out, a throw included; without it one failure would block both
    // modals. It goes through self because the model may be gone when the coroutine ends.
    const auto opened = qScopeGuard([self] {
        if (self)
            self->m_opening = false;
    });
    // An own reference keeps the host alive while its sheet is open, even if the model is
    // destroyed.
    const std::shared_ptr<TasbihCounterHost> host = m_services.host;
    // Awaited before the content is built, so the selector shows the completions as they stand
    // now.
    QCoro::Task<> refreshing = m_viewModel->refreshTodayCompletedIds();
    co_await std::move(refreshing);
    if (!self || !host)
        co_return;
    const TasbihSelectorContent content = TasbihSelectorContent::build(m_tasbihs, m_categories,
                                                                       m_viewModel->todayCompletedIds(), m_currentIndex);
    QCoro::Task<std::optional<int>> choosing = host->chooseDhikr(content);
    const std::optional<int> chosen = co_await std::move(choosing);
    if (self && chosen)
        selectDhikr(*chosen);
}

QCoro::Task<> TasbihCounterModel::showTargetDialog()
{
    const QPointer<TasbihCounterModel> self(this);
    const std::shared_ptr<TasbihCounterHost> host = m_services.host;
    // Checked before the flag is set, so an early return leaves nothing to undo.
    if (!host || m_opening)
        co_return;
    m_opening = true;
    const auto opened = qScopeGuard([self] {
        if (self)
            self->m_opening = false;
    });
    QCoro::Task<std::optional<QString>> asking = host->askTarget(m_target);
    const std::optional<QString> text = co_await std::move(asking);
    if (self && text)
        applyTarget(*text);
}

QCoro::Task<> TasbihCounterModel::openManagement()
{
    const QPointer<TasbihCounterModel> self(this);
    const std::shared_ptr<TasbihCounterHost> host = m_services.host;
    if (!host)
        co_return;
    QCoro::Task<> managing = host->openManagement();
    co_await std::move(managing);
    if (!self)
        co_return;
    // The dhikrs may have changed on that screen, so the lists are read again. load also rereads
    // the count and the position, which saveState wrote after the last change, so the count in
    // progress carries over.
    QCoro::Task<> reloading = load();
    co_await std::move(reloading);
}

void TasbihCounterModel::openSelector()
{
    user_action::spawn(QStringLiteral("dhikr selector failed"), showDhikrSelector());
}

void TasbihCounterModel::openTargetDialog()
{
    user_action::spawn(QStringLiteral("tasbih target dialog failed"), showTargetDialog());
}

void TasbihCounterModel::manage() { user_action::spawn(QStringLiteral("tasbih management failed"), openManagement()); }


// PhoneTasbihCounterHost opens the sheet and the dialog by these names, so a route renamed here
// has to be renamed there too.
MIQVERA_PHONE_ROUTE(Page, "TasbihScreen", "qrc:/Miqvera/ui/features/tasbih/views/TasbihScreen.qml")
MIQVERA_PHONE_ROUTE(Sheet, "TasbihSelectorSheet", "qrc:/Miqvera/ui/features/tasbih/views/TasbihSelectorSheet.qml")
MIQVERA_PHONE_ROUTE(Dialog, "TasbihTargetDialog", "qrc:/Miqvera/ui/features/tasbih/views/TasbihTargetDialog.qml")

#include "moc_tasbih_counter_model.cpp"
