#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <memory>

#include <QCoroTask>

#include "domain/models/iqamah_config.h"
#include "ui/features/iqamah/view_models/iqamah_offset_list_model.h"

class IqamahRepository;

// The iqamah settings screen's working copy of the settings: edits collect
// here and are written only on save. Closing the screen drops them.
class IqamahSettingsViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool enabled READ enabled NOTIFY changed)
    Q_PROPERTY(bool notificationEnabled READ notificationEnabled NOTIFY changed)
    Q_PROPERTY(bool liveActivityEnabled READ liveActivityEnabled NOTIFY changed)
    Q_PROPERTY(bool hasChanges READ hasChanges NOTIFY changed)
    Q_PROPERTY(IqamahOffsetListModel *offsets READ offsets CONSTANT)

public:
    // Over the locator's repository, as the screen creates it.
    explicit IqamahSettingsViewModel(QObject *parent = nullptr);
    explicit IqamahSettingsViewModel(std::shared_ptr<IqamahRepository> repository, QObject *parent = nullptr);
    ~IqamahSettingsViewModel() override;

    const IqamahConfig &config() const { return m_config; }
    bool enabled() const { return m_config.enabled(); }
    bool notificationEnabled() const { return m_config.notificationEnabled(); }
    bool liveActivityEnabled() const { return m_config.liveActivityEnabled(); }
    bool hasChanges() const { return m_hasChanges; }
    IqamahOffsetListModel *offsets() const { return m_offsets; }

    Q_INVOKABLE void setEnabled(bool enabled);
    Q_INVOKABLE void setNotificationEnabled(bool enabled);
    Q_INVOKABLE void setLiveActivityEnabled(bool enabled);
    // Names other than the five prayers are ignored.
    Q_INVOKABLE void setPrayerEnabled(const QString &prayer, bool enabled);
    // Moves the prayer's minutes by step, kept within 1 to 120.
    Q_INVOKABLE void adjustOffset(const QString &prayer, int step);
    // The five default minute values; the switches stay as they are.
    Q_INVOKABLE void resetOffsetsToDefaults();

    // Writes the working settings and clears hasChanges; a failure leaves
    // hasChanges set and reaches the caller.
    QCoro::Task<> save();
    // Either Save button: saves, then confirms in the snack bar while the
    // screen is still there. A failure keeps the Save buttons for a retry.
    Q_INVOKABLE void saveFromScreen();

signals:
    void changed();

private:
    void _update(const IqamahConfig &config);
    QCoro::Task<> _saveFromScreen();

    std::shared_ptr<IqamahRepository> m_repository;
    IqamahConfig m_config;
    bool m_hasChanges = false;
    IqamahOffsetListModel *m_offsets;
};
