#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// What the iOS widget gallery remembers while its page is open: the size tab
// and the content sample shown, plus the texts that depend on the widget.
class IosWidgetGalleryState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString widgetId MEMBER m_widgetId WRITE setWidgetId NOTIFY widgetIdChanged)
    Q_PROPERTY(bool isLarge MEMBER m_isLarge WRITE setLarge NOTIFY stateChanged)
    Q_PROPERTY(int sampleIndex READ sampleIndex NOTIFY stateChanged)
    Q_PROPERTY(bool showsSizeTabs READ showsSizeTabs NOTIFY widgetIdChanged)
    Q_PROPERTY(QString caption READ caption NOTIFY widgetIdChanged)
    // Empty when the widget has no second caption.
    Q_PROPERTY(QString secondCaption READ secondCaption NOTIFY widgetIdChanged)

public:
    static constexpr int kSamples = 3;

    explicit IosWidgetGalleryState(QObject *parent = nullptr) : QObject(parent) {}

    void setWidgetId(const QString &id);
    void setLarge(bool large);
    int sampleIndex() const { return m_sampleIndex; }
    // Moves the sample by delta, wrapping both ways into 0..kSamples-1.
    Q_INVOKABLE void step(int delta);

    static bool showsSizeTabs(const QString &id);
    static QString caption(const QString &id);
    static QString secondCaption(const QString &id);
    bool showsSizeTabs() const { return showsSizeTabs(m_widgetId); }
    QString caption() const { return caption(m_widgetId); }
    QString secondCaption() const { return secondCaption(m_widgetId); }

signals:
    void widgetIdChanged();
    void stateChanged();

private:
    QString m_widgetId;
    bool m_isLarge = true;
    int m_sampleIndex = 0;
};
