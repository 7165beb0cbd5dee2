/*
 * A list model with one row per verse, giving each card its texts and its active, bookmark and
 * note states. reset() replaces verses and notes together; the setters then change one piece of
 * state and announce only the role it affects. Bookmarks are not stored here but asked through a
 * callback at each read, so bookmarkChanged() has to be called once the answer has changed.
 */
#include "ui/features/free_recitation/view_models/free_recitation_cards.h"

#include <QStringList>
#include <QVariantMap>

int FreeRecitationCards::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_verses.size());
}

QVariant FreeRecitationCards::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= m_verses.size())
        return {};
    const QuranVerse &verse = m_verses.at(index.row());
    switch (role) {
    case VerseKeyRole:
        return verse.verseKey;
    case VerseNumberRole:
        return verse.verseNumber;
    case WordsRole: {
        QVariantList words;
        for (const QuranWord &word : verse.words) {
            // With meanings off the key stays and its text is empty, so the word maps keep one
            // shape.
            const QString meaning = m_showMeanings ? word.translation.value_or(QString()) : QString();
            words.append(QVariantMap{{QStringLiteral("text"), wordText(word)}, {QStringLiteral("meaning"), meaning}});
        }
        return words;
    }
    case TranslationRole:
        return verse.translation.value_or(QString());
    case ActiveRole:
        return !m_active.isEmpty() && verse.verseKey == m_active;
    case BookmarkedRole:
        return m_bookmarked && m_bookmarked(verse.verseKey);
    case HasNoteRole:
        return m_notes.contains(verse.verseKey);
    default:
        return {};
    }
}

QHash<int, QByteArray> FreeRecitationCards::roleNames() const
{
    return {{VerseKeyRole, "verseKey"},   {VerseNumberRole, "verseNumber"}, {WordsRole, "words"},
            {TranslationRole, "translation"}, {ActiveRole, "active"},   {BookmarkedRole, "bookmarked"},
            {HasNoteRole, "hasNote"}};
}

// The active key is left as it is: if the new verses contain it, that card shows active at once.
void FreeRecitationCards::reset(QList<QuranVerse> verses, QMap<QString, QString> notes)
{
    beginResetModel();
    m_verses = std::move(verses);
    m_notes = std::move(notes);
    endResetModel();
}

void FreeRecitationCards::setActiveVerseKey(const QString &verseKey)
{
    if (verseKey == m_active)
        return;
    // The old row is looked up before the key is overwritten, or its card would go on showing as
    // active. Either lookup may give -1, which changedRow() ignores.
    const int before = indexOf(m_active);
    m_active = verseKey;
    changedRow(before, {ActiveRole});
    changedRow(indexOf(m_active), {ActiveRole});
}

void FreeRecitationCards::setShowMeanings(bool shown)
{
    if (shown == m_showMeanings)
        return;
    m_showMeanings = shown;
    // Without verses the last row would be -1, which makes no valid index to announce.
    if (!m_verses.isEmpty())
        emit dataChanged(index(0), index(int(m_verses.size()) - 1), {WordsRole});
}

void FreeRecitationCards::setNote(const QString &verseKey, const std::optional<QString> &text)
{
    // An empty text still counts as a note, since HasNoteRole only asks whether the key is
    // present; only a missing value removes it.
    if (text)
        m_notes.insert(verseKey, *text);
    else
        m_notes.remove(verseKey);
    changedRow(indexOf(verseKey), {HasNoteRole});
}

void FreeRecitationCards::bookmarkChanged(const QString &verseKey) { changedRow(indexOf(verseKey), {BookmarkedRole}); }

int FreeRecitationCards::indexOf(const QString &verseKey) const
{
    if (verseKey.isEmpty())
        return -1;
    for (int row = 0; row < m_verses.size(); ++row)
        if (m_verses.at(row).verseKey == verseKey)
            return row;
    return -1;
}

void FreeRecitationCards::changedRow(int row, const QList<int> &roles)
{
    if (row >= 0 && row < m_verses.size())
        emit dataChanged(index(row), index(row), roles);
}

QString FreeRecitationCards::wordText(const QuranWord &word)
{
    if (word.charTypeName == QLatin1String("end"))
        return QChar(0xFD3F) + word.textUthmani + QChar(0xFD3E);
    return word.textQpcHafs.isEmpty() ? word.textUthmani : word.textQpcHafs;
}

QString FreeRecitationCards::shareText(const QuranVerse &verse, const QString &surahName)
{
    QStringList words;
    for (const QuranWord &word : verse.words)
        if (word.isWord())
            words.append(word.textUthmani);
    // Without a translation the middle part is empty, but the line breaks on both sides of it
    // stay.
    return words.join(QLatin1Char(' ')) + QStringLiteral("\n\n") + verse.translation.value_or(QString()) +
           QStringLiteral("\n\n— ") + surahName + QLatin1Char(' ') + verse.verseKey;
}

#include "moc_free_recitation_cards.cpp"
