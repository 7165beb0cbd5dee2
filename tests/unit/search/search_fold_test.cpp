#include <gtest/gtest.h>

#include "qt_printers.h"
#include "utils/search_fold.h"

namespace {

using search_fold::fold;

TEST(SearchFoldTest, ArabicAsReadersTypeItFoldsToOneForm)
{
    // Each pair is the same word written two ways.
    const std::pair<QString, QString> same[] = {
        {QStringLiteral("الْحَمْدُ لِلَّهِ"), QStringLiteral("الحمد لله")},        // harakat and shadda
        {QStringLiteral("الحمـــد"), QStringLiteral("الحمد")},                      // tatweel
        {QStringLiteral("أحمد"), QStringLiteral("احمد")},                          // alef with hamza above
        {QStringLiteral("إيمان"), QStringLiteral("ايمان")},                        // alef with hamza below
        {QStringLiteral("آمين"), QStringLiteral("امين")},                          // alef with madda
        {QStringLiteral("ٱلرَّحْمَٰنِ"), QStringLiteral("الرحمن")},                 // alef wasla, superscript alef
        {QStringLiteral("\u0627\u0654\u062D\u0645\u062F"), QStringLiteral("أحمد")}, // the hamza as its own mark
        {QStringLiteral("رحمة"), QStringLiteral("رحمه")},                          // taa marbuta and haa
        {QStringLiteral("على"), QStringLiteral("علي")},                            // alef maqsura and yaa
        {QStringLiteral("\uFEDF\uFEE0\uFEEA"), QStringLiteral("لله")},             // presentation forms
        {QStringLiteral("Forgive ME"), QStringLiteral("forgive me")},
    };
    for (const auto &[written, typed] : same)
        EXPECT_EQ(fold(written), fold(typed)) << written.toStdString();

    // Different letters stay different, and nothing else is touched.
    EXPECT_NE(fold(QStringLiteral("بيت")), fold(QStringLiteral("تيت")));
    EXPECT_NE(fold(QStringLiteral("هاد")), fold(QStringLiteral("حاد")));
    EXPECT_EQ(fold(QStringLiteral("due_to 50% 'x'")), QStringLiteral("due_to 50% 'x'"));
    EXPECT_EQ(fold(QString()), QString());
}

} // namespace
