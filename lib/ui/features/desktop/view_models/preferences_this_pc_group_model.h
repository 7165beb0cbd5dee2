#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>

#include "ui/features/desktop/services/menubar_channel.h"

// The segment the tray tooltip control shows for a stored format: "time"
// for time, "name_countdown" for every other format.
QString trayTooltipSelection(MenubarTitleFormat format);

// The tray tooltip row of the "On this PC" group. A choice writes the
// format at once and reloads Today so the tray title is rebuilt; it never
// waits for a service, so it stays enabled while the page is busy.
class PreferencesThisPcGroupModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // {value, label}: "Asr · 11m" and "Asr 3:16 PM", fixed samples.
    Q_PROPERTY(QVariantList trayOptions READ trayOptions CONSTANT)
    Q_PROPERTY(QString traySelection READ traySelection NOTIFY changed)

public:
    // Empty: the running root's Today model.
    using Reload = std::function<void()>;

    explicit PreferencesThisPcGroupModel(QObject *parent = nullptr);
    explicit PreferencesThisPcGroupModel(Reload reload, QObject *parent = nullptr);

    QVariantList trayOptions() const;
    QString traySelection() const { return trayTooltipSelection(MenubarChannel::format()); }

    // "name_countdown" or "time"; anything else is ignored.
    Q_INVOKABLE void setTrayFormat(const QString &id);

signals:
    void changed();

private:
    Reload m_reload;
};
