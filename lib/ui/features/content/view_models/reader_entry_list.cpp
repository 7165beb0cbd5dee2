/*
 * Keeps a reader's entries and turns a row into a map only when a view asks for it, through the
 * function given at construction. Changes to the list are announced to the views around the moment
 * they happen.
 */
#include "ui/features/content/view_models/reader_entry_list.h"

ReaderEntryList::ReaderEntryList(Describe describe, QObject *parent)
    : QAbstractListModel(parent), m_describe(std::move(describe))
{
}

int ReaderEntryList::rowCount(const QModelIndex &parent) const
{
    // The list is flat, so a valid parent, which would be a row, has no children.
    return parent.isValid() ? 0 : int(m_entries.size());
}

QVariant ReaderEntryList::data(const QModelIndex &index, int role) const
{
    if (role != EntryRole || !index.isValid() || index.row() >= m_entries.size())
        return {};
    return m_describe(m_entries.at(index.row()));
}

QHash<int, QByteArray> ReaderEntryList::roleNames() const { return {{EntryRole, "entry"}}; }

void ReaderEntryList::replace(QList<ReaderEntry> entries)
{
    beginResetModel();
    m_entries = std::move(entries);
    endResetModel();
}

void ReaderEntryList::prepend(ReaderEntry entry)
{
    // The insertion is announced before the list changes, as Qt requires; first and last are both
    // 0 for one new row at the top.
    beginInsertRows({}, 0, 0);
    m_entries.prepend(std::move(entry));
    endInsertRows();
}

void ReaderEntryList::redescribe()
{
    // With 3 entries this covers rows 0 to 2. An empty list has no last row to name, so nothing is
    // emitted.
    if (!m_entries.isEmpty())
        emit dataChanged(index(0), index(int(m_entries.size()) - 1), {EntryRole});
}

#include "moc_reader_entry_list.cpp"
