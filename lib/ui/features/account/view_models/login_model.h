#pragma once

#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include "ui/features/account/view_models/account_screen_model.h"

// The phone's sign-in page: at its start it sends a user whose onboarding is
// done or under way on to the right screen, and shows the page only to one
// who has not begun; after a sign-in (or going on without one) it leads on
// by the onboarding step.
class LoginModel : public AccountScreenModel {
    Q_OBJECT
    QML_ELEMENT
    // False until the launch check has decided that the page is to be shown:
    // the screen is a plain navy page until then (and stays one while it
    // passes straight on to the main screen).
    Q_PROPERTY(bool pageShown READ pageShown NOTIFY changed)
    // A sign-in under way: every choice is inert.
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    // The Apple choice is only offered on Apple's phones.
    Q_PROPERTY(bool offersApple READ offersApple CONSTANT)

public:
    explicit LoginModel(QObject *parent = nullptr);
    LoginModel(AccountServices services, QObject *parent = nullptr);

    bool pageShown() const { return m_pageShown; }
    bool busy() const { return m_busy; }
    static bool offersApple() { return false; }

    // Starts the launch check after the current event, so that a screen
    // removed at once is left alone.
    Q_INVOKABLE void checkLaunch();
    Q_INVOKABLE void signInWithGoogle();
    Q_INVOKABLE void signInWithApple();
    Q_INVOKABLE void continueAsGuest();
    Q_INVOKABLE void openTerms();
    Q_INVOKABLE void openPrivacyPolicy();

    // The launch check itself (public for tests).
    void runLaunchCheck();

signals:
    void changed();

private:
    void signIn(SignInProvider provider);
    QCoro::Task<> runSignIn(SignInProvider provider);
    void leadOnAfterSignIn();
    void redirectToStep(int step);
    void setBusy(bool busy);
    void showPage();

    bool m_pageShown = false;
    bool m_busy = false;
};
