/*
 * Lets a test record what a save does and decide when or whether it completes.
 * LoggingWidgetStorage writes to a WriteLog that belongs to the test and must outlive it; the test
 * can log its preference writes there too, which gives one order across both. HoldingGate is
 * independent of them: a coroutine that awaits wait() stays suspended until release() is called.
 */
#pragma once

#include <QStringList>
#include <QVariant>

#include <coroutine>
#include <stdexcept>
#include <utility>
#include <vector>

#include "data/services/widgets/widget_storage.h"

// What a save did, in order: "prefs key=value", "storage key=value",
// "redraw provider". Bools read true/false, the save time "<now>".
class WriteLog {
public:
    QStringList lines;
    // Set it before the save runs; a 64-bit value equal to it, even 0, is logged as <now>.
    qint64 now = 0;

    void add(const QString &where, const QString &key, const QVariant &value)
    {
        QString text = value.toString();
        if (value.metaType().id() == QMetaType::Bool)
            text = value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
        else if (value.metaType().id() == QMetaType::LongLong && value.toLongLong() == now)
            text = QStringLiteral("<now>");
        lines << where + QLatin1Char(' ') + key + QLatin1Char('=') + text;
    }
};

// Widget storage that logs each write and redraw and can fail from its Nth
// call on (1-based; 0 never).
class LoggingWidgetStorage : public WidgetStorage {
public:
    explicit LoggingWidgetStorage(WriteLog &log) : m_log(log) {}

    int failAt = 0;
    int calls = 0;

    QCoro::Task<QVariant> getWidgetData(QString) override { co_return QVariant(); }
    QCoro::Task<> saveWidgetData(QString key, QVariant value) override
    {
        failIfDue();
        m_log.add(QStringLiteral("storage"), key, value);
        co_return;
    }
    QCoro::Task<> clearWidgetData() override
    {
        failIfDue();
        m_log.lines << QStringLiteral("clear");
        co_return;
    }
    QCoro::Task<> requestRedraw(QString providerName) override
    {
        failIfDue();
        m_log.lines << QStringLiteral("redraw ") + providerName;
        co_return;
    }

private:
    void failIfDue()
    {
        // Counted before the check, so failAt = 3 lets two calls through and fails the third and
        // all later ones. A failing call logs nothing, and getWidgetData is not counted.
        ++calls;
        if (failAt > 0 && calls >= failAt)
            throw std::runtime_error("the widget bridge went away");
    }
    WriteLog &m_log;
};

// Holds whoever awaits it until released.
class HoldingGate {
public:
    struct Awaiter {
        HoldingGate *gate;
        bool await_ready() const noexcept { return gate->m_open; }
        void await_suspend(std::coroutine_handle<> handle) { gate->m_waiting.push_back(handle); }
        void await_resume() const noexcept {}
    };
    Awaiter wait() { return Awaiter{this}; }
    void release()
    {
        // Opened first, so a coroutine that awaits again while being resumed passes straight
        // through and does not queue up.
        m_open = true;
        for (std::coroutine_handle<> handle : std::exchange(m_waiting, {}))
            handle.resume();
    }
    bool holding() const { return !m_waiting.empty(); }

private:
    bool m_open = false;
    std::vector<std::coroutine_handle<>> m_waiting;
};
