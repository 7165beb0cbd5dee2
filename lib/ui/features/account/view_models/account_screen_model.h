#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include "ui/features/account/view_models/account_services.h"

// What the sign-in and account screens' models share: their services, the
// screen's item and whether that screen is still shown.
class AccountScreenModel : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    // The screen's item: once the navigator no longer holds it, the screen is
    // gone and the model changes nothing more.
    Q_PROPERTY(QQuickItem *view READ view WRITE setView NOTIFY viewChanged)

public:
    static inline const QColor kErrorRed = QColor(0xFFC62828u);

    AccountScreenModel(AccountServices services, QObject *parent);

    QQuickItem *view() const { return m_view; }
    void setView(QQuickItem *view);
    // A file of the application's asset folder ("assets/logo/...").
    Q_INVOKABLE static QUrl assetUrl(const QString &path);

signals:
    void viewChanged();

protected:
    bool stillShown() const;

    AccountServices m_services;

private:
    QPointer<QQuickItem> m_view;
    bool m_hadView = false;
};
