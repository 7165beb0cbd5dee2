#pragma once

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

// The theme catalogue as a list, in picker order, for views that offer the
// themes (each row with its names and the two primaries to show as swatches).
class AppThemeListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT

public:
    enum Roles {
        ThemeIdRole = Qt::UserRole + 1,
        NameRole,
        DescriptionRole,
        ArabicNameRole,
        LightPrimaryRole,
        DarkPrimaryRole,
    };
    Q_ENUM(Roles)

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
};
