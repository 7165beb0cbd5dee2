#pragma once

#include <QAbstractListModel>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include "domain/models/seerah_event.h"

// The seerah timeline: one row per event, in order, with its era heading
// where one begins. A tap opens the event's page.
class SeerahTimelineModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool canGoBack READ canGoBack NOTIFY changed)

public:
    enum Roles { EventIdRole = Qt::UserRole + 1, EraRole, YearLabelRole, TitleRole, SummaryRole, IsLastRole };
    Q_ENUM(Roles)

    explicit SeerahTimelineModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    bool canGoBack() const;
    Q_INVOKABLE void open(int row);
    Q_INVOKABLE void back();

signals:
    void changed();
};

// The page of one event: its paragraphs with the quote card in its place,
// and the card leading on to the next event, which takes this page's place
// so that back always returns to the timeline.
class SeerahEventDetailModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString eventId READ eventId WRITE setEventId NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY changed)
    // Each block as {kind: "paragraph" or "quote", text}.
    Q_PROPERTY(QVariantList blocks READ blocks NOTIFY changed)
    Q_PROPERTY(QString quoteArabic READ quoteArabic NOTIFY changed)
    // The translation in straight double quotes, " — " and the reference.
    Q_PROPERTY(QString quoteLine READ quoteLine NOTIFY changed)
    Q_PROPERTY(bool hasNext READ hasNext NOTIFY changed)
    Q_PROPERTY(QString nextTitle READ nextTitle NOTIFY changed)

public:
    explicit SeerahEventDetailModel(QObject *parent = nullptr);

    QString eventId() const { return m_eventId; }
    void setEventId(const QString &id);
    QString title() const { return event().title; }
    QString subtitle() const;
    QVariantList blocks() const;
    QString quoteArabic() const { return event().quoteArabic; }
    QString quoteLine() const;
    bool hasNext() const;
    QString nextTitle() const;

    Q_INVOKABLE void openNext();
    Q_INVOKABLE void back();

signals:
    void changed();

private:
    const SeerahEvent &event() const;

    QString m_eventId;
    int m_index = -1;
};
