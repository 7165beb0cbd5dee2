#pragma once

#include <QColor>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>

#include "data/services/auth/sign_in_provider.h"
#include "domain/models/icon_data.h"
#include "widgets/page_transitions.h"

class BackendClient;
class Preferences;
class QQuickItem;
class UserProfileService;

// One yes-or-no question in the kit's confirmation dialog.
struct AccountConfirmation {
    QString title;
    QString message;
    QString confirmLabel;
    QString cancelLabel;
    bool destructive = false;
};

// What the sign-in and account screens call outside themselves. defaults()
// gives the process's services and the phone's navigator; tests replace them.
struct AccountServices {
    using Answer = std::optional<QVariant>;
    enum class Placement { Replace, Reset };

    std::shared_ptr<UserProfileService> profile;
    Preferences *preferences = nullptr;
    BackendClient *backend = nullptr;

    std::function<QCoro::Task<bool>(SignInProvider provider)> signIn;
    // Whether this build has a backend to sign in to; unset counts as yes.
    std::function<bool()> accountsAvailable;
    // The device's kinds of connection (["none"] when offline).
    std::function<QCoro::Task<QStringList>()> connectivity;
    std::function<QCoro::Task<>()> googleSignOut;
    std::function<QCoro::Task<>()> deleteAllMyData;
    std::function<QCoro::Task<>()> syncOwnDisplayName;
    // Empties what the device keeps of the user; throws when the preferences
    // cannot be cleared (the rest is best effort).
    std::function<QCoro::Task<>()> clearDevice;

    // Opens a page in place of the screen, or in place of the whole stack,
    // without waiting.
    std::function<void(QString route, QVariantMap args, PageTransitions::Route transition, Placement placement)> go;
    // Pushes a page over the screen without waiting.
    std::function<void(QString route)> push;
    std::function<QCoro::Task<Answer>(QString route, QVariantMap args)> showDialog;
    std::function<QCoro::Task<bool>(QQuickItem *context, AccountConfirmation question)> confirm;
    std::function<void(const QString &message, const QColor &color)> snack;
    std::function<void(const QString &message, const QColor &color, const IconData &icon)> toast;
    // Whether the screen's item is still on the navigator.
    std::function<bool(QQuickItem *view)> holds;
    // Closes the sheet that holds the item with the value.
    std::function<void(QQuickItem *view, bool value)> closeSheet;
    // The theme's error colour now.
    std::function<QColor()> errorColor;

    static AccountServices defaults();
};

// The error-outline icon of the failure toasts and snacks.
IconData accountErrorIcon();
