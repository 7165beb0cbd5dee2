#pragma once

#include <QAbstractListModel>
#include <QString>
#include <QtQml/qqmlregistration.h>

// A text as rows of one character each, under "glyph", for a row of
// figures drawn a picture per character. A clock's second moves a figure or
// two: setText tells only the rows whose character changed, so only their
// delegates take a new picture. "measured" is what a row's box is measured
// from: "0" for a figure (tabular figures are all as wide), else the
// character; it moves only when a figure and another character trade places.
class GlyphRowsModel : public QAbstractListModel {
    Q_OBJECT
    QML_ANONYMOUS

public:
    enum Roles { GlyphRole = Qt::UserRole + 1, MeasuredRole };
    Q_ENUM(Roles)

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    const QString &text() const { return m_text; }
    // A text of another length makes the rows anew.
    void setText(const QString &text);

private:
    QString m_text;
};
