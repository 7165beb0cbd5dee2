#pragma once

#include <QDate>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include "domain/models/prayer_day_map.h"
#include "ui/features/onboarding/view_models/onboarding_services.h"

// The onboarding's last screen: what the user chose read back, tomorrow's
// Fajr for the chosen place, and "Begin", which ends the onboarding and
// leaves nothing of it to go back to.
class OnboardingSummaryModel : public OnboardingScreenModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(bool starting READ starting NOTIFY changed)
    Q_PROPERTY(QString greeting READ greeting NOTIFY changed)
    // {icon, label, value} in order.
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)
    // "Tomorrow · 4:52 AM", or empty when there is no Fajr to show.
    Q_PROPERTY(QString fajrLine READ fajrLine NOTIFY changed)

public:
    using FetchDay = std::function<QCoro::Task<PrayerDayMap>(QString city, QString country, QDate date)>;
    // The parts that fade in one after another, and when, as shares of the reveal.
    enum Part { Greeting, Choices, FajrCard, Basmala };
    Q_ENUM(Part)
    static constexpr int kRevealMs = 1100;

    explicit OnboardingSummaryModel(QObject *parent = nullptr);
    OnboardingSummaryModel(OnboardingServices services, FetchDay fetchDay, QObject *parent = nullptr);

    bool loading() const { return m_loading; }
    bool starting() const { return m_starting; }
    QString greeting() const;
    QVariantList rows() const;
    QString fajrLine() const;
    std::optional<QString> fajrTime() const { return m_fajrTime; }

    // How far a part has faded in when the reveal is at t (0..1).
    Q_INVOKABLE static double revealOpacity(int part, double t);

    Q_INVOKABLE void begin();
    QCoro::Task<> load();

signals:
    void changed();

private:
    void beginNow();

    FetchDay m_fetchDay;
    bool m_loading = true;
    bool m_starting = false;
    std::optional<QString> m_city;
    std::optional<QString> m_country;
    std::optional<QString> m_methodName;
    bool m_isSister = false;
    bool m_cycleTracking = false;
    std::optional<QString> m_fajrTime;
};
