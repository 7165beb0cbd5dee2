#pragma once

#include <QObject>
#include <QString>

#include <chrono>
#include <memory>

#include "utils/timer_driver.h"

class QProcess;

// Whether a PDF opens in time, tried by the checker beside the executable
// (miqvera-pdf-check) in a process of its own: a document that makes the PDF
// library loop or crawl stalls that process, which is killed once the limit
// has passed, and never the window.
class PdfOpenCheck : public QObject {
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds kLimit{5000};

    // Shares the timer driver: a check dropped as its owner goes still cancels its limit.
    explicit PdfOpenCheck(std::shared_ptr<TimerDriver> timers, QObject *parent = nullptr);
    ~PdfOpenCheck() override;

    // Tries path, dropping a check still running; finished follows once.
    void start(const QString &path);
    static QString checkerPath();

signals:
    void finished(bool opened);

private:
    void end(bool opened);
    void drop();

    std::shared_ptr<TimerDriver> m_timers;
    QProcess *m_process = nullptr;
    TimerDriver::TimerId m_limit = 0;
};
