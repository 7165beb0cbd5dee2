#pragma once

#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include "ui/features/onboarding/view_models/onboarding_services.h"

// The onboarding's first screen: a welcome page and four pages of the
// app's features, the sky moving on a little with each page, then the
// permission step.
class OnboardingIntroModel : public OnboardingScreenModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int page READ page WRITE setPage NOTIFY changed)
    Q_PROPERTY(int pageCount READ pageCount CONSTANT)
    Q_PROPERTY(QString buttonLabel READ buttonLabel NOTIFY changed)
    Q_PROPERTY(double skyProgress READ skyProgress NOTIFY changed)
    // The screen's height, which picks the compact layout of the feature pages.
    Q_PROPERTY(double screenHeight READ screenHeight WRITE setScreenHeight NOTIFY changed)
    Q_PROPERTY(bool compact READ compact NOTIFY changed)
    // {title, subtitle, rows: [{icon, title, subtitle}]} for pages 1 to 4.
    Q_PROPERTY(QVariantList groups READ groups CONSTANT)

public:
    static constexpr int kPages = 5;
    static constexpr double kCompactBelow = 700;
    static constexpr int kPageTurnMs = 500;

    explicit OnboardingIntroModel(QObject *parent = nullptr);
    OnboardingIntroModel(OnboardingServices services, QObject *parent = nullptr);

    int page() const { return m_page; }
    // The page view reports the page it settled on.
    void setPage(int page);
    int pageCount() const { return kPages; }
    QString buttonLabel() const;
    double skyProgress() const { return m_page / 4.0 * 0.5; }
    double screenHeight() const { return m_screenHeight; }
    void setScreenHeight(double height);
    bool compact() const { return m_screenHeight < kCompactBelow; }
    static QVariantList groups();

    // The main button: the next page, or the permission step from the last.
    Q_INVOKABLE void next();
    Q_INVOKABLE void skip();

signals:
    void changed();
    // The page view is to turn to page over kPageTurnMs.
    void turnTo(int page);

private:
    void toPermissions();

    int m_page = 0;
    double m_screenHeight = 844;
};
