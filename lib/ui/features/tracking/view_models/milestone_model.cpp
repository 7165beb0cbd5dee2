/*
 * Checks the milestone reached against the one last answered, waits out a pause on the timer
 * driver and then asks for the dialog, whose own model looks up the tier's texts and colours and
 * stores the answer. The two meet in the preference under kDismissedKey: remember() writes it, a
 * later start() reads it. One flag shared by all instances holds back further dialogs in the same
 * process.
 */
#include "ui/features/tracking/view_models/milestone_model.h"

#include <QPointer>

#include "preferences/preferences.h"
#include "ui/core/user_action.h"
#include "ui/features/tracking/view_models/milestone_tiers.h"
#include "utils/guarded.h"

namespace {

bool s_shownThisRun = false;

} // namespace

MilestoneModel::MilestoneModel(Services services, QObject *parent)
    : QObject(parent), m_services(std::move(services))
{
}

MilestoneModel::~MilestoneModel()
{
    if (m_pause && m_services.timers)
        m_services.timers->cancel(*m_pause);
}

void MilestoneModel::start()
{
    // A set m_pause means a pause is already running, so a repeated start() does not arm a second
    // timer.
    if (s_shownThisRun || m_pause)
        return;
    int days = 0;
    std::optional<int> milestone;
    try {
        days = m_services.daysSinceInstall();
        milestone = milestones::forDays(days);
        if (!milestone || !m_services.preferences || !m_services.timers)
            return;
        const qint64 dismissed =
            m_services.preferences->getChecked<qint64>(QString::fromLatin1(kDismissedKey)).value_or(0);
        // An answer covers the lower milestones too: with 30 stored, day 45 still reaches 30 and
        // stays quiet, while day 60 reaches 60 and asks.
        if (dismissed >= *milestone)
            return;
    } catch (...) {
        return;
    }
    const QPointer<MilestoneModel> alive(this);
    const int reached = *milestone;
    m_pause = m_services.timers->start(kPause, [alive, days, reached]() {
        if (!alive)
            return;
        // The timer has fired, so its id is dropped before the destructor could cancel it.
        alive->m_pause.reset();
        // Another instance may have shown its dialog while this pause was running.
        if (s_shownThisRun)
            return;
        s_shownThisRun = true;
        runGuarded(QStringLiteral("milestone dialog failed"), [&]() { alive->m_services.show(days, reached); });
    });
}

bool MilestoneModel::remember(Preferences &preferences, int milestone)
{
    return preferences.setInt(QString::fromLatin1(kDismissedKey), milestone);
}

bool MilestoneModel::shownThisRun() { return s_shownThisRun; }

void MilestoneModel::resetForTests() { s_shownThisRun = false; }

void MilestoneDialogModel::setDays(int days)
{
    if (days == m_days)
        return;
    m_days = days;
    emit changed();
}

void MilestoneDialogModel::setMilestone(int milestone)
{
    if (milestone == m_milestone)
        return;
    m_milestone = milestone;
    emit changed();
}

QString MilestoneDialogModel::title() const { return milestones::tier(m_milestone).title; }

QString MilestoneDialogModel::arabic() const { return milestones::tier(m_milestone).arabic; }

QVariantList MilestoneDialogModel::sky() const
{
    QVariantList colors;
    for (const QColor &color : milestones::tier(m_milestone).sky)
        colors.append(color);
    return colors;
}

bool MilestoneDialogModel::remember() const
{
    bool stored = false;
    user_action::run(QStringLiteral("milestone answer failed"), [&]() {
        Preferences *preferences = Preferences::shared();
        // A null shared() ends the expression early and leaves the answer false.
        stored = preferences && MilestoneModel::remember(*preferences, m_milestone);
    });
    return stored;
}

#include "moc_milestone_model.cpp"
