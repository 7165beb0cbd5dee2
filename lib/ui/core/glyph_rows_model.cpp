/*
 * Serves a text to QML as one row per character and compares each new text with the old one, so
 * that an equally long text updates only the rows that differ.
 */
#include "ui/core/glyph_rows_model.h"

int GlyphRowsModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(m_text.size()); }

namespace {

// isDigit is true of every Unicode decimal digit, so Arabic-Indic figures are measured as 0 too.
QChar measured(QChar glyph) { return glyph.isDigit() ? QChar(u'0') : glyph; }

} // namespace

QVariant GlyphRowsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_text.size())
        return {};
    const QChar glyph = m_text[index.row()];
    switch (role) {
    case GlyphRole:
        return QString(glyph);
    case MeasuredRole:
        return QString(measured(glyph));
    default:
        return {};
    }
}

QHash<int, QByteArray> GlyphRowsModel::roleNames() const { return {{GlyphRole, "glyph"}, {MeasuredRole, "measured"}}; }

void GlyphRowsModel::setText(const QString &text)
{
    if (text.size() != m_text.size()) {
        beginResetModel();
        m_text = text;
        endResetModel();
        return;
    }
    // From 12:59 to 13:00 only rows 1, 3 and 4 are told, each under glyph alone.
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == m_text[i])
            continue;
        const bool measureMoved = measured(text[i]) != measured(m_text[i]);
        // Stored before the signal, because views read data() again when they hear it.
        m_text[i] = text[i];
        emit dataChanged(index(int(i)), index(int(i)),
                         measureMoved ? QList<int>{GlyphRole, MeasuredRole} : QList<int>{GlyphRole});
    }
}

#include "moc_glyph_rows_model.cpp"
