#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>

#include <QMap>

class FilePicker;
class NotificationSettingsRepository;

// The phone's Notifications screen: how each prayer's alert reaches the user
// (the adhan, the default ringtone or nothing), the adhan voice, and the
// three quick actions. Every change is stored, then the plan is rebuilt.
// Toasts go out with a colour role ("primary" or "warning") and an icon name.
class NotificationSettingsModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(bool picking READ picking NOTIFY changed)
    // {key, title, subtitle, icon, value, label, off} for the five prayers.
    Q_PROPERTY(QVariantList prayers READ prayers NOTIFY changed)
    Q_PROPERTY(bool customVoice READ customVoice NOTIFY changed)
    Q_PROPERTY(QString voiceSubtitle READ voiceSubtitle NOTIFY changed)
    Q_PROPERTY(QString uploadLabel READ uploadLabel NOTIFY changed)
    // The file picker a dialog of the screen serves; null when another was given.
    Q_PROPERTY(QObject *filePicker READ filePicker CONSTANT)

public:
    using Toast = std::function<void(QString message, QString role, QString icon)>;
    struct Services {
        std::shared_ptr<NotificationSettingsRepository> settings;
        std::shared_ptr<FilePicker> picker;
        // A forced run of the notification plan.
        std::function<QCoro::Task<>()> replan;
        Toast toast;
    };

    static constexpr const char *kPickFailed = "Could not set that file as your azan sound. Please try again.";
    static constexpr const char *kPickerUnavailable = "Could not open the file picker. Please try again later.";

    // Over the process's services.
    explicit NotificationSettingsModel(QObject *parent = nullptr);
    NotificationSettingsModel(Services services, QObject *parent = nullptr);

    bool loading() const { return m_loading; }
    bool picking() const { return m_picking; }
    QVariantList prayers() const;
    bool customVoice() const;
    QString voiceSubtitle() const;
    QString uploadLabel() const { return customVoice() ? QStringLiteral("Change") : QStringLiteral("Upload"); }
    QObject *filePicker() const { return m_screenPicker; }

    static QString soundLabel(const QString &value);
    static QString prayerSubtitle(const QString &key);

    QCoro::Task<> load();
    QCoro::Task<> updateSetting(QString prayer, QString value);
    QCoro::Task<> setAll(QString value);
    QCoro::Task<> pickCustomAzan();
    QCoro::Task<> resetToDefaultAzan();

    Q_INVOKABLE void choose(const QString &prayer, const QString &value);
    // "azan", "default", or "off" (after the dialog was confirmed).
    Q_INVOKABLE void chooseAll(const QString &value);
    Q_INVOKABLE void chooseDefaultVoice();
    Q_INVOKABLE void chooseCustomVoice();

signals:
    void changed();

private:
    Services m_services;
    bool m_loading = true;
    bool m_picking = false;
    QMap<QString, QString> m_sounds;
    QString m_voice = QStringLiteral("default");
    std::optional<QString> m_customFile;
    QObject *m_screenPicker = nullptr;
};
