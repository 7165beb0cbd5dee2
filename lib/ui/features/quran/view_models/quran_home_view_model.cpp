/*
 * Holds the Quran home's state and announces changes through one signal, after which listeners
 * read the getters and filters again. load fills the lists and the progress from two repositories,
 * the reading repository's own signal replaces the progress later, and a timer that re-arms itself
 * announces each new local day. The filters compute their result from the stored lists and the one
 * normalised query at every call, so nothing filtered is cached. dispose ends the timer and the
 * subscription, and the destructor runs it too.
 */
#include "ui/features/quran/view_models/quran_home_view_model.h"

#include <QPointer>
#include <QSet>

#include <algorithm>
#include <chrono>
#include <exception>

#include "data/repositories/quran/quran_reading_repository.h"
#include "data/repositories/quran/quran_repository.h"

const QString QuranHomeViewModel::kLoadFailed = QStringLiteral("Could not load the Quran. Please retry.");

QuranHomeViewModel::QuranHomeViewModel(std::shared_ptr<QuranRepository> quran,
                                       std::shared_ptr<QuranReadingRepository> reading, TimerDriver &timers,
                                       QObject *parent)
    : QObject(parent), m_quran(std::move(quran)), m_reading(std::move(reading)), m_timers(timers)
{
    scheduleMidnight();
    m_subscription = connect(m_reading.get(), &QuranReadingRepository::changed, this, &QuranHomeViewModel::onProgress);
}

QuranHomeViewModel::~QuranHomeViewModel() { dispose(); }

QDateTime QuranHomeViewModel::now() const { return m_reading->now(); }

void QuranHomeViewModel::notify()
{
    if (!m_disposed)
        emit changed();
}

QCoro::Task<> QuranHomeViewModel::load()
{
    m_loading = true;
    m_error.clear();
    emit changed();

    // The model may be destroyed while a request is awaited. The pointer tells whether it was, and
    // the two shared copies keep the repositories alive until the requests end.
    QPointer<QuranHomeViewModel> self(this);
    const std::shared_ptr<QuranRepository> quran = m_quran;
    const std::shared_ptr<QuranReadingRepository> reading = m_reading;
    // All three start before any is awaited; each is awaited to its end so
    // that none is left running behind a failure.
    QCoro::Task<QList<Surah>> surahRequest = quran->fetchSurahList();
    QCoro::Task<QList<Juz>> juzRequest = quran->fetchJuzList();
    QCoro::Task<QuranReadingProgress> progressRequest = reading->load();
    bool failed = false;
    QList<Surah> surahs;
    QList<Juz> juzs;
    QuranReadingProgress progress;
    try {
        surahs = co_await std::move(surahRequest);
    } catch (const std::exception &) {
        failed = true;
    }
    try {
        juzs = co_await std::move(juzRequest);
    } catch (const std::exception &) {
        failed = true;
    }
    try {
        progress = co_await std::move(progressRequest);
    } catch (const std::exception &) {
        failed = true;
    }
    // No member may be touched between the first await and this check.
    if (!self)
        co_return;
    if (failed) {
        m_error = kLoadFailed;
    } else {
        // The results are taken over together or not at all: if just the juz request fails, the
        // surahs that did arrive are dropped as well and the earlier lists stay.
        std::stable_sort(surahs.begin(), surahs.end(),
                         [](const Surah &a, const Surah &b) { return a.number < b.number; });
        m_surahs = std::move(surahs);
        m_juzs = cleanJuzList(juzs);
        m_progress = std::move(progress);
    }
    m_loading = false;
    notify();
}

QList<Juz> QuranHomeViewModel::cleanJuzList(const QList<Juz> &juzs)
{
    // Numbers 3, 0, 1, 3 come out as 1, 3, where the 3 is the first of the two.
    QList<Juz> kept;
    QSet<int> seen;
    for (const Juz &juz : juzs) {
        if (juz.number < 1 || seen.contains(juz.number))
            continue;
        seen.insert(juz.number);
        kept.append(juz);
    }
    std::stable_sort(kept.begin(), kept.end(), [](const Juz &a, const Juz &b) { return a.number < b.number; });
    return kept;
}

void QuranHomeViewModel::selectTab(int tab)
{
    m_tab = tab;
    emit changed();
}

void QuranHomeViewModel::search(const QString &text)
{
    m_query = text.trimmed().toLower();
    emit changed();
}

QList<Surah> QuranHomeViewModel::filteredSurahs() const
{
    if (m_query.isEmpty())
        return m_surahs;
    // A verse reference finds its surah: "2:255" gives "2". Without a colon the section is the
    // whole query, so "2" works too. The number must match in full, so "2" does not bring up surah
    // 12 by its number.
    const QString number = m_query.section(QLatin1Char(':'), 0, 0);
    QList<Surah> found;
    for (const Surah &surah : m_surahs) {
        if (surah.name.toLower().contains(m_query) || surah.arabicName.contains(m_query) ||
            surah.nameMeaning().toLower().contains(m_query) || QString::number(surah.number) == number)
            found.append(surah);
    }
    return found;
}

QList<Juz> QuranHomeViewModel::filteredJuzs() const
{
    if (m_query.isEmpty())
        return m_juzs;
    // "juz 5" and "5" both give "5". The query is already lower-case, so "Juz 5" works as well.
    // The description is matched against the whole query, with the word left in.
    const QString number = QString(m_query).remove(QStringLiteral("juz")).trimmed();
    QList<Juz> found;
    for (const Juz &juz : m_juzs) {
        if (QString::number(juz.number) == number || juz.getDescription(m_surahs).toLower().contains(m_query))
            found.append(juz);
    }
    return found;
}

QList<int> QuranHomeViewModel::filteredPages() const
{
    QList<int> found;
    if (m_query.isEmpty()) {
        found.reserve(kPageCount);
        for (int page = 1; page <= kPageCount; ++page)
            found.append(page);
        return found;
    }
    // "page 12" and "12" both give "12". The comparison is between texts and exact: "1" finds page
    // 1 but not 10, and "012" or "700" finds nothing.
    const QString number = QString(m_query).remove(QStringLiteral("page")).trimmed();
    for (int page = 1; page <= kPageCount; ++page) {
        if (QString::number(page) == number)
            found.append(page);
    }
    return found;
}

QDateTime QuranHomeViewModel::nextDayStart(const QDateTime &moment)
{
    // The next calendar day's first instant: where a clock change skips
    // 00:00, that is the first time the day has (01:00 in São Paulo on
    // 4 November 2018), never a moment of the day before.
    const QDate next = moment.date().addDays(1);
    // A time spec and an offset cannot name a zone, so a moment in a named zone passes the zone
    // itself on, and with it that zone's clock changes.
    if (moment.timeSpec() == Qt::TimeZone)
        return next.startOfDay(moment.timeZone());
    return next.startOfDay(moment.timeSpec(), moment.offsetFromUtc());
}

void QuranHomeViewModel::scheduleMidnight()
{
    const QDateTime now = m_reading->now();
    // At least a millisecond, so a clock that stands on the boundary cannot
    // spin the timer.
    const qint64 wait = std::max<qint64>(1, now.msecsTo(nextDayStart(now)));
    m_midnightTimer = m_timers.start(std::chrono::milliseconds(wait), [this]() {
        // This timer has fired, so its id is dropped before listeners run; a dispose called from
        // one of them then has no stale id to cancel.
        m_midnightTimer = 0;
        if (m_disposed)
            return;
        emit changed();
        // The next wait is worked out from the clock as it is now. A timer that fires slightly
        // early therefore just arms another short wait for the same midnight.
        scheduleMidnight();
    });
}

void QuranHomeViewModel::onProgress(const QuranReadingProgress &progress)
{
    // The record is replaced whole, not merged, so the last one to arrive stands, whether from
    // here or from load.
    m_progress = progress;
    notify();
}

void QuranHomeViewModel::dispose()
{
    if (m_disposed)
        return;
    m_disposed = true;
    // Zero means that no timer is armed. The callback holds a bare pointer to the model, so an
    // armed timer has to be cancelled before the model goes.
    if (m_midnightTimer != 0)
        m_timers.cancel(m_midnightTimer);
    m_midnightTimer = 0;
    disconnect(m_subscription);
}

#include "moc_quran_home_view_model.cpp"
