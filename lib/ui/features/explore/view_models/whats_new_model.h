#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// The release notes, newest first, with at most one release open: the
// newest at first, none once the open one is tapped closed. Nothing is kept
// between visits.
class WhatsNewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // Each release as {build, month, changes}.
    Q_PROPERTY(QVariantList entries READ entries CONSTANT)
    // The open release's position, -1 when all are closed.
    Q_PROPERTY(int openIndex READ openIndex NOTIFY openIndexChanged)

public:
    struct Release {
        QString build;
        QString month;
        QStringList changes;
    };

    using QObject::QObject;

    static const QList<Release> &releases();
    static QVariantList entries();
    int openIndex() const { return m_openIndex; }

    // A tap on a card: closes it when open, else opens it alone.
    Q_INVOKABLE void toggle(int index);

signals:
    void openIndexChanged();

private:
    int m_openIndex = 0;
};
