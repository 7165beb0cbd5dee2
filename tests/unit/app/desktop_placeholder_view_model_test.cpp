/*
 * Checks that the placeholder's date text stays English under an Arabic default locale and that
 * setting the same day again sends no change signal.
 */
#include "ui/features/desktop/view_models/desktop_placeholder_view_model.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

TEST(DesktopPlaceholderViewModel, ShowsTheGivenDayInEnglishWhateverTheLocale)
{
    QLocale::setDefault(QLocale(QLocale::Arabic, QLocale::SaudiArabia));
    DesktopPlaceholderViewModel model;
    QSignalSpy changed(&model, &DesktopPlaceholderViewModel::changed);

    model.setToday(QDate(2027, 1, 4));
    EXPECT_EQ(model.dateText(), QStringLiteral("Monday, 4 January 2027"));
    EXPECT_EQ(model.appName(), QStringLiteral("Miqvera"));
    EXPECT_EQ(changed.count(), 1);

    model.setToday(QDate(2027, 1, 4)); // same day: no change signal
    EXPECT_EQ(changed.count(), 1);
    // The default locale is process-wide, so it is set back for the tests that run later.
    QLocale::setDefault(QLocale::c());
}
