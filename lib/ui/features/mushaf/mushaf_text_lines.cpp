/*
 * Holds one page's lines as nested list models: an outer model of lines, whose rows each carry an
 * inner model of that line's words. New content enters through setLines, which compares it with
 * what is held. When slots, kinds and surahs match, the changes are passed down to the inner
 * models and surface as dataChanged for the rows that differ. Otherwise the outer model is reset
 * and its inner models are made afresh. Words and lines are compared by value, so handing over
 * identical content emits nothing.
 */
#include "ui/features/mushaf/mushaf_text_lines.h"

using namespace mushaf_text_layout;

namespace {

// The switch has no default: the empty kind leaves it and takes the final return, as would a value
// outside the enum.
QString kindName(SlotKind kind)
{
    switch (kind) {
    case SlotKind::words: return QStringLiteral("words");
    case SlotKind::banner: return QStringLiteral("banner");
    case SlotKind::basmala: return QStringLiteral("basmala");
    case SlotKind::empty: break;
    }
    return QStringLiteral("empty");
}

} // namespace

MushafLineWords::MushafLineWords(QList<MushafWordCell> words, QObject *parent)
    : QAbstractListModel(parent), m_words(std::move(words))
{
}

int MushafLineWords::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(m_words.size()); }

QVariant MushafLineWords::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const MushafWordCell &word = m_words.at(index.row());
    switch (role) {
    case WordTextRole: return word.text;
    case WordFamilyRole: return word.family;
    case WordColorRole: return word.color;
    case VerseKeyRole: return word.verseKey;
    default: return {};
    }
}

QHash<int, QByteArray> MushafLineWords::roleNames() const
{
    return {
        {WordTextRole, "wordText"},
        {WordFamilyRole, "wordFamily"},
        {WordColorRole, "wordColor"},
        {VerseKeyRole, "verseKey"},
    };
}

void MushafLineWords::setWords(const QList<MushafWordCell> &words)
{
    // Another word count resets this line's model alone. With equal counts the rows are compared
    // one by one: if the third of eight words turns gold, row 2 is the one row announced.
    if (words.size() != m_words.size()) {
        beginResetModel();
        m_words = words;
        endResetModel();
        return;
    }
    for (int row = 0; row < words.size(); ++row) {
        if (words[row] == m_words[row])
            continue;
        m_words[row] = words[row];
        // No roles are named, which tells a view that every role of the row may have changed.
        emit dataChanged(index(row), index(row));
    }
}

MushafTextLines::MushafTextLines(QObject *parent) : QAbstractListModel(parent) {}

int MushafTextLines::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(m_rows.size()); }

QVariant MushafTextLines::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Row &row = m_rows.at(index.row());
    switch (role) {
    case SlotIndexRole: return row.line.slotIndex;
    case KindRole: return kindName(row.line.kind);
    case SurahRole: return row.line.surah;
    case SurahNameRole: return row.line.surahName;
    // The view gets a pointer to the row's own model, not a copy, so later word changes reach it
    // through that model's signals.
    case WordsRole: return QVariant::fromValue<QObject *>(row.words);
    case JoinedTextRole: return row.line.joinedText;
    default: return {};
    }
}

QHash<int, QByteArray> MushafTextLines::roleNames() const
{
    return {
        {SlotIndexRole, "slotIndex"}, {KindRole, "kind"},   {SurahRole, "surah"},
        {SurahNameRole, "surahName"}, {WordsRole, "words"}, {JoinedTextRole, "joinedText"},
    };
}

// Words, surah names and joined text are left out, since those can be updated in place. Slots 0,
// 1, 2 against 0, 1, 3 differ in shape although both have three rows. Two empty lists match, so
// clearing an empty model does not reset it.
bool MushafTextLines::sameShape(const QList<MushafLine> &lines) const
{
    if (lines.size() != m_rows.size())
        return false;
    for (int row = 0; row < lines.size(); ++row) {
        const MushafLine &held = m_rows[row].line;
        if (lines[row].slotIndex != held.slotIndex || lines[row].kind != held.kind || lines[row].surah != held.surah)
            return false;
    }
    return true;
}

void MushafTextLines::setLines(const QList<MushafLine> &lines)
{
    if (sameShape(lines)) {
        for (int row = 0; row < lines.size(); ++row) {
            Row &held = m_rows[row];
            // The inner model announces its own changes. The pointer stays the same, so WordsRole
            // is never in the changed list below.
            held.words->setWords(lines[row].words);
            held.line.words = lines[row].words;
            QList<int> changed;
            if (held.line.surahName != lines[row].surahName) {
                held.line.surahName = lines[row].surahName;
                changed.append(SurahNameRole);
            }
            if (held.line.joinedText != lines[row].joinedText) {
                held.line.joinedText = lines[row].joinedText;
                changed.append(JoinedTextRole);
            }
            if (!changed.isEmpty())
                emit dataChanged(index(row), index(row), changed);
        }
        return;
    }
    beginResetModel();
    // This must come before the clear, which drops the pointers.
    for (const Row &row : std::as_const(m_rows))
        row.words->deleteLater();
    m_rows.clear();
    // Each new inner model has this model as parent, so any still held at the end are deleted with
    // it.
    for (const MushafLine &line : lines)
        m_rows.append(Row{line, new MushafLineWords(line.words, this)});
    endResetModel();
}
