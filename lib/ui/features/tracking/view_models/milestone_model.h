#pragma once

#include <QColor>
#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <functional>
#include <optional>

#include "utils/timer_driver.h"

class Preferences;

// Decides once, when the home screen appears, whether the user has reached
// a days-since-install milestone not yet answered, and after a short pause
// asks for its dialog. At most one dialog per run of the application: the
// flag is set only when a dialog is really shown, so a home screen that
// goes away during the pause, or a read that fails, leaves the next home
// screen free to try again.
class MilestoneModel : public QObject {
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds kPause{1400};
    static constexpr const char *kDismissedKey = "dismissed_milestone";

    struct Services {
        // May throw; the attempt then ends silently.
        std::function<int()> daysSinceInstall;
        Preferences *preferences = nullptr;
        TimerDriver *timers = nullptr;
        std::function<void(int days, int milestone)> show;
    };

    explicit MilestoneModel(Services services, QObject *parent = nullptr);
    ~MilestoneModel() override;

    void start();

    // The dialog's answer: stores the milestone; false when the write
    // failed (the dialog then stays open).
    static bool remember(Preferences &preferences, int milestone);

    static bool shownThisRun();
    static void resetForTests();

private:
    Services m_services;
    std::optional<TimerDriver::TimerId> m_pause;
};

// What the celebration dialog shows for its days and milestone.
class MilestoneDialogModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int days READ days WRITE setDays NOTIFY changed)
    Q_PROPERTY(int milestone READ milestone WRITE setMilestone NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString arabic READ arabic NOTIFY changed)
    Q_PROPERTY(QVariantList sky READ sky NOTIFY changed)

public:
    using QObject::QObject;

    int days() const { return m_days; }
    void setDays(int days);
    int milestone() const { return m_milestone; }
    void setMilestone(int milestone);
    QString title() const;
    QString arabic() const;
    QVariantList sky() const;

    // Stores the answer in the shared preferences; false when it could not.
    Q_INVOKABLE bool remember() const;

signals:
    void changed();

private:
    int m_days = 0;
    int m_milestone = 0;
};
