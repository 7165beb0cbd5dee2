#include "data/services/geo/place_name_normalization.h"

#include <array>
#include <optional>

namespace {

// What one character becomes: folded UTF-8 letters, nothing, or a break
// between words.
struct PlaceLetterFold {
    std::string letters; // empty: dropped, unless it breaks words
    bool breaksWords = false;
};

bool isApostrophe(char32_t c)
{
    return c == U'\'' || c == U'`' || c == U'\u00B4' || c == U'\u2018' || c == U'\u2019' || c == U'\u02BB'
           || c == U'\u02BC';
}

// Letters with no decomposition into a base letter and marks.
std::optional<std::string_view> transliteration(char32_t lower)
{
    switch (lower) {
    case U'ø': return "o";
    case U'æ': return "ae";
    case U'œ': return "oe";
    case U'ß': return "ss";
    case U'ð': return "d";
    case U'þ': return "th";
    case U'ł': return "l";
    case U'đ': return "d";
    case U'ı': return "i";
    case U'ħ': return "h";
    default: return std::nullopt;
    }
}

PlaceLetterFold foldLetter(char32_t c)
{
    PlaceLetterFold fold;
    if (c < 0x80) {
        const char ascii = char(c);
        if (ascii >= 'A' && ascii <= 'Z')
            fold.letters = char(ascii - 'A' + 'a');
        else if ((ascii >= 'a' && ascii <= 'z') || (ascii >= '0' && ascii <= '9'))
            fold.letters = ascii;
        else
            fold.breaksWords = !isApostrophe(c);
        return fold;
    }
    if (isApostrophe(c))
        return fold;
    const QString one = QString::fromUcs4(&c, 1);
    if (one.isEmpty() || one.at(0).category() == QChar::Other_Format)
        return fold;
    // Lower case first: "İ" lowers to "i" and a dot above, which goes with the marks.
    for (const char32_t part : one.toLower().normalized(QString::NormalizationForm_KD).toUcs4()) {
        if (const auto plain = transliteration(part)) {
            fold.letters += *plain;
            continue;
        }
        const QChar::Category category = QChar::category(part);
        if (category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining
            || category == QChar::Mark_Enclosing || category == QChar::Other_Format)
            continue;
        if (QChar::isLetterOrNumber(part)) {
            fold.letters += QString::fromUcs4(&part, 1).toStdString();
            continue;
        }
        if (!isApostrophe(part))
            fold.breaksWords = true;
    }
    if (!fold.letters.empty())
        fold.breaksWords = false;
    return fold;
}

// The folds of the code points below U+0250 (ASCII, Latin-1 and Latin
// Extended-A and -B, which hold nearly every listed name), worked out once.
constexpr char32_t kTabledBelow = 0x250;

const std::array<PlaceLetterFold, kTabledBelow> &latinFolds()
{
    static const std::array<PlaceLetterFold, kTabledBelow> folds = [] {
        std::array<PlaceLetterFold, kTabledBelow> table{};
        for (char32_t c = 0; c < kTabledBelow; ++c)
            table[c] = foldLetter(c);
        return table;
    }();
    return folds;
}

// The next code point of UTF-8 text; a byte that starts no valid sequence
// is taken as U+FFFD.
char32_t nextCodePoint(std::string_view text, size_t &at)
{
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    if (lead < 0x80) {
        at += 1;
        return lead;
    }
    const size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
    if (length == 0 || at + length > text.size()) {
        at += 1;
        return U'\uFFFD';
    }
    char32_t c = lead & (0x7F >> length);
    for (size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) {
            at += 1;
            return U'\uFFFD';
        }
        c = c << 6 | (byte(at + i) & 0x3F);
    }
    at += length;
    return c;
}

// Folds UTF-8 text letter by letter: each letter's fold goes to `letter`,
// each break between words to `wordBreak`.
template <typename Letter, typename Break>
void foldEach(std::string_view text, Letter letter, Break wordBreak)
{
    const std::array<PlaceLetterFold, kTabledBelow> &folds = latinFolds();
    for (size_t at = 0; at < text.size();) {
        const char32_t c = nextCodePoint(text, at);
        if (c < kTabledBelow) {
            const PlaceLetterFold &fold = folds[c];
            if (fold.breaksWords)
                wordBreak();
            else
                letter(std::string_view(fold.letters));
            continue;
        }
        const PlaceLetterFold fold = foldLetter(c);
        if (fold.breaksWords)
            wordBreak();
        else
            letter(std::string_view(fold.letters));
    }
}

} // namespace

void appendFoldedPlaceText(std::string &out, std::string_view utf8)
{
    bool spaced = false;
    foldEach(
        utf8,
        [&](std::string_view letters) {
            out += letters;
            if (!letters.empty())
                spaced = false;
        },
        [&]() {
            if (!spaced)
                out += ' ';
            spaced = true;
        });
}

QString foldedPlaceText(const QString &text)
{
    std::string folded;
    appendFoldedPlaceText(folded, text.toStdString());
    return QString::fromStdString(folded);
}

void appendNormalizedName(std::string &out, std::string_view name)
{
    foldEach(
        name,
        [&](std::string_view letters) {
            for (const char c : letters) {
                if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
                    out += c;
            }
        },
        []() {});
}

QString normalizedPlaceName(const QString &text)
{
    std::string normalized;
    appendNormalizedName(normalized, text.toStdString());
    return QString::fromLatin1(normalized.data(), qsizetype(normalized.size()));
}
