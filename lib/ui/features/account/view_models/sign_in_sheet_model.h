#pragma once

#include <QString>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include "ui/features/account/view_models/account_screen_model.h"

// The bottom sheet that asks for a sign-in in the middle of another task.
class SignInSheet {
public:
    SignInSheet() = delete;
    // Opens the sheet with the reason under its title and waits for it to
    // close: true only when it closed because a sign-in was started (the
    // browser opened); Cancel, a swipe down or a tap outside give false.
    static QCoro::Task<bool> show(QString reason);
};

// The sheet's state: which sign-in is under way, if any. Failures never
// close the sheet; a started sign-in closes it with true.
class SignInSheetModel : public AccountScreenModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    // "google", "apple", or empty when idle: the button that shows its ring.
    Q_PROPERTY(QString pendingProvider READ pendingProvider NOTIFY changed)

public:
    explicit SignInSheetModel(QObject *parent = nullptr);
    SignInSheetModel(AccountServices services, QObject *parent = nullptr);

    bool busy() const { return m_pending.has_value(); }
    QString pendingProvider() const { return m_pending ? backendProviderOf(*m_pending) : QString(); }

    Q_INVOKABLE void signInWithGoogle();
    Q_INVOKABLE void signInWithApple();
    // Cancel and a swipe down: the sheet closes with false.
    Q_INVOKABLE void dismiss();

signals:
    void changed();

private:
    void signIn(SignInProvider provider);
    QCoro::Task<> runSignIn(SignInProvider provider);
    void setPending(std::optional<SignInProvider> provider);

    std::optional<SignInProvider> m_pending;
};
