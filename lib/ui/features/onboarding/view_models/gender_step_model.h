#pragma once

#include <QtQml/qqmlregistration.h>

#include <chrono>

#include "ui/features/onboarding/view_models/onboarding_services.h"

// Step 2 of the onboarding: "Brother" or "Sister", stored in the profile; a
// sister is asked at once whether to track her cycle. Then the city picker.
class GenderStepModel : public OnboardingScreenModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString selected READ selected NOTIFY changed)
    Q_PROPERTY(bool saving READ saving NOTIFY changed)

public:
    static constexpr std::chrono::milliseconds kPause{300};
    static inline const QString kMale = QStringLiteral("male");
    static inline const QString kFemale = QStringLiteral("female");

    explicit GenderStepModel(QObject *parent = nullptr);
    GenderStepModel(OnboardingServices services, QObject *parent = nullptr);
    ~GenderStepModel() override;

    QString selected() const { return m_selected; }
    bool saving() const { return m_saving; }

    // A card's tap; ignored while a choice is on its way, so two quick taps
    // never store twice or open the city picker twice.
    Q_INVOKABLE void choose(const QString &key);

signals:
    void changed();

private:
    QCoro::Task<> save(QString key);

    QString m_selected;
    bool m_pending = false;
    bool m_saving = false;
    quint64 m_pauseTimer = 0;
};
