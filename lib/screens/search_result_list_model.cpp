/*
 * Turns mixed search hits into rows of ready-made card texts. An entry's kind decides which of its
 * three payloads is read, and data() works out each role on demand from that payload, the query
 * and the accent. Entries and query are replaced together by reset(), while setAccent() only
 * refreshes what is drawn in the accent. targetOf() decides both whether a card says it opens and
 * where it leads.
 */
#include "screens/search_result_list_model.h"

#include "ui/features/content/services/hadith_reads.h"

namespace {


// Has no default branch, so a compiler can warn when a new kind is left out; the return after the
// switch covers a value outside the enum.
QString kindName(SearchEntry::Kind kind)
{
    switch (kind) {
    case SearchEntry::Quran:
        return QStringLiteral("quran");
    case SearchEntry::HadithKind:
        return QStringLiteral("hadith");
    case SearchEntry::DuaKind:
        return QStringLiteral("dua");
    }
    return QString();
}

// A hadith numbered 12 in a named collection gives the display name followed by " • #12"; without
// a number only the name is left.
QString hadithSubtitle(const Hadith &hadith)
{
    QString line;
    if (hadith.collection && !hadith.collection->isEmpty())
        line = HadithReads::displayName(*hadith.collection);
    if (hadith.hadithNumber)
        line += QStringLiteral(" • #") + QString::number(*hadith.hadithNumber);
    return line;
}

} // namespace

int SearchResultListModel::rowCount(const QModelIndex &parent) const
{
    // A flat list: rows have no children, so a valid parent must answer 0.
    return parent.isValid() ? 0 : int(m_entries.size());
}

QString SearchResultListModel::quranFooter(const QString &verseKey)
{
    const VerseRef ref = parseVerseKey(verseKey);
    return QStringLiteral("Open Surah %1 · Ayah %2").arg(ref.chapter).arg(ref.ayah);
}

// Shared by OpensRole and the search model's open(), so a card never promises a reader that a tap
// cannot find.
std::optional<ReaderTarget> SearchResultListModel::targetOf(const SearchEntry &entry)
{
    switch (entry.kind) {
    case SearchEntry::Quran:
        return reader_targets::quranAyah(QStringLiteral("Surah %1").arg(parseVerseKey(entry.quran.verseKey).chapter),
                                         entry.quran.verseKey);
    case SearchEntry::HadithKind:
        if (!entry.hadith.collection || entry.hadith.collection->isEmpty())
            return std::nullopt;
        return reader_targets::hadith(*entry.hadith.collection, entry.hadith.id);
    case SearchEntry::DuaKind:
        if (entry.dua.category.isEmpty())
            return std::nullopt;
        return reader_targets::dua(entry.dua.category, entry.dua.id);
    }
    return std::nullopt;
}

QVariant SearchResultListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= m_entries.size())
        return {};
    const SearchEntry &entry = m_entries.at(index.row());
    // Built at read time from the query and accent held now, not stored with the entry. This is
    // why a change of accent has to announce ExcerptRole.
    const auto excerpt = [this](const QString &text) { return excerptHtml(searchExcerpt(text, m_query), m_accent); };
    // Roles outside the enum, such as Qt's display role, match no case and end at the empty value
    // below.
    switch (Roles(role)) {
    case KindRole:
        return kindName(entry.kind);
    case BadgeRole:
        return entry.kind == SearchEntry::Quran        ? QStringLiteral("Quran")
               : entry.kind == SearchEntry::HadithKind ? QStringLiteral("Hadith")
                                                       : QStringLiteral("Dua");
    case ChipRole:
        // The three kinds fill the chip from different fields; a missing grade or id gives an
        // empty text, not an invalid value.
        if (entry.kind == SearchEntry::Quran)
            return entry.quran.verseKey;
        if (entry.kind == SearchEntry::HadithKind)
            return entry.hadith.status.value_or(QString());
        return entry.dua.id ? QStringLiteral("#") + QString::number(*entry.dua.id) : QString();
    case ChipColorRole:
        if (entry.kind == SearchEntry::HadithKind)
            return hadithStatusColor(entry.hadith.status.value_or(QString()));
        return QColor();
    case ArabicRole:
        return entry.kind == SearchEntry::Quran ? entry.quran.text : QString();
    case SubtitleRole:
        if (entry.kind == SearchEntry::HadithKind)
            return hadithSubtitle(entry.hadith);
        return entry.kind == SearchEntry::DuaKind ? entry.dua.category : QString();
    case ExcerptRole:
        if (entry.kind == SearchEntry::Quran)
            return entry.quran.translations.isEmpty() ? QString() : excerpt(entry.quran.translations.first());
        if (entry.kind == SearchEntry::HadithKind)
            return entry.hadith.englishText ? excerpt(*entry.hadith.englishText) : QString();
        // The translation is preferred and an empty one counts as missing; the transliteration is
        // the fallback.
        if (entry.dua.translation && !entry.dua.translation->isEmpty())
            return excerpt(*entry.dua.translation);
        if (entry.dua.transliteration && !entry.dua.transliteration->isEmpty())
            return excerpt(*entry.dua.transliteration);
        return QString();
    case ItalicRole:
        // Must use the same test as the fallback in ExcerptRole, or a translation would be set in
        // italics. It is also true when both texts are missing, where the excerpt is empty.
        return entry.kind == SearchEntry::DuaKind && !(entry.dua.translation && !entry.dua.translation->isEmpty());
    case FooterRole:
        return entry.kind == SearchEntry::Quran ? quranFooter(entry.quran.verseKey) : QString();
    case OpensRole:
        return targetOf(entry).has_value();
    }
    return {};
}

QHash<int, QByteArray> SearchResultListModel::roleNames() const
{
    // Delegates bind to these names, so a role added to the enum needs its entry here to be
    // reachable from QML.
    return {{KindRole, "kind"},         {BadgeRole, "badge"},       {ChipRole, "chip"},
            {ChipColorRole, "chipColor"}, {ArabicRole, "arabic"},   {SubtitleRole, "subtitle"},
            {ExcerptRole, "excerpt"},   {ItalicRole, "italic"},     {FooterRole, "footer"},
            {OpensRole, "opens"}};
}

void SearchResultListModel::reset(QList<SearchEntry> entries, QString query)
{
    // Both members change inside one reset, so a view never reads new entries with the old query's
    // highlighting.
    beginResetModel();
    m_entries = std::move(entries);
    m_query = std::move(query);
    endResetModel();
}

void SearchResultListModel::setAccent(const QColor &accent)
{
    // An invalid colour is ignored and the last good accent stays.
    if (accent == m_accent || !accent.isValid())
        return;
    m_accent = accent;
    // An empty list has no last row: the range would end at row -1. The chip colour is not
    // announced, as it never depends on the accent held here.
    if (!m_entries.isEmpty())
        emit dataChanged(index(0), index(int(m_entries.size()) - 1), {ExcerptRole});
}

#include "moc_search_result_list_model.cpp"
