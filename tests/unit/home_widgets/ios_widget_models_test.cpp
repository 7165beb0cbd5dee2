/*
 * Checks the fixed rules behind the iOS widget previews: accent colours, which widgets have a
 * fixed design, the gallery's sample stepping and captions, and the size, rows, timer and font of
 * each preview. Nearly all of it is static functions of a widget id and a few options, so the
 * tests are tables of inputs with their expected results. Only the gallery state is an object that
 * changes, and it announces each step through a signal.
 */
#include <QSignalSpy>

#include <gtest/gtest.h>

#include "ui/features/home_widgets/view_models/ios_widget_appearance.h"
#include "ui/features/home_widgets/view_models/ios_widget_gallery_state.h"
#include "ui/features/home_widgets/view_models/ios_widget_preview_look.h"

namespace {

using Look = IosWidgetPreviewLook;

TEST(IosWidgetAppearanceTest, AccentKeysMapInOrderThemeFollowsAndUnknownDrawsGreen)
{
    // A colour that appears nowhere in the table below, so a match can only come from the theme
    // argument.
    const QColor theme = QColor::fromRgb(0x12, 0x34, 0x56);
    struct Case {
        const char *key;
        QColor expected;
    };
    // The last three keys are not choices: an unknown name, an empty key and a wrong capital all
    // draw green. The match is therefore exact and case-sensitive.
    const Case cases[] = {
        {"theme", theme},
        {"white", QColor::fromRgbF(1, 1, 1)},
        {"brown", QColor::fromRgbF(0.55f, 0.45f, 0.33f)},
        {"blue", QColor::fromRgbF(0.2f, 0.53f, 0.86f)},
        {"green", QColor::fromRgbF(0.2f, 0.72f, 0.48f)},
        {"purple", QColor::fromRgbF(0.56f, 0.27f, 0.68f)},
        {"orange", QColor::fromRgbF(0.9f, 0.49f, 0.14f)},
        {"pink", QColor::fromRgbF(0.2f, 0.72f, 0.48f)},
        {"", QColor::fromRgbF(0.2f, 0.72f, 0.48f)},
        {"Theme", QColor::fromRgbF(0.2f, 0.72f, 0.48f)},
    };
    for (const Case &c : cases)
        EXPECT_EQ(IosWidgetAppearance::accentOf(c.key, theme), c.expected) << c.key;

    EXPECT_EQ(IosWidgetAppearance::choices(),
              QStringList({"theme", "white", "brown", "blue", "green", "purple", "orange"}));
    QStringList labels;
    // Labels are looked up in the order of the choices, so a swapped pair in either list would
    // show here.
    for (const QString &key : IosWidgetAppearance::choices())
        labels << IosWidgetAppearance::labelOf(key);
    EXPECT_EQ(labels, QStringList({"Match app theme", "White", "Brown", "Blue", "Green", "Purple", "Orange"}));
}

TEST(IosWidgetAppearanceTest, ExactlyTheThreeFixedDesignsAreContent)
{
    for (const char *id : {"ios_hijri_date", "ios_daily_dua", "ios_names_of_allah"})
        EXPECT_TRUE(IosWidgetAppearance::isContentId(id)) << id;
    // Near misses: the same names without the prefix, other iOS widgets, a known id with something
    // added, and an empty id. A test by prefix or by part of the name would let some of them
    // through.
    for (const char *id : {"hijri_date", "daily_dua", "names_of_allah", "ios_next_prayer", "ios_all_prayers",
                           "ios_lock_screen", "ios_names_of_allah_x", ""})
        EXPECT_FALSE(IosWidgetAppearance::isContentId(id)) << id;
}

TEST(IosWidgetGalleryStateTest, StartsLargeAtTheFirstSampleAndStepsWrapBothWays)
{
    IosWidgetGalleryState state;
    // Read by its property name, the way a QML binding reaches it, so the name itself is checked
    // too.
    EXPECT_TRUE(state.property("isLarge").toBool());
    EXPECT_EQ(state.sampleIndex(), 0);
    // The spy starts after the initial reads and so counts steps only.
    QSignalSpy changed(&state, &IosWidgetGalleryState::stateChanged);

    struct Step {
        int delta, expected;
    };
    // There are three samples, 0 to 2, and each step goes on from the one before. From 0, -7 has
    // to give 2, although -7 % 3 is -1 in C++ and would be no valid index. From 2, +5 makes 7, and
    // 7 % 3 = 1.
    for (const Step s : {Step{-1, 2}, Step{+1, 0}, Step{+1, 1}, Step{+1, 2}, Step{+1, 0}, Step{-7, 2}, Step{5, 1}})
    {
        state.step(s.delta);
        EXPECT_EQ(state.sampleIndex(), s.expected) << "delta " << s.delta;
    }
    // Seven steps make seven signals, including those that wrap round.
    EXPECT_EQ(changed.count(), 7);
}

TEST(IosWidgetGalleryStateTest, SizeTabsAndCaptionsFollowTheWidget)
{
    const QString prayerCaption = "Sample data · Dhuhr sky. The real sky changes through the day.";
    const QString contentCaption = "Sample content. The actual widget updates from Miqvera.";
    struct Case {
        const char *id;
        bool tabs;
        QString caption;
        bool second;
    };
    // Size tabs belong to the two widgets that come in more than one size, and the second caption
    // to the all-prayers widget alone.
    const Case cases[] = {
        {"ios_all_prayers", true, prayerCaption, true},
        {"ios_daily_dua", true, contentCaption, false},
        {"ios_hijri_date", false, contentCaption, false},
        {"ios_names_of_allah", false,
         "Sample names. Browse on the widget with iOS 17+; older versions update daily.", false},
        {"ios_prayer_schedule", false,
         "Sample smoked-glass appearance. iOS supplies its own glass when you choose Clear on the Home Screen.",
         false},
        {"ios_next_prayer", false, prayerCaption, false},
        {"ios_lock_screen", false, prayerCaption, false},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(IosWidgetGalleryState::showsSizeTabs(c.id), c.tabs) << c.id;
        EXPECT_EQ(IosWidgetGalleryState::caption(c.id), c.caption) << c.id;
        // Only whether there is a second caption is compared here; its wording is checked once
        // after the loop.
        EXPECT_EQ(IosWidgetGalleryState::secondCaption(c.id).isEmpty(), !c.second) << c.id;
    }
    EXPECT_EQ(IosWidgetGalleryState::secondCaption("ios_all_prayers"),
              "Sunrise and countdown apply to Large only. Choose the actual size in the iOS widget gallery.");
}

TEST(IosWidgetPreviewLookTest, SizeContentAndBackgroundByIdAndTab)
{
    struct Case {
        const char *id;
        bool large;
        QSizeF size;
        Look::Content content;
        Look::Background background;
    };
    // The large flag matters only for the widgets with size tabs: their height goes from 170 to
    // 376 while the width stays 360. The other ids keep one size even when large is true. A
    // lock-screen preview has a sky but no prayer content.
    const Case cases[] = {
        {"ios_next_prayer", true, {170, 170}, Look::Small, Look::Sky},
        {"ios_next_prayer_medium", true, {360, 170}, Look::Medium, Look::Sky},
        {"ios_all_prayers", true, {360, 376}, Look::AllPrayers, Look::Sky},
        {"ios_all_prayers", false, {360, 170}, Look::AllPrayers, Look::Sky},
        {"ios_prayer_schedule", true, {170, 170}, Look::Schedule, Look::Glass},
        {"ios_hijri_date", true, {170, 170}, Look::NoContent, Look::ContentSample},
        {"ios_names_of_allah", false, {170, 170}, Look::NoContent, Look::ContentSample},
        {"ios_daily_dua", true, {360, 376}, Look::NoContent, Look::ContentSample},
        {"ios_daily_dua", false, {360, 170}, Look::NoContent, Look::ContentSample},
        {"ios_lock_screen", true, {360, 170}, Look::NoContent, Look::Sky},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(Look::sizeOf(c.id, c.large), c.size) << c.id << " large " << c.large;
        EXPECT_EQ(Look::contentOf(c.id), c.content) << c.id;
        EXPECT_EQ(Look::backgroundOf(c.id), c.background) << c.id;
    }
}

QStringList namesOf(const QList<IosSamplePrayer> &rows)
{
    QStringList names;
    for (const IosSamplePrayer &row : rows)
        names << row.name;
    return names;
}

TEST(IosWidgetPreviewLookTest, AllPrayersRowsHeroAndDimming)
{
    const QStringList five{"Fajr", "Dhuhr", "Asr", "Maghrib", "Isha"};
    const QStringList six{"Fajr", "Sunrise", "Dhuhr", "Asr", "Maghrib", "Isha"};
    struct Case {
        bool large, sunrise, countdown;
        QStringList rows;
        bool hero;
    };
    // Sunrise and countdown count on the large size only. The first row has both switched on for
    // the medium size and still gets five rows and no hero. On the large size each switch acts
    // alone: sunrise adds the sixth row, countdown the hero.
    const Case cases[] = {
        {false, true, true, five, false},  {false, false, false, five, false}, {true, true, true, six, true},
        {true, false, true, five, true},   {true, true, false, six, false},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(namesOf(Look::allPrayerRows(c.large, c.sunrise, false)), c.rows)
            << c.large << c.sunrise << c.countdown;
        EXPECT_EQ(Look::showsHeroOf("ios_all_prayers", c.large, c.countdown), c.hero)
            << c.large << c.sunrise << c.countdown;
    }
    // The hero belongs to the all-prayers widget, so another id gets none even with large and
    // countdown both on.
    EXPECT_FALSE(Look::showsHeroOf("ios_next_prayer_medium", true, true));

    for (const bool dim : {true, false}) {
        for (const IosSamplePrayer &row : Look::allPrayerRows(true, true, dim)) {
            // With six rows, indexes 0 to 2 are Fajr, Sunrise and Dhuhr, the rows before Asr.
            // Switching dimming off must not touch the highlight on Asr or the check on Fajr.
            EXPECT_EQ(row.dimmed, dim && row.index <= 2) << row.name.toStdString() << dim;
            EXPECT_EQ(row.highlighted, row.name == "Asr") << row.name.toStdString();
            EXPECT_EQ(row.checked, row.name == "Fajr") << row.name.toStdString();
        }
    }
    const auto rows = Look::allPrayerRows(true, true, true);
    EXPECT_EQ(rows[0].time, "4:39 AM");
    // The bare time is the same time without its AM or PM.
    EXPECT_EQ(rows[0].bareTime, "4:39");
    EXPECT_EQ(rows[2].bareTime, "12:09");
    EXPECT_EQ(namesOf(Look::railStopsOf()), five) << "the rail leaves Sunrise out";
}

TEST(IosWidgetPreviewLookTest, TimerByDisplayModeWithTheCombinedRowOnlyOnTheSmallWidget)
{
    struct Case {
        const char *id;
        const char *mode;
        Look::Timer timer;
    };
    // Any mode that is not one of the two single ones, even an empty one, shows time and countdown
    // together. The small widget joins them in one row and the medium one stacks them.
    const Case cases[] = {
        {"ios_next_prayer", "time", Look::TimeOnly},
        {"ios_next_prayer", "countdown_only", Look::CountdownOnly},
        {"ios_next_prayer", "both", Look::Combined},
        {"ios_next_prayer", "countdown", Look::Combined},
        {"ios_next_prayer", "", Look::Combined},
        {"ios_next_prayer_medium", "time", Look::TimeOnly},
        {"ios_next_prayer_medium", "countdown_only", Look::CountdownOnly},
        {"ios_next_prayer_medium", "both", Look::Stacked},
        {"ios_next_prayer_medium", "anything", Look::Stacked},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Look::timerOf(c.id, c.mode), c.timer) << c.id << " " << c.mode;
}

TEST(IosWidgetPreviewLookTest, FaceLineHeightShadowAndScale)
{
    struct Case {
        const char *id;
        QString text;
        const char *family;
    };
    // One Arabic letter is enough to pick the Arabic face, even next to Latin text, while digits
    // stay with the Latin one. This holds for the next-prayer widgets only; the others use the
    // system face whatever the text.
    const Case cases[] = {
        {"ios_next_prayer", "Asr", "WidgetPoppins"},
        {"ios_next_prayer", "العصر", "WidgetReemKufi"},
        {"ios_next_prayer_medium", "ASR العصر", "WidgetReemKufi"},
        {"ios_next_prayer_medium", "2:00:00", "WidgetPoppins"},
        {"ios_all_prayers", "العصر", ".SF Pro Text"},
        {"ios_prayer_schedule", "Asr", ".SF Pro Text"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Look::familyOf(c.id, c.text), c.family) << c.id << " " << c.text.toStdString();
    // The next-prayer widget sets no line height of its own and returns 0, where the all-prayers
    // widget returns a factor.
    EXPECT_EQ(Look::lineHeightOf("ios_next_prayer"), 0);
    EXPECT_EQ(Look::lineHeightOf("ios_all_prayers"), 1.15);
    EXPECT_FALSE(Look::shadowedOf("ios_prayer_schedule"));
    EXPECT_TRUE(Look::shadowedOf("ios_all_prayers"));

    // A preview 360 wide in a space of 300 shrinks to 300 / 360, about 0.83. With 500 to spare the
    // factor would be 1.39 and is held at 1.
    EXPECT_DOUBLE_EQ(Look::scaleFor(300, 360), 300.0 / 360);
    EXPECT_EQ(Look::scaleFor(500, 360), 1) << "never enlarged";
    EXPECT_EQ(Look::scaleFor(360, 360), 1);
}

} // namespace
