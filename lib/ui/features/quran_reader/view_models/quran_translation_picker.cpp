/*
 * Keeps the whole offer in m_all and the rows on show in m_rows, which refilter() rebuilds
 * whenever the offer or the search changes. Changing the translation in use leaves the rows alone
 * and refreshes just their current mark. The changed() signal serves the QML properties, while the
 * model signals serve the list view.
 */
#include "ui/features/quran_reader/view_models/quran_translation_picker.h"

QuranTranslationPicker::QuranTranslationPicker(QObject *parent) : QAbstractListModel(parent) {}

QString QuranTranslationPicker::badge(const QString &language) { return language.left(3).toUpper(); }

void QuranTranslationPicker::setTranslations(const QVariantList &translations)
{
    m_all = translations;
    refilter();
}

void QuranTranslationPicker::setCurrentId(int id)
{
    if (id == m_currentId)
        return;
    m_currentId = id;
    // The old and the new current row both change, so the whole range is announced. With no rows
    // there is no valid index to send.
    if (!m_rows.isEmpty())
        emit dataChanged(index(0), index(int(m_rows.size()) - 1), {CurrentRole});
    emit changed();
}

void QuranTranslationPicker::setSearch(const QString &text)
{
    // Stops a repeated text from resetting the model, which would make the view rebuild its rows.
    if (text == m_search)
        return;
    m_search = text;
    refilter();
}

void QuranTranslationPicker::refilter()
{
    const QString wanted = m_search.toLower();
    // The reset must enclose the change to m_rows, so that views drop their old indexes before the
    // rows go.
    beginResetModel();
    m_rows.clear();
    for (const QVariant &entry : m_all) {
        const QVariantMap descriptor = entry.toMap();
        const auto has = [&](const char *key) {
            return descriptor.value(QString::fromLatin1(key)).toString().toLower().contains(wanted);
        };
        // One matching field is enough: "eng" keeps a row whose language is "English" whatever its
        // name. An entry lacking a field reads as empty text there.
        if (wanted.isEmpty() || has("name") || has("language") || has("author"))
            m_rows.append(descriptor);
    }
    endResetModel();
    emit changed();
}

QString QuranTranslationPicker::countLabel() const
{
    // Counts m_all, not m_rows, so typing a search does not alter it.
    return QString::number(m_all.size()) + QStringLiteral(" available");
}

QVariantMap QuranTranslationPicker::descriptorAt(int row) const
{
    // A row outside the list gives an empty map, so a stale row number from QML does no harm.
    return row >= 0 && row < m_rows.size() ? m_rows.at(row) : QVariantMap();
}

int QuranTranslationPicker::rowCount(const QModelIndex &parent) const
{
    // The list is flat: a valid parent is a row, and rows have no children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant QuranTranslationPicker::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const QVariantMap &row = m_rows.at(index.row());
    const QString language = row.value(QStringLiteral("language")).toString();
    switch (role) {
    case IdRole:
        return row.value(QStringLiteral("id"));
    case NameRole:
        return row.value(QStringLiteral("name"));
    case SubtitleRole:
        return language + QStringLiteral(" • ") + row.value(QStringLiteral("author")).toString();
    case BadgeRole:
        return badge(language);
    case CurrentRole:
        // Worked out at each read rather than stored in the row, which is why setCurrentId() needs
        // no refilter.
        return row.value(QStringLiteral("id")).toInt() == m_currentId;
    case DescriptorRole:
        return row;
    default:
        return {};
    }
}

QHash<int, QByteArray> QuranTranslationPicker::roleNames() const
{
    // QML delegates use these names, so renaming one means changing the delegates as well.
    return {{IdRole, "translationId"},  {NameRole, "name"},       {SubtitleRole, "subtitle"},
            {BadgeRole, "badge"},       {CurrentRole, "current"}, {DescriptorRole, "descriptor"}};
}

#include "moc_quran_translation_picker.cpp"
