#pragma once

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <functional>

// What the models of the phone's flow screens (onboarding, sign-in, the
// account page) share: the screen's item and whether that screen is still
// shown, so a model whose screen is gone while it waited changes nothing.
class PhoneScreenModel : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    // The screen's item: once the navigator no longer holds it, the screen
    // is gone.
    Q_PROPERTY(QQuickItem *view READ view WRITE setView NOTIFY viewChanged)

public:
    using Holds = std::function<bool(QQuickItem *view)>;

    static inline const QColor kErrorRed = QColor(0xFFC62828u);

    QQuickItem *view() const { return m_view; }
    void setView(QQuickItem *view);
    // A file of the application's asset folder ("assets/logo/...").
    Q_INVOKABLE static QUrl assetUrl(const QString &path);

signals:
    void viewChanged();

protected:
    // holds: whether the navigator still holds a screen's item (none: it
    // always does).
    PhoneScreenModel(Holds holds, QObject *parent);

    bool stillShown() const;

private:
    Holds m_holds;
    QPointer<QQuickItem> m_view;
    bool m_hadView = false;
};
