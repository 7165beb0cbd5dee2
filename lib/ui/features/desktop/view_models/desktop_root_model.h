#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <functional>
#include <optional>
#include <utility>

// Decides once, when the desktop root is made, between the first-run
// onboarding and the shell: the shell when the stored city and country are
// both non-blank. Until the stored place has been read, the start-up wait.
class DesktopRootModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Stage stage READ stage NOTIFY stageChanged)
public:
    enum Stage { Waiting, Onboarding, Shell };
    Q_ENUM(Stage)

    // Reads the stored (user_city, user_country), each absent or a text.
    using PlaceReader = std::function<QCoro::Task<std::pair<std::optional<QString>, std::optional<QString>>>()>;

    // Reads the running application's preferences.
    explicit DesktopRootModel(QObject *parent = nullptr);
    explicit DesktopRootModel(PlaceReader readPlace, QObject *parent = nullptr);

    Stage stage() const { return m_stage; }

    // Onboarding ended: the shell, for the rest of the process.
    Q_INVOKABLE void finishOnboarding();

    QCoro::Task<> check();

    // The stage a stored place leads to: the shell when both are non-blank.
    static Stage stageFor(const std::optional<QString> &city, const std::optional<QString> &country);
    // Whether the running application's stored place opens the shell.
    static bool opensTheShell();

signals:
    void stageChanged();

private:
    void setStage(Stage stage);

    PlaceReader m_readPlace;
    Stage m_stage = Waiting;
};
