#pragma once

#include <QColor>
#include <QString>
#include <QVariant>

#include <QCoroTask>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include "domain/models/quran/quran_mushaf_result.h"
#include "domain/models/quran/quran_session_summary.h"

class AppLifecycle;
class Haptics;
class Preferences;
class QuranAudioPlayer;
class QuranRepository;
class TimerDriver;

// Where the mushaf leads: the phone's navigator in the application, a
// recording fake in tests.
class MushafNavigator {
public:
    virtual ~MushafNavigator() = default;

    // Closes the mushaf's page, answering its opener.
    virtual void close(QuranMushafResult result) = 0;
    // The session summary's answer: true for "Back to Quran".
    virtual QCoro::Task<std::optional<QVariant>> openSummary(QuranSessionSummary summary) = 0;
    // The "Jump to page" dialog: the page chosen, none on "Cancel".
    virtual QCoro::Task<std::optional<int>> askPage(int current) = 0;
    virtual void showMessage(QString message, QColor color, std::chrono::milliseconds duration, QString icon) = 0;
};

class PhoneMushafNavigator : public MushafNavigator {
public:
    void close(QuranMushafResult result) override;
    QCoro::Task<std::optional<QVariant>> openSummary(QuranSessionSummary summary) override;
    QCoro::Task<std::optional<int>> askPage(int current) override;
    void showMessage(QString message, QColor color, std::chrono::milliseconds duration, QString icon) override;
};

// Everything the mushaf takes from outside. defaults() gives the process's
// own; tests replace what they script.
struct MushafServices {
    std::shared_ptr<QuranRepository> repository;
    // Registers a page's font (the process's font loader).
    std::function<QCoro::Task<>(int page)> loadFont;
    // A new recitation player, owned by the mushaf.
    std::function<std::shared_ptr<QuranAudioPlayer>()> player;
    Preferences *preferences = nullptr;
    TimerDriver *timers = nullptr;
    // Null: the session follows no application lifecycle.
    std::shared_ptr<AppLifecycle> lifecycle;
    // Null: no feedback.
    std::shared_ptr<Haptics> haptics;
    std::shared_ptr<MushafNavigator> navigator;

    static MushafServices defaults();
};
