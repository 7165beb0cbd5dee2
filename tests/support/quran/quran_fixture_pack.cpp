/*
 * Builds a small Quran pack as a SQLite file and sets up a content pack service over it.
 * fixtureAyahs() makes the ayahs, with real text for chapters 1 and 112 to 114 and synthetic words
 * for the rest, and gives every word and end marker a page and line. buildQuranFixturePack() runs
 * the schema and then writes all rows in one transaction. InstalledQuranFixture puts such a pack
 * into an asset bundle under its own folder, and ready() runs the service's ensureReady() on it.
 */
#include "quran/quran_fixture_pack.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <stdexcept>
#include <vector>

#include "asset_bundle/asset_bundle.h"
#include "checkout_path.h"
#include "data/services/content_pack_service.h"
#include "quran/quran_fixture_data.h"
#include "sqlite/sqlite_database.h"
#include "task_wait.h"

namespace {

using quran_fixture_data::chapters;

// An ayah on its way into the pack. Once placed, it has one more place than words, and the writing
// loop relies on that for the end marker.
struct FixtureAyah {
    int chapter;
    int ayah;
    QStringList words;
    QString translation;
    // Each word's meaning, or none.
    QStringList meanings;
    // Where each word goes: (page, line), end marker last.
    std::vector<std::pair<int, int>> places;
};

// Three synthetic words, each with one of the open tanween marks.
const QStringList kSyntheticWords = {QStringLiteral(u"كَلِمَة\u065E"), QStringLiteral(u"قَوۡل\u0657"),
                                     QStringLiteral(u"نُور\u0656")};

// Turns the text_qpc_hafs spelling into the text_uthmani one. The order of the first two
// replacements matters: swapped, a U+06E1 would become U+0652 and then U+06DF as well.
QString uthmani(QString word)
{
    word.replace(QChar(0x0652), QChar(0x06DF));
    word.replace(QChar(0x06E1), QChar(0x0652));
    word.replace(QChar(0x0657), QChar(0x08F0));
    word.replace(QChar(0x065E), QChar(0x08F1));
    word.replace(QChar(0x0656), QChar(0x08F2));
    return word;
}

// Maps each decimal digit to U+0660 and up, so 12 becomes U+0661 U+0662. The number must not be
// negative, as a minus sign has no digit value.
QString arabicDigits(int number)
{
    QString digits = QString::number(number);
    for (QChar &digit : digits)
        digit = QChar(0x0660 + digit.digitValue());
    return digits;
}

const quran_fixture_data::AyahText &realRow(int chapter, int ayah)
{
    for (const auto &row : quran_fixture_data::realAyahs()) {
        if (row.chapter == chapter && row.ayah == ayah)
            return row;
    }
    // A missing row is a mistake in the fixture's tables, so it stops the build instead of
    // yielding an empty text.
    throw std::logic_error("no real text for the ayah");
}

QString realText(int chapter, int ayah, bool translation)
{
    const auto &row = realRow(chapter, ayah);
    return QString::fromUtf16(translation ? row.translation : row.text);
}

// Spreads the words (and end markers) of the ayahs over lines first..last of a page.
void spread(std::vector<FixtureAyah> &ayahs, std::size_t from, std::size_t to, int page, int first, int last)
{
    int total = 0;
    for (std::size_t i = from; i < to; ++i)
        total += int(ayahs[i].words.size()) + 1;
    int index = 0;
    for (std::size_t i = from; i < to; ++i) {
        for (int w = 0; w <= ayahs[i].words.size(); ++w, ++index)
            ayahs[i].places.push_back({page, first + index * (last - first + 1) / total});
    }
}

FixtureAyah realAyah(int chapter, int ayah)
{
    const auto &row = realRow(chapter, ayah);
    FixtureAyah made{chapter, ayah, QString::fromUtf16(row.text).split(QLatin1Char(' ')), QString::fromUtf16(row.translation),
                     {}, {}};
    if (row.wordMeanings)
        made.meanings = QString::fromUtf16(row.wordMeanings).split(QLatin1Char('|'));
    // Meanings are later read by word position, so a shorter list would be read past its end.
    if (!made.meanings.isEmpty() && made.meanings.size() != made.words.size())
        throw std::logic_error("an ayah's meanings do not match its words");
    return made;
}

// The starting word shifts with the ayah number, so neighbouring ayahs differ: 2:1 starts with the
// second synthetic word, 2:2 with the third. The places stay empty until the caller fills them.
FixtureAyah syntheticAyah(int chapter, int ayah, int words)
{
    FixtureAyah made{chapter, ayah, {}, QStringLiteral("Translation of %1:%2").arg(chapter).arg(ayah), {}, {}};
    for (int w = 0; w < words; ++w)
        made.words << kSyntheticWords[(ayah + w) % kSyntheticWords.size()];
    return made;
}

std::vector<FixtureAyah> fixtureAyahs()
{
    std::vector<FixtureAyah> ayahs;
    // Page 1: chapter 1 on lines 1..8.
    for (int ayah = 1; ayah <= 7; ++ayah)
        ayahs.push_back(realAyah(1, ayah));
    spread(ayahs, 0, 7, 1, 1, 8);
    // Page 2: 2:1..2:4 on lines 3..14, 2:5 starts on line 15 and ends on page 3.
    std::size_t start = ayahs.size();
    for (int ayah = 1; ayah <= 4; ++ayah)
        ayahs.push_back(syntheticAyah(2, ayah, 6));
    spread(ayahs, start, ayahs.size(), 2, 3, 14);
    FixtureAyah spanning = syntheticAyah(2, 5, 6);
    // Placed by hand because spread() fills a single page: words 1 to 3 stay on page 2, words 4 to
    // 6 and the end marker go to page 3.
    for (int w = 0; w <= spanning.words.size(); ++w)
        spanning.places.push_back(w < 3 ? std::pair{2, 15} : std::pair{3, 1});
    ayahs.push_back(spanning);
    start = ayahs.size();
    ayahs.push_back(syntheticAyah(2, 6, 6));
    ayahs.push_back(syntheticAyah(2, 7, 6));
    spread(ayahs, start, ayahs.size(), 3, 2, 5);
    // Page 106: chapter 5 opening on line 2.
    start = ayahs.size();
    ayahs.push_back(syntheticAyah(5, 1, 8));
    ayahs.push_back(syntheticAyah(5, 2, 8));
    spread(ayahs, start, ayahs.size(), 106, 2, 6);
    // Page 187: 8:75 on lines 1-2, the heading of chapter 9 on line 3.
    start = ayahs.size();
    ayahs.push_back(syntheticAyah(8, 75, 5));
    spread(ayahs, start, ayahs.size(), 187, 1, 2);
    start = ayahs.size();
    ayahs.push_back(syntheticAyah(9, 1, 6));
    ayahs.push_back(syntheticAyah(9, 2, 6));
    spread(ayahs, start, ayahs.size(), 187, 4, 6);
    // Pages 299..301: the middle of chapter 18, each page's ayahs over its 15 lines.
    const std::pair<int, std::pair<int, int>> cavePages[] = {{299, {46, 53}}, {300, {54, 61}}, {301, {62, 74}}};
    for (const auto &[page, range] : cavePages) {
        start = ayahs.size();
        for (int ayah = range.first; ayah <= range.second; ++ayah)
            ayahs.push_back(syntheticAyah(18, ayah, 9));
        spread(ayahs, start, ayahs.size(), page, 1, 15);
    }
    // Page 604: three chapters, each under a two-line heading.
    const std::pair<int, std::pair<int, int>> lastChapters[] = {{112, {3, 4}}, {113, {7, 9}}, {114, {12, 15}}};
    // The ayah count comes from the chapter table, so realAyahs() must hold every ayah of these
    // chapters or realRow() throws.
    for (const auto &[chapter, lines] : lastChapters) {
        start = ayahs.size();
        for (int ayah = 1; ayah <= chapters()[std::size_t(chapter - 1)].ayahs; ++ayah)
            ayahs.push_back(realAyah(chapter, ayah));
        spread(ayahs, start, ayahs.size(), 604, lines.first, lines.second);
    }
    return ayahs;
}

// One pair per chapter is enough because the fixture's ayahs of a chapter all lie in the same juz
// and hizb. Chapters not listed get the last pair, so an ayah added from elsewhere may need a case
// of its own.
std::pair<int, int> juzAndHizb(int chapter)
{
    switch (chapter) {
    case 1:
    case 2: return {1, 1};
    case 5: return {6, 11};
    case 8:
    case 9: return {10, 19};
    case 18: return {15, 30};
    default: return {30, 60};
    }
}

QString schemaText()
{
    QFile file(checkoutPath(MIQVERA_QURAN_SCHEMA));
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("the Quran pack schema cannot be read");
    return QString::fromUtf8(file.readAll());
}

void insertReciters(SqliteDatabase &db)
{
    struct Row {
        qint64 id;
        const char *name;
        const char *folder;
        bool perAyah;
        bool available;
    };
    // The folder is null for some rows and empty for another on purpose: the first is stored as
    // NULL, the second as an empty string. The array's order becomes sort_order.
    const Row rows[] = {
        {7, "Default reciter", nullptr, false, true},
        {9999, "Service reciter", nullptr, false, true},
        {10001, "Imported per ayah", "imported_ayah/", true, true},
        {10002, "Imported per chapter", "imported_chapter/", false, true},
        {10003, "Imported unavailable", "imported_off/", true, false},
        {10004, "Imported without folder", "", true, true},
        {200, "Special reciter", nullptr, true, true},
    };
    int order = 0;
    for (const Row &row : rows) {
        auto insert = db.prepare("INSERT INTO reciters (id, sort_order, name, style, audio_folder, per_ayah_files, "
                                 "available) VALUES (?1, ?2, ?3, 'Murattal', ?4, ?5, ?6)");
        insert.bindInt(1, row.id).bindInt(2, order++).bindText(3, QString::fromUtf8(row.name));
        if (row.folder)
            insert.bindText(4, QString::fromUtf8(row.folder));
        else
            insert.bindNull(4);
        insert.bindInt(5, row.perAyah ? 1 : 0).bindInt(6, row.available ? 1 : 0).run();
    }
    // The special reciter's timings of chapter 1: one segment per word, and a
    // last entry without times.
    for (int ayah = 1; ayah <= 7; ++ayah) {
        // Splits the text as realAyah() does, so segment numbers equal word positions and the
        // extra entry falls on the end marker. An ayah of two words gives
        // [[1,0,500],[2,500,1000],[3]] and a length of 1000.
        const int words = int(realText(1, ayah, false).split(QLatin1Char(' ')).size());
        QStringList segments;
        for (int w = 1; w <= words; ++w)
            segments << QStringLiteral("[%1,%2,%3]").arg(w).arg((w - 1) * 500).arg(w * 500);
        segments << QStringLiteral("[%1]").arg(words + 1);
        db.prepare("INSERT INTO reciter_verse_timings VALUES (200, 1, ?1, 0, ?2, ?3)")
            .bindInt(1, ayah)
            .bindInt(2, words * 500)
            .bindText(3, QLatin1Char('[') + segments.join(QLatin1Char(',')) + QLatin1Char(']'))
            .run();
    }
}

} // namespace

qint64 quranVerseId(int chapter, int ayah)
{
    // Ids count ayahs through the whole Quran from 1: chapter 1 has 7, so 2:1 is 8. Ayahs the
    // fixture leaves out still take up their numbers.
    qint64 id = 0;
    for (int c = 1; c < chapter; ++c)
        id += chapters()[std::size_t(c - 1)].ayahs;
    return id + ayah;
}

void buildQuranFixturePack(const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    // An older pack at this path would make the schema run against tables that already exist.
    QFile::remove(path);
    SqliteDatabase db(path);
    db.exec(schemaText().toUtf8().constData());
    db.exec("BEGIN");
    for (const auto &chapter : chapters()) {
        db.prepare("INSERT INTO chapters VALUES (?1, ?2, ?3, ?4, ?5, ?6)")
            .bindInt(1, chapter.number)
            .bindText(2, QString::fromUtf16(chapter.name))
            .bindText(3, QString::fromUtf16(chapter.arabicName))
            .bindInt(4, chapter.ayahs)
            .bindInt(5, chapter.firstPage)
            .bindInt(6, chapter.lastPage)
            .run();
    }
    for (const auto &row : quran_fixture_data::juzMappings()) {
        // Juz 1 keeps its chapters in the order 2, 1.
        const int ordinal = row.juz == 1 ? 1 - row.ordinal : row.ordinal;
        db.prepare("INSERT INTO juz_verse_mappings VALUES (?1, ?2, ?3, ?4)")
            .bindInt(1, row.juz)
            .bindInt(2, ordinal)
            .bindText(3, QString::fromUtf16(row.chapter))
            .bindText(4, QString::fromUtf16(row.range))
            .run();
    }

    qint64 wordId = 0;
    for (const FixtureAyah &ayah : fixtureAyahs()) {
        const qint64 verseId = quranVerseId(ayah.chapter, ayah.ayah);
        const QString key = QStringLiteral("%1:%2").arg(ayah.chapter).arg(ayah.ayah);
        const auto [juz, hizb] = juzAndHizb(ayah.chapter);
        // The verse's page is that of its first word, so 2:5 is stored under page 2 although it
        // ends on page 3.
        db.prepare("INSERT INTO quran_verses VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)")
            .bindInt(1, verseId)
            .bindInt(2, ayah.chapter)
            .bindInt(3, ayah.ayah)
            .bindText(4, key)
            .bindInt(5, ayah.places.front().first)
            .bindInt(6, juz)
            .bindInt(7, hizb)
            .run();
        db.prepare("INSERT INTO translations VALUES (131, ?1, ?2)").bindInt(1, verseId).bindText(2, ayah.translation).run();
        // Positions start at 1, and the one after the last word is the end marker, which has its
        // own place and word id.
        for (int position = 1; position <= ayah.words.size() + 1; ++position) {
            const bool end = position == ayah.words.size() + 1;
            const QString text = end ? arabicDigits(ayah.ayah) : ayah.words[position - 1];
            const auto [page, line] = ayah.places[std::size_t(position - 1)];
            ++wordId;
            auto insert = db.prepare(
                "INSERT INTO quran_words (id, verse_id, verse_key, verse_number, hizb_number, juz_number, position, "
                "char_type_name, text_uthmani, text_qpc_hafs, code_v2, page_number, line_number, translation) "
                "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14)");
            insert.bindInt(1, wordId).bindInt(2, verseId).bindText(3, key).bindInt(4, ayah.ayah).bindInt(5, hizb);
            insert.bindInt(6, juz).bindInt(7, position).bindText(8, end ? QStringLiteral("end") : QStringLiteral("word"));
            insert.bindText(9, end ? text : uthmani(text)).bindText(10, text);
            // Only pages 1 to 3 get a glyph code, from the private use area: word 1 gets U+E001.
            // Words on later pages get an empty string, not NULL.
            insert.bindText(11, page <= 3 ? QString(QChar(0xE000 + int(wordId % 0x1000))) : QString());
            insert.bindInt(12, page).bindInt(13, line);
            // On page 1 the first three positions carry three shapes of meaning: plain text, an
            // empty JSON object and an object with a text. These branches go by position alone and
            // come before the ayah's own meanings.
            if (page == 1 && position == 1)
                insert.bindText(14, QStringLiteral("meaning %1").arg(ayah.ayah));
            else if (page == 1 && position == 2)
                insert.bindText(14, QStringLiteral("{}"));
            else if (page == 1 && position == 3)
                insert.bindText(14, QStringLiteral("{\"text\": \"object meaning %1\"}").arg(ayah.ayah));
            else if (!end && !ayah.meanings.isEmpty())
                insert.bindText(14, ayah.meanings[position - 1]);
            else
                insert.bindNull(14);
            insert.run();
        }
    }
    insertReciters(db);
    db.exec("COMMIT");
    db.exec("PRAGMA user_version = 1");
    // Comes after COMMIT because SQLite cannot leave WAL mode inside a transaction. In DELETE mode
    // the closed pack is a single file that can be copied by itself.
    db.exec("PRAGMA journal_mode = DELETE");
}

InstalledQuranFixture::InstalledQuranFixture()
{
    assets = std::make_unique<AssetBundle>(dir.filePath(QStringLiteral("assets")));
    // The path below the bundle's root must equal the asset path in the descriptor below. The
    // options take a plain pointer to the bundle, so the fixture has to keep it alive while the
    // service uses it.
    buildQuranFixturePack(assets->root() + QStringLiteral("/assets/content_packs/quran.sqlite"));
    ContentPackOptions options;
    options.documentsFolder = dir.filePath(QStringLiteral("documents"));
    options.assets = assets.get();
    pack = std::make_shared<ContentPackService>(
        ContentPackDescriptor{QStringLiteral("quran"), QStringLiteral("assets/content_packs/quran.sqlite"),
                              QStringLiteral("quran.sqlite")},
        options);
}

InstalledQuranFixture::~InstalledQuranFixture() = default;

QString InstalledQuranFixture::installedPath() const
{
    // Must stay in step with the documents folder and the file name given to the service in the
    // constructor.
    return dir.filePath(QStringLiteral("documents/content_packs/quran.sqlite"));
}

void InstalledQuranFixture::ready()
{
    runTask(pack->ensureReady());
}
