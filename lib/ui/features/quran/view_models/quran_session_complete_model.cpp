/*
 * Turns one session summary into the texts and the bar fill of the closing screen, and opens that
 * screen. The getters work from the stored summary at each call, so setting a new one and emitting
 * changed is enough to refresh them. Goal, count and streak are taken for the moment the session
 * ended, not for the current time, so they hold still if the screen stays open past midnight.
 */
#include "ui/features/quran/view_models/quran_session_complete_model.h"

#include <algorithm>

#include "ui/core/navigation/phone_navigator.h"
#include "ui/core/navigation/phone_routes.h"

QuranSessionCompleteModel::QuranSessionCompleteModel(QObject *parent) : QObject(parent) {}

void QuranSessionCompleteModel::setSummaryValue(const QVariant &value)
{
    // A value of another type is ignored: the earlier summary stays and nothing is announced.
    if (value.canConvert<QuranSessionSummary>())
        setSummary(value.value<QuranSessionSummary>());
}

void QuranSessionCompleteModel::setSummary(const QuranSessionSummary &summary)
{
    m_summary = summary;
    emit changed();
}

// Everything read on the session's day, in any session.
int QuranSessionCompleteModel::count() const { return int(m_summary.progress.day(m_summary.endedAt).ayahs.size()); }

// Meeting the goal exactly is enough, and a goal of 0 counts as reached with nothing read.
bool QuranSessionCompleteModel::reached() const { return count() >= m_summary.progress.dailyGoal; }

QString QuranSessionCompleteModel::heroPill() const
{
    return reached() ? QStringLiteral("DAILY GOAL REACHED") : QStringLiteral("READING SESSION SAVED");
}

QString QuranSessionCompleteModel::countLine() const
{
    return QStringLiteral("%1 / %2 ayahs").arg(count()).arg(m_summary.progress.dailyGoal);
}

QString QuranSessionCompleteModel::cardPill() const
{
    return reached() ? QStringLiteral("Complete") : QStringLiteral("In progress");
}

qreal QuranSessionCompleteModel::fill() const
{
    const int goal = m_summary.progress.dailyGoal;
    // 5 of 20 ayahs give 0.25 and 25 of 20 are held at 1.0. The cast keeps the division from being
    // done in integers. A goal of 0 or less gives a full bar instead of a division by zero, in
    // step with reached().
    return goal > 0 ? std::clamp(qreal(count()) / goal, 0.0, 1.0) : 1.0;
}

QString QuranSessionCompleteModel::streakText() const
{
    return QString::number(m_summary.progress.streak(m_summary.endedAt)) + QStringLiteral(" days");
}

QString QuranSessionCompleteModel::placeLine() const
{
    const std::optional<QuranReadingPosition> &place = m_summary.progress.position;
    // With no place saved yet the line reads "Al-Fatihah · Ayah 1", the start of the Quran.
    return (place ? place->surahName : QStringLiteral("Al-Fatihah")) +
           QStringLiteral(" · Ayah %1").arg(place ? place->ayah : 1);
}

QString QuranSessionCompleteModel::timeText(int seconds)
{
    // Minutes are cut, not rounded: 59 gives "59 sec", 60 gives "1 min" and 119 still "1 min".
    if (seconds > 59)
        return QString::number(seconds / 60) + QStringLiteral(" min");
    return QString::number(seconds) + QStringLiteral(" sec");
}

void QuranSessionCompleteModel::close(bool backToQuran) { PhoneNavigator::instance().pop(backToQuran); }

MIQVERA_PHONE_ROUTE(Page, "QuranSessionCompleteScreen",
                    "qrc:/Miqvera/ui/features/quran/views/QuranSessionCompleteScreen.qml")

// The page's task is made before it is awaited: GCC 12 mishandles the
// temporaries of an awaited call.
QCoro::Task<std::optional<QVariant>> openSessionCompletePage(QuranSessionSummary summary)
{
    QVariantMap args;
    // Wrapped as the type that setSummaryValue tests for.
    args.insert(QStringLiteral("summary"), QVariant::fromValue(summary));
    const QString route = QStringLiteral("QuranSessionCompleteScreen");
    QCoro::Task<PhoneNavigator::Result> showing = PhoneNavigator::instance().push(route, args);
    const PhoneNavigator::Result answer = co_await std::move(showing);
    co_return answer;
}

#include "moc_quran_session_complete_model.cpp"
