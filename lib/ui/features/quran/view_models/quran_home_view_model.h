#pragma once

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>

#include <QCoroTask>

#include <memory>

#include "domain/models/quran/quran_reading_progress.h"
#include "domain/models/quran/surah.h"
#include "utils/timer_driver.h"

class QuranReadingRepository;
class QuranRepository;

// The Quran home's state: the surah and juz lists, the reading progress, the
// selected tab and the search text, with the three lists filtered by that one
// text. It follows every saved progress and tells its listeners once at each
// local midnight, so everything the home shows for today moves on.
class QuranHomeViewModel : public QObject {
    Q_OBJECT

public:
    static const QString kLoadFailed;
    static constexpr int kSurahTab = 0;
    static constexpr int kJuzTab = 1;
    static constexpr int kPageTab = 2;
    static constexpr int kPageCount = 604;

    // Arms the midnight notification on timers and follows the progress at
    // once; loads nothing until load().
    QuranHomeViewModel(std::shared_ptr<QuranRepository> quran, std::shared_ptr<QuranReadingRepository> reading,
                       TimerDriver &timers, QObject *parent = nullptr);
    ~QuranHomeViewModel() override;

    bool loading() const { return m_loading; }
    QString error() const { return m_error; }
    const QList<Surah> &surahs() const { return m_surahs; }
    const QList<Juz> &juzs() const { return m_juzs; }
    const QuranReadingProgress &progress() const { return m_progress; }
    int tab() const { return m_tab; }
    QString query() const { return m_query; }
    // The local time on the reading record's clock.
    QDateTime now() const;

    // The surah, juz and page lists and the progress, all at once; a failure
    // keeps what was loaded before and sets error.
    QCoro::Task<> load();
    void selectTab(int tab);
    // Keeps the text trimmed and lower-cased.
    void search(const QString &text);

    QList<Surah> filteredSurahs() const;
    QList<Juz> filteredJuzs() const;
    QList<int> filteredPages() const;

    // Silences every later notification and stops the timer and the stream.
    void dispose();
    bool disposed() const { return m_disposed; }

    // The juz list as the home keeps it: numbers below 1 and repeated numbers
    // (after the first) left out, ascending.
    static QList<Juz> cleanJuzList(const QList<Juz> &juzs);
    // The first instant of the local day after moment's: its midnight, or
    // where a clock change skips midnight, the first time that exists.
    static QDateTime nextDayStart(const QDateTime &moment);

signals:
    void changed();

private:
    void notify();
    void scheduleMidnight();
    void onProgress(const QuranReadingProgress &progress);

    std::shared_ptr<QuranRepository> m_quran;
    std::shared_ptr<QuranReadingRepository> m_reading;
    TimerDriver &m_timers;
    TimerDriver::TimerId m_midnightTimer = 0;
    QMetaObject::Connection m_subscription;
    bool m_disposed = false;

    bool m_loading = true;
    QString m_error;
    QList<Surah> m_surahs;
    QList<Juz> m_juzs;
    QuranReadingProgress m_progress;
    int m_tab = kSurahTab;
    QString m_query;
};
