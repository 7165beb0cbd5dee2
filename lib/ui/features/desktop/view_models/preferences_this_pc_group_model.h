#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <functional>
#include <memory>

#include "ui/features/desktop/services/menubar_channel.h"
#include "ui/features/desktop/view_models/preferences_model.h"

class PreferencesToday;

// The segment the tray tooltip control shows for a stored format: "time"
// for time, "name_countdown" for every other format.
QString trayTooltipSelection(MenubarTitleFormat format);

// The "On this PC" group: launch at login, through the page's busy routine,
// and the tray tooltip format, which is written at once and reloads Today
// so the tray title is rebuilt (it stays enabled while the page is busy).
class PreferencesThisPcGroupModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(PreferencesModel *page READ page WRITE setPage NOTIFY changed)
    // {value, label}: "Asr · 11m" and "Asr 3:16 PM", fixed samples.
    Q_PROPERTY(QVariantList trayOptions READ trayOptions CONSTANT)
    Q_PROPERTY(QString traySelection READ traySelection NOTIFY changed)

public:
    using LaunchSetter = std::function<QCoro::Task<>(bool)>;

    struct Services {
        // Asks the host to start the application at sign-in, or not.
        LaunchSetter setLaunchAtLogin;
        // Null: nothing to reload.
        std::shared_ptr<PreferencesToday> today;
    };

    // The host's launch-at-login setting and the root's Today model.
    explicit PreferencesThisPcGroupModel(QObject *parent = nullptr);
    explicit PreferencesThisPcGroupModel(Services services, QObject *parent = nullptr);

    PreferencesModel *page() const { return m_page; }
    void setPage(PreferencesModel *page);
    QVariantList trayOptions() const;
    QString traySelection() const { return trayTooltipSelection(MenubarChannel::format()); }

    Q_INVOKABLE void toggleLaunchAtLogin(bool on);
    // "name_countdown" or "time"; anything else is ignored.
    Q_INVOKABLE void setTrayFormat(const QString &id);

signals:
    void changed();

private:
    Services m_services;
    QPointer<PreferencesModel> m_page;
};
