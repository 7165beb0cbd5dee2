#pragma once

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

#include "ui/features/quran_ayah_tools/view_models/quran_ayah_tools.h"

// The ayah tools menu's five rows in their order; the note row and the
// bookmark row each follow their own flag.
class QuranAyahToolsMenuModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool bookmarked READ bookmarked WRITE setBookmarked NOTIFY changed)
    Q_PROPERTY(bool hasNote READ hasNote WRITE setHasNote NOTIFY changed)

public:
    enum Roles { ActionRole = Qt::UserRole + 1, TitleRole, IconRole };
    Q_ENUM(Roles)

    struct Row {
        QuranAyahToolAction action;
        QString title;
        // A rounded icon of the icon font.
        QString icon;
    };

    explicit QuranAyahToolsMenuModel(QObject *parent = nullptr);

    static QList<Row> rows(bool bookmarked, bool hasNote);

    bool bookmarked() const { return m_bookmarked; }
    void setBookmarked(bool bookmarked);
    bool hasNote() const { return m_hasNote; }
    void setHasNote(bool hasNote);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void changed();

private:
    void reset(bool bookmarked, bool hasNote);

    bool m_bookmarked = false;
    bool m_hasNote = false;
    QList<Row> m_rows;
};
