#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <memory>

#include "ui/features/desktop/services/desktop_dialogs.h"
#include "ui/features/desktop/services/preferences_group_services.h"
#include "ui/features/desktop/view_models/preferences_model.h"

// One prayer's minute shift as its stepper shows it.
struct OffsetStepperRow {
    Q_GADGET
    QML_VALUE_TYPE(offsetStepperRow)
    Q_PROPERTY(QString key MEMBER key CONSTANT)
    Q_PROPERTY(QString label MEMBER label CONSTANT)
    Q_PROPERTY(int minutes MEMBER minutes CONSTANT)
    Q_PROPERTY(QString valueText MEMBER valueText CONSTANT)
    Q_PROPERTY(QString accessibleName MEMBER accessibleName CONSTANT)
    Q_PROPERTY(bool shifted MEMBER shifted CONSTANT)

public:
    QString key;   // "fajr" … "isha"
    QString label; // "Fajr" … "Isha"
    int minutes = 0;
    // "+5", "0", "-3"
    QString valueText;
    QString accessibleName;
    bool shifted = false;
};

// The Location and Prayer times groups of the Preferences page: the place
// and where it came from, the calculation method, the Asr school, the minute
// shifts and the clock format. Every change that moves a prayer time ends
// with a reload of today's schedule.
class PreferencesPlaceActions : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(PreferencesModel *page READ page WRITE setPage NOTIFY changed)
    Q_PROPERTY(QString placeTitle READ placeTitle NOTIFY changed)
    Q_PROPERTY(QString placeSubtitle READ placeSubtitle NOTIFY changed)
    // Sri Lanka follows the official district timetable: no method to choose.
    Q_PROPERTY(bool usesTimetable READ usesTimetable NOTIFY changed)
    Q_PROPERTY(QString methodName READ methodName NOTIFY changed)
    Q_PROPERTY(bool methodChangeEnabled READ methodChangeEnabled NOTIFY changed)
    Q_PROPERTY(QList<OffsetStepperRow> offsetSteppers READ offsetSteppers NOTIFY changed)
    Q_PROPERTY(bool use24 READ use24 NOTIFY use24Changed)
    // The item whose window the dialogs open over, when no dialogs were given.
    Q_PROPERTY(QQuickItem *dialogContext READ dialogContext WRITE setDialogContext NOTIFY changed)

public:
    static inline const QString kSriLanka = QStringLiteral("Sri Lanka");
    static constexpr int kMaxOffset = 60;

    struct Services {
        std::shared_ptr<PreferencesPlaceServices> place;
        // Left empty: the kit's dialogs over dialogContext.
        std::shared_ptr<DesktopDialogs> dialogs;
        std::shared_ptr<PreferencesToday> today;
    };

    // The process's services, for the page built by the shell.
    explicit PreferencesPlaceActions(QObject *parent = nullptr);
    explicit PreferencesPlaceActions(Services services, QObject *parent = nullptr);

    PreferencesModel *page() const { return m_page; }
    void setPage(PreferencesModel *page);

    QString placeTitle() const;
    QString placeSubtitle() const;
    bool usesTimetable() const;
    QString methodName() const;
    bool methodChangeEnabled() const;
    QList<OffsetStepperRow> offsetSteppers() const;
    bool use24() const;
    QQuickItem *dialogContext() const { return m_dialogContext; }
    void setDialogContext(QQuickItem *context);

    Q_INVOKABLE void detectLocation();
    Q_INVOKABLE void changeLocationManually();
    Q_INVOKABLE void changeMethod();
    Q_INVOKABLE void setHanafiAsr(bool hanafi);
    // step is -1 or +1; the key one of "fajr" … "isha".
    Q_INVOKABLE void nudge(const QString &prayerKey, int step);
    Q_INVOKABLE void setTimeFormat(bool use24);

    QCoro::Task<> _detectLocation();
    QCoro::Task<> _changeLocationManually();
    QCoro::Task<> _changeMethod();
    QCoro::Task<> _setHanafiAsr(bool hanafi);
    void _nudge(const QString &prayerKey, int step);
    QCoro::Task<> _setTimeFormat(bool use24);

    static QString offsetText(int minutes);

signals:
    void changed();
    void use24Changed();

private:
    QCoro::Task<> reloadAfterChoice(QCoro::Task<bool> choice);

    Services m_services;
    QPointer<PreferencesModel> m_page;
    QPointer<QQuickItem> m_dialogContext;
    // The dialogs follow dialogContext (not when a test gave its own).
    bool m_dialogsFromContext = false;
    // The last shift asked for per prayer: a second click counts from it
    // even before the first one's state update landed.
    QHash<QString, int> m_requestedOffsets;
};
