#pragma once

#include <QCoreApplication>
#include <QObject>
#include <QQuickItem>
#include <QTemporaryDir>

#include <QCoroSignal>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "data/services/user_profile_service.h"
#include "gate_signal.h"
#include "preferences/preferences.h"
#include "task_wait.h"
#include "ui/features/account/view_models/account_services.h"

inline const QString kAccountNoInternet = QStringLiteral("No internet connection. Please check your network.");

// Holds a coroutine until opened: a task that awaits it stays under way for
// as long as the test wants, with no clock involved.
class AccountGate {
public:
    QCoro::Task<> wait()
    {
        // A Qt signal is not remembered, so open() has to come after wait() has started; an
        // earlier one would leave the waiter suspended.
        auto opened = qCoro(&m_signal, &GateSignal::raised);
        co_await opened;
    }
    void open() { m_signal.raise(); }

private:
    GateSignal m_signal;
};

// Lets queued calls and finished replies run.
inline void accountSettle()
{
    // One pass may post work for the next, hence several. Work that needs real time to finish is
    // not waited for here.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

// Where a screen went, as the navigator would have been told.
struct AccountWent {
    QString route;
    QVariantMap args;
    PageTransitions::Route transition;
    AccountServices::Placement placement;
};

struct AccountMessage {
    QString text;
    QColor color;
};

// The screens' services over a preferences store of the test's own; every
// outward call is recorded, the sign-in is scripted.
class AccountServicesRecorder {
public:
    AccountServicesRecorder()
    {
        preferences = std::make_unique<Preferences>(folder.filePath(QStringLiteral("preferences.sqlite")));
        Preferences::setShared(preferences.get());
    }
    // The body runs before the members are destroyed, so the shared pointer is cleared while the
    // store still exists.
    ~AccountServicesRecorder() { Preferences::setShared(nullptr); }

    // The script fields are read when a callback runs, not when this is called, so a test may
    // change them after its model is made.
    AccountServices services()
    {
        AccountServices s;
        s.profile = profile;
        s.preferences = preferences.get();
        s.signIn = [this](SignInProvider provider) -> QCoro::Task<bool> {
            // Recorded before the gate, so a test can count the attempts while one is still held.
            providers << provider;
            if (gateSignIn) {
                QCoro::Task<> waiting = signInGate.wait();
                co_await waiting;
            }
            if (!signInError.isEmpty())
                throw std::runtime_error(signInError.toStdString());
            const bool answer = signInAnswer;
            co_return answer;
        };
        s.go = [this](QString route, QVariantMap args, PageTransitions::Route transition,
                      AccountServices::Placement placement) { went.append({route, args, transition, placement}); };
        s.push = [this](QString route) { pushed << route; };
        s.snack = [this](const QString &text, const QColor &color) { snacks.append({text, color}); };
        s.toast = [this](const QString &text, const QColor &color, const IconData &) { toasts.append({text, color}); };
        s.holds = [this](QQuickItem *) { return shown; };
        s.closeSheet = [this](QQuickItem *, bool value) { closedWith << value; };
        s.errorColor = []() { return QColor(0xFFE53935u); };
        return s;
    }

    // Declared before the store, so it is destroyed after it and the file is closed before its
    // folder goes.
    QTemporaryDir folder;
    std::unique_ptr<Preferences> preferences;
    std::shared_ptr<UserProfileService> profile = std::make_shared<UserProfileService>();
    QQuickItem view;
    bool shown = true;

    bool signInAnswer = true;
    QString signInError;
    bool gateSignIn = false;
    AccountGate signInGate;
    QList<SignInProvider> providers;

    QList<AccountWent> went;
    QStringList pushed;
    QList<AccountMessage> snacks;
    QList<AccountMessage> toasts;
    QList<bool> closedWith;
};
