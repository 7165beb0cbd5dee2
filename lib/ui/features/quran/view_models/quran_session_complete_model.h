#pragma once

#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <optional>

#include "domain/models/quran/quran_session_summary.h"

// The summary at the end of a reading session: today's ayahs against the
// goal, what this session added, its time, the streak and the saved place.
// It answers the reader that opened it: true to go back to the Quran home,
// false to keep reading.
class QuranSessionCompleteModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // A QuranSessionSummary, as the reader passes it.
    Q_PROPERTY(QVariant summary READ summaryValue WRITE setSummaryValue NOTIFY changed)
    Q_PROPERTY(bool reached READ reached NOTIFY changed)
    Q_PROPERTY(QString heroPill READ heroPill NOTIFY changed)
    Q_PROPERTY(QString countLine READ countLine NOTIFY changed)
    Q_PROPERTY(QString cardPill READ cardPill NOTIFY changed)
    Q_PROPERTY(qreal fill READ fill NOTIFY changed)
    Q_PROPERTY(QString sessionAyahs READ sessionAyahs NOTIFY changed)
    Q_PROPERTY(QString timeText READ timeText NOTIFY changed)
    Q_PROPERTY(QString streakText READ streakText NOTIFY changed)
    Q_PROPERTY(QString placeLine READ placeLine NOTIFY changed)

public:
    explicit QuranSessionCompleteModel(QObject *parent = nullptr);

    QVariant summaryValue() const { return QVariant::fromValue(m_summary); }
    void setSummaryValue(const QVariant &value);
    void setSummary(const QuranSessionSummary &summary);

    int count() const;
    bool reached() const;
    QString heroPill() const;
    QString countLine() const;
    QString cardPill() const;
    // Today's count over the goal, clamped to 0..1.
    qreal fill() const;
    QString sessionAyahs() const { return QString::number(m_summary.ayahsRead); }
    QString timeText() const { return timeText(m_summary.seconds); }
    QString streakText() const;
    QString placeLine() const;

    // Whole minutes from 60 seconds on ("1 min", never hours), else seconds.
    static QString timeText(int seconds);

    // "Back to Quran" (true) and "Keep reading" or the header's back (false).
    Q_INVOKABLE void close(bool backToQuran);

signals:
    void changed();

private:
    QuranSessionSummary m_summary;
};

// Opens the summary page of a finished session over the phone's pages; its
// answer: true for "Back to Quran", none on a plain back.
QCoro::Task<std::optional<QVariant>> openSessionCompletePage(QuranSessionSummary summary);
