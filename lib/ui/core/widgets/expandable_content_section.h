#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// One run of a section's body, drawn in the base or the bold style.
struct ContentSpan {
    QString text;
    bool bold = false;

    friend bool operator==(const ContentSpan &, const ContentSpan &) = default;
};

// The body of a collapsible text block: content texts carry three light
// mark-ups (line breaks, "-" or "•" bullets and **bold**), and everything
// else in them is shown as it is.
class ExpandableContent : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString content READ content WRITE setContent NOTIFY contentChanged)
    Q_PROPERTY(QString html READ html NOTIFY contentChanged)
    Q_PROPERTY(bool hasToggle READ hasToggle NOTIFY contentChanged)

public:
    // Longer than this many UTF-16 units, the block offers "Show more".
    static constexpr qsizetype kToggleThreshold = 220;

    using QObject::QObject;

    // Kept lines as paragraphs joined by "\n\n", bullets as "•  ", fence
    // lines dropped, **pairs** bold; nothing kept gives the raw text alone.
    static QList<ContentSpan> buildSpans(const QString &content);
    // The spans as styled text: every character of the content escaped, so
    // a text can never become markup.
    static QString toHtml(const QList<ContentSpan> &spans);

    QString content() const { return m_content; }
    void setContent(const QString &content);
    QString html() const { return toHtml(buildSpans(m_content)); }
    bool hasToggle() const { return m_content.size() > kToggleThreshold; }

signals:
    void contentChanged();

private:
    QString m_content;
};
