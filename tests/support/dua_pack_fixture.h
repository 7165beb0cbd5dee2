#pragma once

#include <QString>
#include <QStringList>

#include <memory>

#include "dua_pack_writer.h"

class AssetBundle;
class ContentPackService;

// A small du'a pack made with the shipped pack's schema, holding what the
// library's screens must cope with:
// - du'a categories named as users meet them: "1. Morning" (seven du'a),
//   "2. Evening" (one), "10. Travel", "Ramadan", "Ramadan 2", "7",
//   "Before Sleep", "Morning Adhkar", "Dua for Parents", "12-Evening",
//   "3) Travel", "Top 40 Duas" (digits mid-name), and the empty "Unfinished";
// - feelings "Feeling Sad" (two du'a), "Feeling Urge to Sin" (one) and the
//   empty "Feeling Lonely";
// - du'a with absent and empty fields, multi-line Arabic with blank lines and
//   double spaces, an 80-character first Arabic line, long virtue and
//   explanation texts with bullets, code fences and **bold**, and a
//   translation holding ', %, _ and one holding ", ; and --.
namespace dua_fixture {

inline const QString kSevenCategory = QStringLiteral("1. Morning");
inline const QString kOneCategory = QStringLiteral("2. Evening");
inline const QString kEmptyCategory = QStringLiteral("Unfinished");
inline const QString kEmptyFeeling = QStringLiteral("Feeling Lonely");

// The du'a categories that hold du'a, in pack order.
QStringList duaCategoriesWithDuas();

// Ids of notable du'a.
constexpr qint64 kAbsentFieldsId = 102;     // title, translation and virtue absent
constexpr qint64 kEmptyFieldsId = 103;      // title and translation empty, transliteration given
constexpr qint64 kMultiLineArabicId = 104;  // blank lines and double spaces in the Arabic
constexpr qint64 kLongFirstLineId = 105;    // first Arabic line of 80 characters
constexpr qint64 kLongTextsId = 106;        // virtue and explanation over 220 characters
constexpr qint64 kWildcardsId = 107;        // translation with ', % and _
constexpr qint64 kPunctuationId = 201;      // translation with ", ; and --
constexpr qint64 kFirstSadId = 9001;

// The multi-line Arabic of kMultiLineArabicId and the first line of kLongFirstLineId.
QString multiLineArabic();
QString longFirstArabicLine();

// Writes the pack to the path (replacing any file there).
void build(const QString &path);

} // namespace dua_fixture

// The fixture pack installed through a content-pack service the way start-up
// does it, in a folder of its own; ready() unless told otherwise.
class DuaFixturePack {
public:
    explicit DuaFixturePack(const QString &folder, bool makeReady = true);
    ~DuaFixturePack();

    std::shared_ptr<ContentPackService> service() const { return m_service; }

private:
    std::unique_ptr<AssetBundle> m_assets;
    std::shared_ptr<ContentPackService> m_service;
};
