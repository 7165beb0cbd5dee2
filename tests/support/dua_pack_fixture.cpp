/*
 * Writes a small du'a pack from fixed tables and installs it through a content-pack service.
 * build() walks the category list, derives each id from the category's place and the du'a's index,
 * and lets giveParticularContent() overwrite fields for chosen ids before the row is written.
 * DuaFixturePack puts that pack under its folder's assets first and only then makes the service
 * that reads it. The id constants in the header therefore hold only while the category order and
 * counts stay as they are.
 */
#include "dua_pack_fixture.h"

#include "asset_bundle/asset_bundle.h"
#include "checkout_path.h"
#include "data/repositories/dua_repository.h"
#include "data/services/content_pack_service.h"
#include "task_wait.h"

namespace dua_fixture {

namespace {

const QString kLongVirtue = QStringLiteral(
    "Whoever says it in the morning is protected until the evening.\n"
    "- It is among the **most beloved** words to Allah.\n"
    "- It is light on the tongue and heavy on the scale.\n"
    "* It was taught to a companion who asked for a short remembrance.\n"
    "Read it with presence of heart, not as a habit alone.");

const QString kLongExplanation = QStringLiteral(
    "Recite it **three times** after the dawn prayer.\n"
    "```\n"
    "1x after Fajr\n"
    "3x before sleep\n"
    "```\n"
    "- Scholars mention that its reward is multiplied in Ramadan.\n"
    "- Keep the meaning in mind while reciting, and teach it to the family.");

// Builds a plain row whose title, translation and reference carry the id, so that each can be told
// apart. Virtue, explanation and the hadith's Arabic are left unset.
DuaPackRow row(qint64 id, const QString &category, int position)
{
    DuaPackRow r;
    r.id = id;
    r.category = category;
    r.position = position;
    r.title = QStringLiteral("Dua %1").arg(id);
    r.arabic = QStringLiteral("اللَّهُمَّ اغْفِرْ لِي");
    r.transliteration = QStringLiteral("allahumma-ghfir li");
    r.translation = QStringLiteral("O Allah, forgive me (%1)").arg(id);
    r.reference = QStringLiteral("Sahih Muslim %1").arg(id);
    return r;
}

struct Category {
    QString name;
    int duaCount;
};

// Du'a categories in pack order with how many du'a each holds.
const QList<Category> &duaCategories()
{
    // The order gives the ids: the first entry holds 101 to 107 and the second 201. An entry put
    // in front of them would move the particular content to other du'a.
    static const QList<Category> categories = {
        {kSevenCategory, 7},        {kOneCategory, 1},          {QStringLiteral("10. Travel"), 2},
        {QStringLiteral("Ramadan"), 1}, {QStringLiteral("Ramadan 2"), 1}, {QStringLiteral("7"), 1},
        {QStringLiteral("Before Sleep"), 1}, {QStringLiteral("Morning Adhkar"), 1},
        {QStringLiteral("Dua for Parents"), 1}, {QStringLiteral("12-Evening"), 1},
        {QStringLiteral("3) Travel"), 1}, {QStringLiteral("Top 40 Duas"), 1}, {kEmptyCategory, 0},
    };
    return categories;
}

} // namespace

QStringList duaCategoriesWithDuas()
{
    QStringList names;
    for (const Category &category : duaCategories()) {
        if (category.duaCount > 0)
            names << category.name;
    }
    return names;
}

QString multiLineArabic()
{
    return QStringLiteral("بِسْمِ اللَّهِ  الرَّحْمَنِ الرَّحِيمِ\n\nالْحَمْدُ لِلَّهِ رَبِّ الْعَالَمِينَ\n\n\nآمِين");
}

QString longFirstArabicLine()
{
    // 80 characters, diacritics included.
    QString line = QStringLiteral("سُبْحَانَ اللَّهِ وَبِحَمْدِهِ سُبْحَانَ اللَّهِ الْعَظِيمِ ");
    // size() counts UTF-16 units, so each diacritic counts as one. A shorter phrase is padded with
    // alef, a longer one is cut below.
    while (line.size() < 80)
        line += QChar(0x0627);
    return line.left(80);
}

// The particular content of the notable du'a.
void giveParticularContent(DuaPackRow &r)
{
    switch (r.id) {
    case kAbsentFieldsId:
        // reset() leaves the field with no value at all, unlike the empty texts of the next case.
        r.title.reset();
        r.translation.reset();
        r.virtue.reset();
        r.reference.reset();
        break;
    case kEmptyFieldsId:
        // Here the field does hold a value, a text without characters.
        r.title = QString();
        r.translation = QString();
        r.transliteration = QStringLiteral("rabbi zidni 'ilma");
        break;
    case kMultiLineArabicId:
        r.arabic = multiLineArabic();
        break;
    case kLongFirstLineId:
        // The line break follows the 80 characters, so the first line has exactly that length and
        // a second line exists.
        r.arabic = longFirstArabicLine() + QStringLiteral("\nوَأَتُوبُ إِلَيْهِ");
        break;
    case kLongTextsId:
        r.virtue = kLongVirtue;
        r.explanation = kLongExplanation;
        r.hadithArabic = QStringLiteral("قَالَ رَسُولُ اللَّهِ ﷺ");
        break;
    case kWildcardsId:
        // In SQL the apostrophe ends a string, and % and _ are LIKE wildcards, so a search must
        // escape them to match them literally.
        r.translation = QStringLiteral("Give 100% of what's due_to others, and Allah's mercy follows");
        break;
    case kPunctuationId:
        r.translation = QStringLiteral("He said \"Ameen\"; then -- in silence -- he left");
        break;
    default:
        break;
    }
}

void build(const QString &path)
{
    DuaPackWriter writer(path, checkoutPath(MIQVERA_DUA_PACK_SCHEMA));
    writer.setMeta(QStringLiteral("name"), QStringLiteral("duas"));

    // Category n (from 1) numbers its du'a 100 × n + position.
    int position = 0;
    for (const Category &category : duaCategories()) {
        writer.addCategory(category.name, QStringLiteral("dua"), ++position);
        for (int i = 1; i <= category.duaCount; ++i) {
            // The fourth du'a of the first category gets 100 × 1 + 4 = 104, which is
            // kMultiLineArabicId. More than 99 du'a in one category would run into the next one's
            // ids.
            DuaPackRow r = row(100LL * position + i, category.name, i);
            giveParticularContent(r);
            writer.addDua(r);
        }
    }

    const QString sad = QStringLiteral("Feeling Sad");
    const QString urge = QStringLiteral("Feeling Urge to Sin");
    // The position runs on from the thirteen du'a categories, so the feelings take 14, 15 and 16.
    writer.addCategory(sad, QStringLiteral("feeling"), ++position);
    writer.addCategory(urge, QStringLiteral("feeling"), ++position);
    writer.addCategory(kEmptyFeeling, QStringLiteral("feeling"), ++position);
    // Feelings' du'a have ids set by hand, far above the highest derived one, 1201.
    DuaPackRow firstSad = row(kFirstSadId, sad, 1);
    firstSad.title = QString();
    firstSad.transliteration.reset();
    writer.addDua(firstSad);
    writer.addDua(row(kFirstSadId + 1, sad, 2));
    writer.addDua(row(9101, urge, 1));
    writer.finish(1);
}

} // namespace dua_fixture

DuaFixturePack::DuaFixturePack(const QString &folder, bool makeReady)
    : m_assets(std::make_unique<AssetBundle>(folder + QStringLiteral("/assets")))
{
    const ContentPackDescriptor descriptor{QStringLiteral("duas"), QStringLiteral("assets/content_packs/duas.sqlite"),
                                           QStringLiteral("duas.sqlite")};
    dua_fixture::build(m_assets->root() + QLatin1Char('/') + descriptor.assetPath);
    ContentPackOptions options;
    options.documentsFolder = folder + QStringLiteral("/documents");
    // The service gets a bare pointer to the bundle owned here, so keep this object alive while
    // the service is in use.
    options.assets = m_assets.get();
    options.verify = &DuaRepository::checkPack;
    m_service = std::make_shared<ContentPackService>(descriptor, options);
    // Without makeReady the pack is written but not installed, and the caller runs ensureReady()
    // itself.
    if (makeReady)
        runTask(m_service->ensureReady());
}

// Defined here because the header only forward-declares AssetBundle, and unique_ptr needs the full
// type to delete it.
DuaFixturePack::~DuaFixturePack() = default;
