#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <functional>

#include "ui/features/shell/view_models/onboarding_resume.h"

class PhoneNavigator;

// The phone edition's start: its first page, shown without a transition,
// is where the onboarding resumes. settled turns true once that page is up,
// so a screenshot of the first frame shows it.
class PhoneRootModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool settled READ settled NOTIFY settledChanged)
    Q_PROPERTY(QString startRoute READ startRoute NOTIFY settledChanged)

public:
    using Resume = std::function<PhoneRouteRequest()>;

    explicit PhoneRootModel(QObject *parent = nullptr);
    PhoneRootModel(Resume resume, PhoneNavigator &navigator, QObject *parent = nullptr);

    bool settled() const { return m_settled; }
    QString startRoute() const { return m_startRoute; }

    // Opens the first page (once).
    Q_INVOKABLE void start();

signals:
    void settledChanged();

private:
    Resume m_resume;
    PhoneNavigator &m_navigator;
    bool m_settled = false;
    QString m_startRoute;
};
