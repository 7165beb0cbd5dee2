#include <gtest/gtest.h>

#include "ui/features/quran_reader/view_models/quran_tajweed.h"

namespace {

TEST(QuranTajweed, TheFirstRuleThatHoldsOnTheCodeUnitsDecides)
{
    const struct {
        const char16_t *text;
        const char *rule;
        QRgb color; // on a light theme
    } cases[] = {
        {u"\u0625\u0646\u0651\u064E\u0642\u0652", "Ghunna", 0xFF49C948},  // noon shadda, and a final qaf sukun
        {u"\u062B\u064F\u0645\u0651\u064E", "Ghunna", 0xFF49C948},         // meem shadda
        {u"\u0622\u0628\u0652", "Madd", 0xFF4284DA},                       // alef madda, and a final ba sukun
        {u"\u0642\u0640\u0648\u0644", "Madd", 0xFF4284DA},                 // tatweel before waw
        {u"\u064A\u064E\u0642\u0652\u062A\u064F\u0644\u064F", "", 0xFF000000}, // qaf sukun in the middle only
        {u"\u0627\u0644\u0652\u062D\u064E\u0642\u0652", "Qalqalah", 0xFFCC5500},
        {u"\u0645\u064E\u062F\u0652", "Qalqalah", 0xFFCC5500},
        {u"\u0622", "Madd", 0xFF4284DA},
        {u"\u0652", "", 0xFF000000},
        {u"\u0646", "", 0xFF000000},
        {u"", "", 0xFF000000},
    };
    for (const auto &row : cases) {
        const QString text = QString::fromUtf16(row.text);
        EXPECT_EQ(getTajweedRuleName(text), QString::fromLatin1(row.rule)) << row.rule;
        EXPECT_EQ(getTajweedColor(text, false).rgba(), row.color) << row.rule;
        EXPECT_EQ(getTajweedColor(text, true).rgba(), *row.rule ? row.color : 0xFFFFFFFF) << row.rule;
    }
    // Of all texts of one code unit, only the alef with madda holds a rule.
    QList<int> ruled;
    for (int unit = 0; unit <= 0xFFFF; ++unit) {
        if (!getTajweedRuleName(QString(QChar(char16_t(unit)))).isEmpty())
            ruled << unit;
    }
    EXPECT_EQ(ruled, QList<int>{0x0622});
}

} // namespace
