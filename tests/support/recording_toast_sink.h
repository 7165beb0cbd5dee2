#pragma once

#include <QStringList>

#include <QCoroTask>

#include <coroutine>
#include <optional>
#include <stdexcept>
#include <vector>

#include "data/services/windows_alerts/registry_writer.h"
#include "data/services/windows_alerts/toast_sink.h"

// Stands for the platform's toasts: records what is shown and cleared, answers
// initialisation as told (at once, or when the test releases it), and lets
// the test click a toast's action.
class RecordingToastSink : public ToastSink {
public:
    QCoro::Task<bool> initialize(ToastSettings settings) override
    {
        ++initializeCalls;
        lastSettings = settings;
        if (holdInitialization) {
            Gate gate{this};
            const bool answer = co_await gate;
            co_return answer;
        }
        const bool answer = initializeAnswers.empty() ? true : initializeAnswers.front();
        if (!initializeAnswers.empty())
            initializeAnswers.erase(initializeAnswers.begin());
        co_return answer;
    }
    void showToast(const QString &xml) override { shown << xml; }
    void clearHistory() override { ++clears; }
    void setActivationHandler(ActivationHandler handler) override
    {
        if (failHandlerInstall && handler)
            throw std::runtime_error("the activation handler cannot be installed");
        m_handler = std::move(handler);
    }
    QString destination() const override { return QStringLiteral("the recorded toasts"); }

    // Answers every held initialisation.
    void releaseInitialization(bool answer)
    {
        holdInitialization = false;
        const std::vector<std::coroutine_handle<>> waiting = std::exchange(m_waiting, {});
        m_answer = answer;
        for (std::coroutine_handle<> handle : waiting)
            handle.resume();
    }
    // What the platform reports when the user clicks (or "" for the body).
    void activate(const QString &argument)
    {
        if (m_handler)
            m_handler(argument);
    }
    bool hasActivationHandler() const { return bool(m_handler); }

    int initializeCalls = 0;
    std::optional<ToastSettings> lastSettings;
    // Answers of the next initialisations; true once they run out.
    std::vector<bool> initializeAnswers;
    bool holdInitialization = false;
    // Installing the activation handler throws: a start that fails after the
    // platform said yes.
    bool failHandlerInstall = false;
    QStringList shown;
    int clears = 0;

private:
    struct Gate {
        RecordingToastSink *sink;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> handle) { sink->m_waiting.push_back(handle); }
        bool await_resume() const noexcept { return sink->m_answer; }
    };

    ActivationHandler m_handler;
    std::vector<std::coroutine_handle<>> m_waiting;
    bool m_answer = false;
};

// Counts the branding writes.
class RecordingRegistryWriter : public RegistryWriter {
public:
    bool setRegistryString() override
    {
        ++writes;
        return answer;
    }
    int writes = 0;
    bool answer = true;
};
