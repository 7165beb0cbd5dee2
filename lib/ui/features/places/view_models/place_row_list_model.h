#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QString>
#include <QtQml/qqmlregistration.h>

// One row of the place list: a place name with an optional secondary text
// (the city's region).
struct PlaceRow {
    QString label;
    QString secondary;

    friend bool operator==(const PlaceRow &, const PlaceRow &) = default;
};

// The rows the city screen shows, replaced as a whole on each search.
class PlaceRowListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ANONYMOUS

public:
    enum Roles {
        LabelRole = Qt::UserRole + 1,
        SecondaryRole,
        // What a screen reader says: the label, then ", " and the secondary text.
        AccessibleNameRole,
    };
    Q_ENUM(Roles)

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    const QList<PlaceRow> &rows() const { return m_rows; }
    void setRows(QList<PlaceRow> rows);

private:
    QList<PlaceRow> m_rows;
};

// The countries of the picker whose name holds the typed text, in list order.
class CountryListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ANONYMOUS

public:
    enum Roles { NameRole = Qt::UserRole + 1 };
    Q_ENUM(Roles)

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Each shown row's index in the whole list.
    const QList<qsizetype> &shown() const { return m_shown; }
    void setShown(QList<QString> names, QList<qsizetype> shown);

private:
    QList<QString> m_names;
    QList<qsizetype> m_shown;
};
