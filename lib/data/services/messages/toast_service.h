#pragma once

#include <QtQml/qqmlregistration.h>

#include "data/services/messages/transient_message.h"
#include "domain/models/icon_data.h"

class QJSEngine;
class QQmlEngine;

// The short in-app confirmation: a coloured pill with an icon and a line of
// text at the top right of the window, for three seconds.
class ToastService : public TransientMessage {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString iconText READ iconText NOTIFY changed)
    Q_PROPERTY(QString iconFontFamily READ iconFontFamily NOTIFY changed)

public:
    static constexpr std::chrono::milliseconds kDuration{3000};

    static ToastService &instance();
    static ToastService *create(QQmlEngine *, QJSEngine *);

    void show(const QString &message, const QColor &color, const IconData &icon);

    QString iconText() const;
    QString iconFontFamily() const { return m_icon.fontFamily.value_or(QString()); }

private:
    explicit ToastService(QObject *parent = nullptr) : TransientMessage(parent) {}
    IconData m_icon;
};
