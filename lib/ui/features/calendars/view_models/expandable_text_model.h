#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// A long text shown six lines at a time: past 80 characters a link below it
// opens it whole and closes it again.
class ExpandableTextModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY changed)
    Q_PROPERTY(bool expanded READ expanded NOTIFY changed)
    Q_PROPERTY(bool hasLink READ hasLink NOTIFY changed)
    Q_PROPERTY(QString linkText READ linkText NOTIFY changed)
    Q_PROPERTY(int maximumLineCount READ maximumLineCount NOTIFY changed)

public:
    static constexpr int kLinkAfter = 80;
    static constexpr int kCollapsedLines = 6;

    using QObject::QObject;

    QString text() const { return m_text; }
    void setText(const QString &text);
    bool expanded() const { return m_expanded; }
    bool hasLink() const { return m_text.size() > kLinkAfter; }
    QString linkText() const;
    // Collapsed: six lines; expanded: as many as there are.
    int maximumLineCount() const { return m_expanded ? 1 << 20 : kCollapsedLines; }

    Q_INVOKABLE void toggle();

signals:
    void changed();

private:
    QString m_text;
    bool m_expanded = false;
};
