#include "ui/core/glyph_rows_model.h"

int GlyphRowsModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(m_text.size()); }

QVariant GlyphRowsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_text.size() || role != GlyphRole)
        return {};
    return QString(m_text[index.row()]);
}

QHash<int, QByteArray> GlyphRowsModel::roleNames() const { return {{GlyphRole, "glyph"}}; }

void GlyphRowsModel::setText(const QString &text)
{
    if (text.size() != m_text.size()) {
        beginResetModel();
        m_text = text;
        endResetModel();
        return;
    }
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == m_text[i])
            continue;
        m_text[i] = text[i];
        emit dataChanged(index(int(i)), index(int(i)), {GlyphRole});
    }
}

#include "moc_glyph_rows_model.cpp"
