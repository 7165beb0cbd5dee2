#pragma once

#include <QtQml/qqmlregistration.h>

#include <chrono>

#include "ui/features/onboarding/view_models/onboarding_services.h"

// The two-second greeting between the onboarding (or a sign-in) and the
// main screen: it notes when it finished and hands over to Main.
class SplashModel : public OnboardingScreenModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool finished READ finished NOTIFY finishedChanged)
    // "A <MAKERS> PROJECT", from the build's product settings.
    Q_PROPERTY(QString makerLine READ makerLine CONSTANT)

public:
    static constexpr std::chrono::milliseconds kDuration{2000};

    explicit SplashModel(QObject *parent = nullptr);
    SplashModel(OnboardingServices services, QObject *parent = nullptr);
    ~SplashModel() override;

    bool finished() const { return m_finished; }
    static QString makerLine();

signals:
    void finishedChanged();

private:
    void handOver();

    quint64 m_timer = 0;
    bool m_finished = false;
};
