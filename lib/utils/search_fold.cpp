#include "utils/search_fold.h"

namespace search_fold {
namespace {

// Unicode's Arabic block and its extensions: the harakat (U+064B..U+065F,
// the hamza above and below among them), the superscript alef (U+0670), the
// honorific signs (U+0610..U+061A), the Quranic annotation marks
// (U+06D6..U+06ED, apart from the letters among them) and those of the
// extended blocks (U+08D3..U+08FF).
bool isArabicMark(char16_t c)
{
    if ((c >= 0x0610 && c <= 0x061A) || (c >= 0x064B && c <= 0x065F) || c == 0x0670)
        return true;
    if (c >= 0x06D6 && c <= 0x06ED)
        return c != 0x06E5 && c != 0x06E6 && c != 0x06E9; // small waw, small yaa, place of sajdah
    return c >= 0x08D3 && c <= 0x08FF && c != 0x08E2;
}

char16_t letterOf(char16_t c)
{
    switch (c) {
    case 0x0622: // alef with madda above
    case 0x0623: // alef with hamza above
    case 0x0625: // alef with hamza below
    case 0x0671: // alef wasla
    case 0x0672: // alef with wavy hamza above
    case 0x0673: // alef with wavy hamza below
        return 0x0627;
    case 0x0629: // taa marbuta
        return 0x0647;
    case 0x0649: // alef maqsura
    case 0x06CC: // Persian yaa
        return 0x064A;
    default:
        return c;
    }
}

} // namespace

QString fold(const QString &text)
{
    // Decomposed first: a letter written with its hamza as one code point or
    // as two then folds the same way.
    const QString decomposed = text.normalized(QString::NormalizationForm_KD).toCaseFolded();
    QString folded;
    folded.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        const char16_t unit = c.unicode();
        if (unit == 0x0640 || isArabicMark(unit)) // tatweel, marks
            continue;
        folded.append(QChar(letterOf(unit)));
    }
    return folded;
}

} // namespace search_fold
