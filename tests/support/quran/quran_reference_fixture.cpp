/*
 * Builds a temporary asset folder holding a topics database, a tajweed rules file and short
 * recordings, and makes reference services that read from it. The constructor writes a full
 * default set, so a test can start a service at once or first replace or remove single assets.
 * Each service gets a new asset bundle over the same folder, while the support folder is shared,
 * so files a service leaves there are still present for the next one. The bundles belong to the
 * fixture, which therefore has to outlive its services.
 */
#include "quran/quran_reference_fixture.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>
#include <stdexcept>

#include "asset_bundle/asset_bundle.h"
#include "checkout_path.h"
#include "data/services/quran/reference/quran_bundled_assets.h"
#include "data/services/quran/reference/quran_reference_service.h"
#include "quran/quran_fixture_pack.h"
#include "sqlite/sqlite_database.h"

namespace {

// Keeps the order and any repeats of the keys, since both end up in the database as positions.
QList<qint64> verseIds(std::initializer_list<std::pair<int, int>> keys)
{
    QList<qint64> ids;
    for (const auto &[chapter, ayah] : keys)
        ids << quranVerseId(chapter, ayah);
    return ids;
}

QuranTopic fixtureTopic(qint64 id, const char *name, std::optional<qint64> parent, QList<qint64> verses)
{
    return QuranTopic{id, QString::fromUtf8(name), parent, std::move(verses)};
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // A short write throws as well, so a test stops during setup and does not run on half a file.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        throw std::runtime_error(("cannot write " + path).toStdString());
}

} // namespace

QuranReferenceAssets::QuranReferenceAssets()
{
    writeRules(rulesJson(fixtureRules()));
    writeTopics(fixtureTopics());
    // These names must match the audioAsset values in fixtureRules(); a rule added there needs its
    // recording added here.
    for (const char *name : {"ghunna.wav", "madd.wav", "qalqalah.wav"})
        writeFile(assetFile(QuranBundledAssets::tajweedAudio(QString::fromLatin1(name))), tone(300));
}

// Defined here because the header only forward-declares AssetBundle, and destroying the owned
// bundles needs the complete type. The bundles go before the temporary folder, as members are
// destroyed in reverse order.
QuranReferenceAssets::~QuranReferenceAssets() = default;

// Repeats are deliberate data: 1:5 stands twice in topic 1 and again in its grandchild 4, and 2:3
// is in topics 1, 2 and 5. The topics without ayahs differ too: 7 is a child, 8 has children with
// ayahs, and 15 has neither parent nor children.
QList<QuranTopic> QuranReferenceAssets::fixtureTopics()
{
    return {
        fixtureTopic(1, "Prayer", std::nullopt, verseIds({{1, 5}, {2, 3}, {1, 5}})),
        fixtureTopic(2, "Times of prayer", 1, verseIds({{2, 3}, {2, 4}})),
        fixtureTopic(3, "Prostration", 1, verseIds({{2, 5}})),
        fixtureTopic(4, "Humility in prayer", 3, verseIds({{2, 6}, {1, 5}})),
        fixtureTopic(5, "Charity", std::nullopt, verseIds({{2, 3}})),
        fixtureTopic(6, "Zakat", 5, verseIds({{2, 4}})),
        fixtureTopic(7, "Giving in secret", 5, {}),
        fixtureTopic(8, "Belief", std::nullopt, {}),
        fixtureTopic(9, "Oneness of Allah", 8, verseIds({{112, 1}, {112, 2}, {112, 3}, {112, 4}})),
        fixtureTopic(10, "Seeking refuge", 8, verseIds({{113, 1}, {114, 1}})),
        fixtureTopic(11, "Guidance", 99, verseIds({{1, 6}, {1, 7}, {2, 2}})),
        fixtureTopic(12, "Mercy", 12, verseIds({{1, 3}})),
        fixtureTopic(13, "Patience", 14, verseIds({{2, 7}})),
        fixtureTopic(14, "Gratitude", 13, verseIds({{5, 1}})),
        fixtureTopic(15, "Forgiveness", std::nullopt, {}),
    };
}

QList<TajweedRule> QuranReferenceAssets::fixtureRules()
{
    return {
        TajweedRule{QStringLiteral("ghunna"), QStringLiteral("Ghunna"), QStringLiteral("Nasal sound"),
                    QStringLiteral("A noon or meem with shaddah is held with a nasal sound for two counts."),
                    QStringLiteral("إِنَّ ٱلْإِنسَٰنَ لَفِى خُسْرٍ"), QStringLiteral("Al-Asr 103:2"),
                    QStringLiteral("ghunna.wav")},
        TajweedRule{QStringLiteral("madd"), QStringLiteral("Madd"), QStringLiteral("Lengthening"),
                    QStringLiteral("A vowel letter after its matching vowel is stretched beyond its usual length."),
                    QStringLiteral("مَٰلِكِ يَوْمِ ٱلدِّينِ"), QStringLiteral("Al-Fatihah 1:4"),
                    QStringLiteral("madd.wav")},
        TajweedRule{QStringLiteral("qalqalah"), QStringLiteral("Qalqalah"), QStringLiteral("Echo"),
                    QStringLiteral("The letters of qutb jad bounce with a slight echo when they carry a sukoon."),
                    QStringLiteral("قُلْ هُوَ ٱللَّهُ أَحَدٌ"), QStringLiteral("Al-Ikhlas 112:1"),
                    QStringLiteral("qalqalah.wav")},
    };
}

// The array keeps the order of the list, and an empty list gives an empty "rules" array.
QByteArray QuranReferenceAssets::rulesJson(const QList<TajweedRule> &rules)
{
    QJsonArray array;
    for (const TajweedRule &rule : rules)
        array.append(QJsonObject{{QStringLiteral("id"), rule.id},
                                 {QStringLiteral("name"), rule.name},
                                 {QStringLiteral("subtitle"), rule.subtitle},
                                 {QStringLiteral("description"), rule.description},
                                 {QStringLiteral("exampleAyah"), rule.exampleAyah},
                                 {QStringLiteral("exampleReference"), rule.exampleReference},
                                 {QStringLiteral("audioAsset"), rule.audioAsset}});
    return QJsonDocument(QJsonObject{{QStringLiteral("rules"), array}}).toJson();
}

void QuranReferenceAssets::writeTopicsDatabase(const QString &path, const QList<QuranTopic> &topics)
{
    // Opened before the old database is removed, so a missing schema throws and leaves the
    // existing file as it was.
    QFile schema(checkoutPath(MIQVERA_QURAN_TOPICS_SCHEMA));
    if (!schema.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read the topics schema");
    QDir().mkpath(QFileInfo(path).absolutePath());
    // The schema has to run on an empty database, so an earlier file at this path is replaced as a
    // whole.
    QFile::remove(path);
    SqliteDatabase db(path);
    db.exec(schema.readAll().constData());
    db.exec("BEGIN");
    for (const QuranTopic &topic : topics) {
        // The parent id is written as given, without a check that such a topic exists. That lets
        // the fixture store parent 99 and the loops.
        auto row = db.prepare("INSERT INTO topics (id, name, parent_id) VALUES (?1, ?2, ?3)");
        row.bindInt(1, topic.id).bindText(2, topic.name);
        if (topic.parentId)
            row.bindInt(3, *topic.parentId);
        else
            row.bindNull(3);
        row.run();
        for (qsizetype i = 0; i < topic.verseIds.size(); ++i)
            db.prepare("INSERT INTO topic_verses (topic_id, position, verse_id) VALUES (?1, ?2, ?3)")
                .bindInt(1, topic.id)
                .bindInt(2, i + 1)
                .bindInt(3, topic.verseIds[i])
                .run();
    }
    db.exec("COMMIT");
    // Shipped as the application ships its databases: one file, no journal beside it.
    db.exec("PRAGMA journal_mode = DELETE");
}

QByteArray QuranReferenceAssets::tone(int milliseconds)
{
    constexpr int kRate = 8000;
    // 300 ms gives 2400 samples, hence 4800 data bytes and a 4844-byte file. The product is an int
    // and would overflow above 268435 ms.
    const int samples = kRate * milliseconds / 1000;
    QByteArray wav;
    QDataStream out(&wav, QIODevice::WriteOnly);
    // WAV numbers are little-endian, while QDataStream writes big-endian by default.
    out.setByteOrder(QDataStream::LittleEndian);
    // Raw writing matters: streaming a C string with << would put a length in front of the four
    // letters.
    const auto tag = [&out](const char *four) { out.writeRawData(four, 4); };
    tag("RIFF");
    // The RIFF size leaves out its own first 8 bytes, so it is 36 header bytes plus the data: 4836
    // for 300 ms.
    out << quint32(36 + samples * 2);
    tag("WAVE");
    tag("fmt ");
    // In order: chunk length, PCM format, one channel, sample rate, bytes per second, bytes per
    // sample frame and bits per sample. The rate is doubled because a sample takes two bytes.
    out << quint32(16) << quint16(1) << quint16(1) << quint32(kRate) << quint32(kRate * 2) << quint16(2) << quint16(16);
    tag("data");
    out << quint32(samples * 2);
    // A 440 Hz sine with a peak of 6000, well inside the 16-bit range; it starts at 0, and the
    // next sample is 2032.
    for (int i = 0; i < samples; ++i)
        out << qint16(std::lround(6000 * std::sin(2 * M_PI * 440 * i / kRate)));
    return wav;
}

QString QuranReferenceAssets::assetFile(const QString &assetPath) const
{
    return m_dir.filePath(QStringLiteral("assets/") + assetPath);
}

// Only names the path; the fixture does not create this folder.
QString QuranReferenceAssets::supportFolder() const { return m_dir.filePath(QStringLiteral("support")); }

QString QuranReferenceAssets::copiesFolder() const { return supportFolder() + QStringLiteral("/quran_reference"); }

void QuranReferenceAssets::writeTopics(const QList<QuranTopic> &topics)
{
    writeTopicsDatabase(assetFile(QuranBundledAssets::topicsDatabase()), topics);
}

// The bytes are not checked, so a test can store malformed JSON too. White space after a JSON
// document does not change what a parser reads.
void QuranReferenceAssets::writeRules(const QByteArray &json)
{
    // Padded with white space beyond what an asset bundle keeps in memory,
    // so that a service reads a rewritten file afresh.
    writeFile(assetFile(QuranBundledAssets::tajweedRules()), json + QByteArray(AssetBundle::kMaxCachedBytes, ' '));
}

// A file that is already missing is ignored. Copies in the support folder stay.
void QuranReferenceAssets::removeAsset(const QString &assetPath) { QFile::remove(assetFile(assetPath)); }

QuranReferenceService::Options QuranReferenceAssets::serviceOptions()
{
    // The options carry a bare pointer, so each bundle is kept until the fixture ends. Holding
    // them through unique_ptr keeps earlier pointers valid when the vector grows.
    m_bundles.push_back(std::make_unique<AssetBundle>(m_dir.filePath(QStringLiteral("assets"))));
    return QuranReferenceService::Options{m_bundles.back().get(), supportFolder()};
}

std::shared_ptr<QuranReferenceService> QuranReferenceAssets::service()
{
    return std::make_shared<QuranReferenceService>(serviceOptions());
}
