/*
 * Turns surahs into display rows and feeds the home's list model. setRows swaps the content in two
 * steps, old rows out and then new rows in, and data serves a row's value together with the one
 * tab number that the whole set shares.
 */
#include "ui/features/quran/view_models/quran_home_rows.h"

QuranSurahRow QuranSurahRow::of(const Surah &surah)
{
    return QuranSurahRow{surah.number, surah.name,
                         surah.nameMeaning() + QStringLiteral(" · %1 ayahs").arg(surah.ayahCount), surah.arabicName};
}

int QuranHomeListModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(m_rows.size()); }

QVariant QuranHomeListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    switch (role) {
    case ModelDataRole: return m_rows.at(index.row());
    case RowTabRole: return m_tab;
    default: return {};
    }
}

QHash<int, QByteArray> QuranHomeListModel::roleNames() const
{
    return {{ModelDataRole, "modelData"}, {RowTabRole, "rowTab"}};
}

void QuranHomeListModel::setRows(const QVariantList &rows, int tab)
{
    if (rows == m_rows && tab == m_tab)
        return;
    if (!m_rows.isEmpty()) {
        // The last index is inclusive: three rows are 0 to 2. An empty list would give 0 to -1,
        // hence the guards here and below.
        beginRemoveRows({}, 0, int(m_rows.size()) - 1);
        m_rows.clear();
        endRemoveRows();
    }
    // Set while the model is empty, so no row is seen with the other set's tab.
    m_tab = tab;
    if (!rows.isEmpty()) {
        beginInsertRows({}, 0, int(rows.size()) - 1);
        m_rows = rows;
        endInsertRows();
    }
}

#include "moc_quran_home_rows.cpp"
