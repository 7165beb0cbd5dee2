/*
 * Gives the ayah tools menu its rows: an action name, a title and an icon for each. The two flags
 * are the sole input, and a setter that really changes one goes through reset(), which rebuilds
 * the list and then emits changed(). Views read through data(), which looks up the prepared rows
 * and decides no wording itself.
 */
#include "ui/features/quran_ayah_tools/view_models/quran_ayah_tools_menu_model.h"

QuranAyahToolsMenuModel::QuranAyahToolsMenuModel(QObject *parent) : QAbstractListModel(parent)
{
    // Needed because the setters ignore an unchanged value: a menu whose flags both stay false
    // would otherwise have no rows.
    m_rows = rows(m_bookmarked, m_hasNote);
}

QList<QuranAyahToolsMenuModel::Row> QuranAyahToolsMenuModel::rows(bool bookmarked, bool hasNote)
{
    return {
        {QuranAyahToolAction::tafsir, QStringLiteral("Read tafsir"), QStringLiteral("menu_book_rounded")},
        {QuranAyahToolAction::note, hasNote ? QStringLiteral("Edit note") : QStringLiteral("Add a note"),
         hasNote ? QStringLiteral("edit_note_rounded") : QStringLiteral("note_add_rounded")},
        {QuranAyahToolAction::copy, QStringLiteral("Copy ayah"), QStringLiteral("content_copy_rounded")},
        {QuranAyahToolAction::share, QStringLiteral("Share ayah"), QStringLiteral("share_rounded")},
        {QuranAyahToolAction::bookmark, bookmarked ? QStringLiteral("Remove bookmark") : QStringLiteral("Bookmark ayah"),
         bookmarked ? QStringLiteral("bookmark_remove_rounded") : QStringLiteral("bookmark_add_rounded")},
    };
}

void QuranAyahToolsMenuModel::setBookmarked(bool bookmarked)
{
    if (m_bookmarked != bookmarked)
        reset(bookmarked, m_hasNote);
}

void QuranAyahToolsMenuModel::setHasNote(bool hasNote)
{
    if (m_hasNote != hasNote)
        reset(m_bookmarked, hasNote);
}

void QuranAyahToolsMenuModel::reset(bool bookmarked, bool hasNote)
{
    // The flags and rows change between begin and end, so views drop their old indexes before
    // m_rows is replaced; changed() comes after, when both agree.
    beginResetModel();
    m_bookmarked = bookmarked;
    m_hasNote = hasNote;
    m_rows = rows(bookmarked, hasNote);
    endResetModel();
    emit changed();
}

int QuranAyahToolsMenuModel::rowCount(const QModelIndex &parent) const
{
    // The list is flat: a valid parent is a row, and rows have no children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant QuranAyahToolsMenuModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= m_rows.size())
        return {};
    const Row &row = m_rows[index.row()];
    switch (role) {
    case ActionRole:
        return quranAyahToolActionName(row.action);
    case TitleRole:
    case Qt::DisplayRole:
        return row.title;
    case IconRole:
        return row.icon;
    default:
        return {};
    }
}

QHash<int, QByteArray> QuranAyahToolsMenuModel::roleNames() const
{
    return {{ActionRole, "action"}, {TitleRole, "title"}, {IconRole, "icon"}};
}

#include "moc_quran_ayah_tools_menu_model.cpp"
