#include "data/services/geo/place_name_normalization.h"

#include <QHash>

#include <algorithm>
#include <array>

QString normalizedPlaceName(const QString &text)
{
    static const QHash<QChar, QChar> folds = [] {
        QHash<QChar, QChar> map;
        const std::pair<const char16_t *, char16_t> groups[] = {
            {u"àáâãäåā", u'a'}, {u"çćč", u'c'}, {u"èéêëē", u'e'}, {u"ìíîïīıİ", u'i'}, {u"ñń", u'n'},
            {u"òóôõöøō", u'o'}, {u"šş", u's'},  {u"ùúûüū", u'u'}, {u"ýÿ", u'y'},    {u"ž", u'z'},
            {u"ğ", u'g'},
        };
        for (const auto &[letters, plain] : groups) {
            for (const char16_t *c = letters; *c; ++c)
                map.insert(QChar(*c), QChar(plain));
        }
        return map;
    }();
    QString result;
    result.reserve(text.size());
    for (QChar c : text.toLower()) {
        c = folds.value(c, c);
        if ((c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('0') && c <= QLatin1Char('9')))
            result += c;
    }
    return result;
}

namespace {

// What each code point below U+0180 normalises to (ASCII, Latin-1 and Latin
// Extended-A, which hold nearly every listed name), taken from
// normalizedPlaceName so that the two always agree. Those letters lower-case
// one by one, so a name folds letter by letter.
using Fold = std::array<char, 3>; // at most two letters, then NUL
constexpr char32_t kFoldedBelow = 0x180;

const std::array<Fold, kFoldedBelow> &latinFolds()
{
    static const std::array<Fold, kFoldedBelow> folds = [] {
        std::array<Fold, kFoldedBelow> table{};
        for (char32_t letter = 1; letter < kFoldedBelow; ++letter) {
            const QByteArray folded = normalizedPlaceName(QString(QChar(char16_t(letter)))).toLatin1().left(2);
            std::copy(folded.begin(), folded.end(), table[letter].begin());
        }
        return table;
    }();
    return folds;
}

} // namespace

void appendNormalizedName(std::string &out, std::string_view name)
{
    const std::array<Fold, kFoldedBelow> &folds = latinFolds();
    const size_t start = out.size();
    for (size_t i = 0; i < name.size();) {
        const auto lead = static_cast<unsigned char>(name[i]);
        char32_t letter = kFoldedBelow;
        if (lead < 0x80) {
            letter = lead;
            i += 1;
        } else if (lead >= 0xC2 && lead <= 0xC5 && i + 1 < name.size()
                   && (static_cast<unsigned char>(name[i + 1]) & 0xC0) == 0x80) {
            letter = char32_t(lead & 0x1F) << 6 | char32_t(static_cast<unsigned char>(name[i + 1]) & 0x3F);
            i += 2;
        }
        if (letter >= kFoldedBelow) {
            out.resize(start);
            out += normalizedPlaceName(QString::fromUtf8(name.data(), qsizetype(name.size()))).toStdString();
            return;
        }
        for (const char *c = folds[letter].data(); *c; ++c)
            out += *c;
    }
}
