#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <memory>

#include "utils/timer_driver.h"

class Preferences;

// Where the immersive notice opens its dialog: the phone navigator's dialog
// host in the application, a fake in tests.
class ImmersiveIntroHost {
public:
    virtual ~ImmersiveIntroHost() = default;
    virtual void openDialog() = 0;
    virtual bool dialogShown() const = 0;
    virtual void closeDialog() = 0;
    virtual void openAppearance() = 0;

    // The phone's, shared by the notice and its dialog.
    static std::shared_ptr<ImmersiveIntroHost> phone();
};

// The one-time notice about the immersive home: shortly after Home first
// shows its data it opens a dialog, unless the user has answered it on this
// device or it was opened already in this run. It lives with the loaded
// home; once it is gone its wait ends without a dialog.
class ImmersiveIntroNoticeModel : public QObject {
    Q_OBJECT
    QML_ELEMENT

public:
    static constexpr std::chrono::milliseconds kDelay{900};
    static constexpr const char *kSeenKey = "seen_immersive_intro_v1";

    struct Dependencies {
        // Null: the process's own.
        Preferences *preferences = nullptr;
        TimerDriver *timers = nullptr;
        std::shared_ptr<ImmersiveIntroHost> host;
    };

    explicit ImmersiveIntroNoticeModel(QObject *parent = nullptr);
    explicit ImmersiveIntroNoticeModel(Dependencies dependencies, QObject *parent = nullptr);
    ~ImmersiveIntroNoticeModel() override;

    // The check, once: later calls do nothing.
    Q_INVOKABLE void start();

    // Whether a notice opened the dialog in this run.
    static bool shownThisRun();
    // Tests only: as in a new run.
    static void resetRunForTests();

private:
    void fire();

    Preferences *m_preferences;
    TimerDriver *m_timers;
    std::shared_ptr<ImmersiveIntroHost> m_host;
    bool m_started = false;
    TimerDriver::TimerId m_timer = 0;
};

// The dialog's two answers. Each stores that the notice was answered and
// only then closes the dialog, so a store that cannot write leaves it open
// to be answered again.
class ImmersiveIntroDialogModel : public QObject {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit ImmersiveIntroDialogModel(QObject *parent = nullptr);
    ImmersiveIntroDialogModel(Preferences *preferences, std::shared_ptr<ImmersiveIntroHost> host,
                              QObject *parent = nullptr);

    // "Got it".
    Q_INVOKABLE bool acknowledge();
    // "Take me to Appearance settings".
    Q_INVOKABLE bool openAppearance();

private:
    bool answer();

    Preferences *m_preferences;
    std::shared_ptr<ImmersiveIntroHost> m_host;
};
