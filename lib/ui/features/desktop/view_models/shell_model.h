#pragma once

#include <QDate>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "domain/models/hijri_date_info.h"
#include "ui/features/desktop/services/windows_update_service.h"
#include "utils/timer_driver.h"

class DesktopDialogs;
class QQuickItem;
class TodayViewModel;

// The texts of the sidebar's Hijri card for one Hijri date.
struct HijriCardTexts {
    QString day;
    QString monthName;
    QString yearLine;   // "1447 AH · Friday"
    QString arabicLine; // empty for a month outside 1 to 12

    friend bool operator==(const HijriCardTexts &, const HijriCardTexts &) = default;
};

// The desktop shell's state: the shown section, the update notice, the
// start-up work (host events, update checks every six hours, widget restore,
// clock and title formats, day-cache pruning) and the one-time support
// milestone prompt after the first frame.
class ShellModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int section READ section NOTIFY changed)
    // Changes whenever the shown page must be built afresh: per section, and
    // for Preferences on every selection.
    Q_PROPERTY(QString contentKey READ contentKey NOTIFY changed)
    Q_PROPERTY(bool focusAccount READ focusAccount NOTIFY changed)
    Q_PROPERTY(int settingsVisits READ settingsVisits NOTIFY changed)
    Q_PROPERTY(bool hasRelease READ hasRelease NOTIFY changed)
    Q_PROPERTY(QString releaseText READ releaseText NOTIFY changed)
    Q_PROPERTY(QVariantList navItems READ navItems CONSTANT)
    Q_PROPERTY(QStringList shortcuts READ shortcutSequences CONSTANT)
    Q_PROPERTY(bool hasHijri READ hasHijri NOTIFY hijriChanged)
    Q_PROPERTY(QString hijriDay READ hijriDay NOTIFY hijriChanged)
    Q_PROPERTY(QString hijriMonthName READ hijriMonthName NOTIFY hijriChanged)
    Q_PROPERTY(QString hijriYearLine READ hijriYearLine NOTIFY hijriChanged)
    Q_PROPERTY(QString hijriArabicLine READ hijriArabicLine NOTIFY hijriChanged)
public:
    enum Section { Today, HijriCalendar, Support, Settings };
    Q_ENUM(Section)

    static constexpr std::chrono::seconds kUpdateInterval{21600};
    static constexpr std::chrono::milliseconds kPromptDelay{1400};

    struct Services {
        TimerDriver *timers = nullptr;
        std::function<QCoro::Task<std::optional<WindowsRelease>>()> checkForUpdate;
        std::function<QCoro::Task<bool>(WindowsRelease)> openInstaller;
        // (days since installation, milestone) when one is due.
        std::function<QCoro::Task<std::optional<std::pair<int, int>>>()> promptMilestone;
        std::function<QCoro::Task<>(int milestone)> dismissMilestone;
        std::function<QCoro::Task<>()> restoreWidgets;
        std::function<QCoro::Task<>()> loadTitleFormat;
        std::function<QCoro::Task<>()> loadClock;
        std::function<QCoro::Task<>()> pruneDayCache;
        // Installs the host's window-event handler; the model then follows
        // the two signals of windowEvents and settingsRequests.
        std::function<void()> listenToWindowEvents;
        QObject *windowEvents = nullptr;    // closedChanged(), preferencesRequestedChanged()
        QObject *settingsRequests = nullptr; // settingsRequestsChanged()
        std::shared_ptr<DesktopDialogs> dialogs;
        // Today's Hijri date (TodayViewModel's), re-read on every changed()
        // of hijriSource.
        std::function<std::optional<HijriDateInfo>()> hijriInfo;
        QObject *hijriSource = nullptr;
        std::function<QDate()> currentDate;
    };

    // The running application's services.
    explicit ShellModel(QObject *parent = nullptr);
    explicit ShellModel(Services services, QObject *parent = nullptr);
    ~ShellModel() override;

    int section() const { return m_section; }
    QString contentKey() const;
    bool focusAccount() const { return m_focusAccount; }
    int settingsVisits() const { return m_settingsVisits; }
    bool hasRelease() const { return m_release.has_value(); }
    QString releaseText() const;
    const std::optional<WindowsRelease> &release() const { return m_release; }
    bool supportPromptShown() const { return m_supportPromptShown; }
    static QVariantList navItems();

    bool hasHijri() const { return m_hijri.has_value(); }
    QString hijriDay() const { return m_hijri ? m_hijri->day : QString(); }
    QString hijriMonthName() const { return m_hijri ? m_hijri->monthName : QString(); }
    QString hijriYearLine() const { return m_hijri ? m_hijri->yearLine : QString(); }
    QString hijriArabicLine() const { return m_hijri ? m_hijri->arabicLine : QString(); }
    static HijriCardTexts hijriCardTexts(const HijriDateInfo &info, QDate today);

    // The shell is shown: start-up work, in order.
    Q_INVOKABLE void start();
    // The first frame is on screen: the update check and its timer, and the
    // support prompt, once.
    Q_INVOKABLE void firstFrameShown();
    // The dialogs open over this item's window.
    Q_INVOKABLE void setDialogContext(QQuickItem *context);

    Q_INVOKABLE void select(int section, bool atAccount = false);
    // A shell shortcut ("Ctrl+1" ... "Ctrl+,"); false for any other sequence.
    Q_INVOKABLE bool activateShortcut(const QString &sequence);
    static QStringList shortcutSequences();
    // The same for a key press (Qt::Key and Qt::KeyboardModifiers values).
    Q_INVOKABLE bool activateKey(int key, int modifiers);
    Q_INVOKABLE void dismissRelease();
    Q_INVOKABLE void openInstaller();

    QCoro::Task<> checkForUpdates();
    QCoro::Task<> maybeShowSupportPrompt();

signals:
    void changed();
    void hijriChanged();

private slots:
    void refreshHijri();
    // The host's window was closed to the tray: the next opening shows Today.
    void onWindowClosed() { select(Today); }
    // The host or a floating widget asked for Preferences.
    void openSettingsFromWidget() { select(Settings); }

private:
    void armUpdateTimer();

    Services m_services;
    Section m_section = Today;
    std::optional<WindowsRelease> m_release;
    bool m_supportPromptShown = false;
    bool m_started = false;
    bool m_promptScheduled = false;
    TimerDriver::TimerId m_updateTimer = 0;
    int m_settingsVisits = 0;
    bool m_focusAccount = false;
    std::optional<HijriCardTexts> m_hijri;
    // What the card's texts were made from: Today's model speaks every
    // second, the card's texts change once a day.
    std::optional<std::pair<std::optional<HijriDateInfo>, QDate>> m_hijriBasis;
    QPointer<QQuickItem> m_dialogContext;
};
