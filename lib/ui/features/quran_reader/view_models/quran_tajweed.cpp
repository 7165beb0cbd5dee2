/*
 * Finds the tajweed rule of a word by looking for fixed pairs of code units, then gives its name
 * or its colour. Both public functions go through tajweedRuleOf(), so name and colour come from
 * the same match.
 */
#include "ui/features/quran_reader/view_models/quran_tajweed.h"

#include <array>

namespace quran_tajweed_detail {

struct TajweedRule {
    const char *name;
    QRgb color;
};

// Colours are 0xAARRGGBB; the leading FF makes them opaque.
constexpr TajweedRule kGhunna{"Ghunna", 0xFF49C948};
constexpr TajweedRule kMadd{"Madd", 0xFF4284DA};
constexpr TajweedRule kQalqalah{"Qalqalah", 0xFFCC5500};

constexpr char16_t kShadda = u'\u0651';
constexpr char16_t kSukun = u'\u0652';
constexpr char16_t kTatweel = u'\u0640';

// The order of the tests is the priority: a word with both a doubled noon and an alef with madda
// is Ghunna. The result points to a constant, so the caller does not free it; nullptr means no
// rule.
const TajweedRule *tajweedRuleOf(const QString &text)
{
    // Noon or meem carrying a shadda, anywhere.
    for (const char16_t letter : {u'\u0646', u'\u0645'}) {
        // The array has no terminating zero, so the view below is given its length of 2. The units
        // must be adjacent: a vowel mark between letter and shadda prevents the match.
        const char16_t pair[] = {letter, kShadda};
        if (text.contains(QStringView(pair, 2)))
            return &kGhunna;
    }
    // Alef with madda, or a tatweel before alef, waw or yeh, anywhere.
    if (text.contains(QChar(u'\u0622')))
        return &kMadd;
    for (const char16_t letter : {u'\u0627', u'\u0648', u'\u064A'}) {
        const char16_t pair[] = {kTatweel, letter};
        if (text.contains(QStringView(pair, 2)))
            return &kMadd;
    }
    // A qalqalah letter with sukun, only as the text's last two units.
    if (text.size() >= 2 && text.back().unicode() == kSukun) {
        constexpr std::array<char16_t, 5> letters{u'\u0642', u'\u062F', u'\u062C', u'\u0628', u'\u0637'};
        // The size check above keeps this index at 0 or more. A further mark after the sukun would
        // make it no longer the last unit, and no match follows.
        const char16_t before = text.at(text.size() - 2).unicode();
        for (const char16_t letter : letters)
            if (before == letter)
                return &kQalqalah;
    }
    return nullptr;
}

} // namespace quran_tajweed_detail

QString getTajweedRuleName(const QString &text)
{
    const quran_tajweed_detail::TajweedRule *rule = quran_tajweed_detail::tajweedRuleOf(text);
    return rule ? QString::fromLatin1(rule->name) : QString();
}

QColor getTajweedColor(const QString &text, bool dark)
{
    const quran_tajweed_detail::TajweedRule *rule = quran_tajweed_detail::tajweedRuleOf(text);
    if (rule)
        return QColor::fromRgba(rule->color);
    return dark ? QColor::fromRgba(0xFFFFFFFF) : QColor::fromRgba(0xFF000000);
}
