#pragma once

#include <QColor>
#include <QString>

#include "widgets/action_item.h"

// The texts and rules of OfflineAnimation: the placeholder shown instead of
// content that failed to load. Its "Try Again" button is enabled by an
// onRetry handler.
class OfflineAnimationBase : public ActionItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY textChanged)
    Q_PROPERTY(QString message READ message WRITE setMessage NOTIFY textChanged)
    Q_PROPERTY(QColor primaryColor READ primaryColor WRITE setPrimaryColor NOTIFY colorChanged)
    Q_PROPERTY(QColor accentColor READ accentColor WRITE setAccentColor NOTIFY colorChanged)
    // Callers pass a size, but the mark is always drawn at 120 by 120.
    Q_PROPERTY(qreal size MEMBER m_size NOTIFY sizeChanged)

public:
    static constexpr QRgb kDefaultPrimary = 0xFF0A4D4E;
    static constexpr QRgb kDefaultAccent = 0xFFB8941F;

    using ActionItem::ActionItem;

    QString title() const { return m_title; }
    void setTitle(const QString &title);
    QString message() const { return m_message; }
    void setMessage(const QString &message);
    QColor primaryColor() const { return m_primary; }
    void setPrimaryColor(const QColor &color);
    QColor accentColor() const { return m_accent; }
    void setAccentColor(const QColor &color);

    Q_INVOKABLE void activateRetry()
    {
        if (hasAction())
            emit retry();
    }

signals:
    void retry();
    void textChanged();
    void colorChanged();
    void sizeChanged();

protected:
    QMetaMethod actionSignal() const override { return QMetaMethod::fromSignal(&OfflineAnimationBase::retry); }

private:
    QString m_title = QStringLiteral("SubhanAllah!");
    QString m_message = QStringLiteral("Your internet seems a bit shy today. Make a little du'a, and try again");
    QColor m_primary{kDefaultPrimary};
    QColor m_accent{kDefaultAccent};
    qreal m_size = 120;
};
