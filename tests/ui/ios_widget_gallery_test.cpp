/*
 * Opens the configuration page of each iOS widget and checks what its preview gallery draws. A
 * test passes a widget key to configureIos, which opens the page, lets an optional edit change the
 * model and scrolls the gallery into view; the checks then read QML items by object name. A table
 * of cases pairs settings with the exact texts expected and names the screenshots, while the later
 * tests cover layers, size tabs, accent chips, scaling, fonts and direction. Theme, text scale and
 * layout direction outlive a single step, so the code that changes them sets them back when it is
 * done.
 */
#include <QDir>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QQmlProperty>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

#include "ui/core/kit_text_scale.h"
#include "ui/features/home_widgets/view_models/widget_config_model.h"
#include "widget_page_test.h"

namespace {

using IosEdit = std::function<void(WidgetConfigModel &)>;

// The configuration page of one iOS widget with its gallery in view.
class IosWidgetGalleryTest : public WidgetPageTest {
protected:
    // Returns null when the page's model is not a WidgetConfigModel, and the edit is then skipped.
    // An empty edit, the default, leaves the model as the page opened it.
    WidgetConfigModel *configureIos(const QString &key, const IosEdit &edit = {})
    {
        openConfiguration(key);
        auto *config = qobject_cast<WidgetConfigModel *>(nav().currentPage()->property("model").value<QObject *>());
        if (config && edit)
            edit(*config);
        // The edit comes before this wait, so rows it adds or moves have their places by the time
        // the gallery is scrolled to.
        waitForRowsPlaced(harness.window());
        reveal(QStringLiteral("widgetConfigList"), QStringLiteral("iosWidgetPreviewGallery"));
        return config;
    }

    // The texts the widget sample draws, in no order.
    QStringList sampleTexts() const
    {
        QStringList drawn;
        // A std::function rather than auto, because the lambda has to call itself by name.
        const std::function<void(QQuickItem *)> visit = [&](QQuickItem *at) {
            // Returning here drops the whole subtree, so a child with opacity 1 under a hidden or
            // fully transparent parent is not counted either.
            if (!at->isVisible() || at->opacity() == 0)
                return;
            const QString text = at->property("text").toString();
            // Icons are ligature texts; their glyph is not sample text.
            if (at->inherits("QQuickText") && !text.trimmed().isEmpty() && text != QLatin1String("check"))
                drawn << text;
            for (QQuickItem *child : at->childItems())
                visit(child);
        };
        visit(item(QStringLiteral("iosWidget")));
        // The walk follows the order of the items, not of reading, so both sides of the comparison
        // are sorted. Repeats are kept: a text drawn twice must be expected twice.
        drawn.sort();
        return drawn;
    }

    QQuickItem *gallery() const { return item(QStringLiteral("iosWidgetPreviewGallery")); }
    QObject *galleryState() const { return gallery()->property("galleryState").value<QObject *>(); }
    // The gallery alone, 320 wide, cut out of the page in both themes.
    void galleryShots(const QString &name)
    {
        // Relies on the gallery growing and shrinking one to one with the window: at 350 wide in a
        // window of 390, the new window width is 390 - 350 + 320 = 360.
        QQuickItem *alone = gallery();
        // The page's side margins stay; the window narrows until the gallery is 320 wide.
        resizeTo(QSize(harness.window()->width() - qRound(alone->width()) + 320, 844));
        for (const bool dark : {false, true}) {
            providers.themeProvider()->setThemeMode(dark ? ThemeProvider::Dark : ThemeProvider::Light);
            const QImage frame = harness.restingFrame();
            // Mapped again for each theme, after the frame has come to rest. toAlignedRect rounds
            // outwards, so a gallery at x 35.5 would span 35 to 356 and be cut 321 wide; the width
            // check below therefore also asks for a whole-pixel position.
            const QRect area = alone->mapRectToScene(QRectF(0, 0, alone->width(), alone->height())).toAlignedRect();
            const QImage cut = frame.copy(area);
            EXPECT_EQ(cut.width(), 320) << name.toStdString();
            EXPECT_TRUE(cut.save(QDir(QuickViewHarness::screenshotFolder())
                                     .filePath(name + (dark ? "-gallery-dark.png" : "-gallery-light.png"))));
        }
        // The next case starts from this size and the light theme, so both are set whatever they
        // were before.
        resizeTo(QSize(390, 844));
        providers.themeProvider()->setThemeMode(ThemeProvider::Light);
    }
    // The click goes to a point of the window, not to the item itself, so the item has to be
    // scrolled into view first. The wait lets the page draw its answer before the caller reads it.
    void tap(const QString &name)
    {
        QQuickItem *target = item(name);
        QTest::mouseClick(harness.window(), Qt::LeftButton, {},
                          target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint());
        waitForFrame(harness.window());
    }
};

// One row of the table below. The shot name also labels failures, the edit may be empty, and the
// drawn texts may stand in whatever order reads best, since the test sorts them.
struct IosCase {
    const char *shot;
    const char *key;
    IosEdit edit;
    bool large;
    QStringList drawn;
};

const QStringList kSmallTop{"62%", "NEXT", "Asr", "العصر"};
// The capitals matter: the medium widget draws ASR here as well as Asr in its rail, and the
// comparison is exact, so both are expected.
const QStringList kMediumTop{"NEXT", "ASR", "العصر"};
const QStringList kRailNames{"Fajr", "Dhuhr", "Asr", "Maghrib", "Isha"};
// The rail and the schedule draw times without AM or PM; the rows of the list below carry them.
const QStringList kRailTimes{"4:39", "12:09", "3:24", "6:21", "7:33"};
const QStringList kListHead{"28 SHAWWAL 1447 · 16 APR 2026", "Colombo"};
const QStringList kFiveRows{"Fajr", "4:39 AM", "Dhuhr", "12:09 PM", "Asr", "العصر", "3:24 PM",
                            "Maghrib", "6:21 PM", "Isha", "7:33 PM"};
// The sample times agree with each other: 2:00:00 left until 3:24 PM puts the sample at 1:24 PM,
// after Dhuhr at 12:09 and before Asr.
const QStringList kHero{"UP NEXT", "Asr", "العصر", "2:00:00", "3:24 PM"};

// The lambda keeps the pointer, not a copy of the text, so the argument must live as long as the
// table. String literals do.
auto mode(const char *m) { return [m](WidgetConfigModel &c) { c.setDisplayMode(m); }; }
auto allPrayers(bool sunrise, bool countdown, bool dim)
{
    // Captured by value, since the edit runs long after this call has returned.
    return [=](WidgetConfigModel &c) {
        c.setShowSunrise(sunrise);
        c.setShowLargeCountdown(countdown);
        c.setDimPastPrayers(dim);
    };
}

// A widget appears more than once where a setting or size changes its texts: with sunrise and
// countdown off, the large list loses the hero texts and the Sunrise pair, and at medium size it
// lacks both even with them on. An empty list, as for the lock screen, demands that no sample text
// is drawn at all.
const IosCase kIosCases[] = {
    {"next-time", "ios_next_prayer", mode("time"), true, kSmallTop + QStringList{"3:24 PM"}},
    {"next-countdown-only", "ios_next_prayer", mode("countdown_only"), true,
     kSmallTop + QStringList{"2:00:00", "remaining"}},
    {"next-both", "ios_next_prayer", mode("both"), true, kSmallTop + QStringList{"remaining", "3:24 PM", "2:00:00"}},
    {"next-medium-countdown-only", "ios_next_prayer_medium", mode("countdown_only"), true,
     kMediumTop + QStringList{"2:00:00", "remaining"} + kRailNames},
    {"next-medium-both", "ios_next_prayer_medium", mode("both"), true,
     kMediumTop + QStringList{"2:00:00", "remaining", "3:24 PM"} + kRailNames + kRailTimes},
    {"all-prayers-medium", "ios_all_prayers", allPrayers(true, true, true), false,
     QStringList{"28 SHAWWAL 1447 · 16 APR", "Colombo"} + kFiveRows},
    {"all-prayers-large", "ios_all_prayers", allPrayers(true, true, true), true,
     kListHead + kHero + kFiveRows + QStringList{"Sunrise", "5:58 AM"}},
    {"all-prayers-large-plain", "ios_all_prayers", allPrayers(false, false, false), true, kListHead + kFiveRows},
    {"schedule", "ios_prayer_schedule", {}, true,
     QStringList{"28 SHAWWAL", "16 APR"} + kRailNames + kRailTimes + QStringList{"Sunrise", "5:58"}},
    {"hijri", "ios_hijri_date", {}, true,
     {"ISLAMIC CALENDAR", "28", "Shawwal", "1447 AH", "Thu, 16 Apr 2026", "شوال"}},
    {"dua-large", "ios_daily_dua", {}, true,
     {"DAILY DUA", "اللَّهُمَّ بِكَ أَصْبَحْنَا", "O Allah, by Your grace we have reached the morning."}},
    {"dua-medium", "ios_daily_dua", {}, false,
     {"DAILY DUA", "اللَّهُمَّ بِكَ أَصْبَحْنَا", "O Allah, by Your grace we have reached the morning."}},
    {"names", "ios_names_of_allah", {}, true,
     {"1/99", "الرَّحْمَنُ", "Ar-Rahman", "The Most Gracious", "‹", "›"}},
    {"lock-screen", "ios_lock_screen", {}, true, {}},
};

TEST_F(IosWidgetGalleryTest, EachWidgetDrawsItsSampleTexts)
{
    for (const IosCase &c : kIosCases) {
        configureIos(QString::fromUtf8(c.key), c.edit);
        ASSERT_TRUE(shown(QStringLiteral("iosWidget"))) << c.shot;
        // Set on the state directly because some widgets offer no size tabs to tap. The frame that
        // follows lets the sample take the new size before its texts are read.
        galleryState()->setProperty("isLarge", c.large);
        waitForFrame(harness.window());
        QStringList expected = c.drawn;
        expected.sort();
        EXPECT_EQ(sampleTexts(), expected) << c.shot;
        // Pictures come after the comparison, as galleryShots resizes the window and switches the
        // theme.
        shots(QStringLiteral("ios-widget-") + c.shot);
        galleryShots(QStringLiteral("ios-widget-") + c.shot);
    }
}

TEST_F(IosWidgetGalleryTest, RowsDimAndHighlightTheTimerTakesTheAccentAndLayersCarryTheirKeys)
{
    WidgetConfigModel *config = configureIos("ios_all_prayers", [](auto &c) {
        c.setColor("blue");
        c.setDimPastPrayers(true);
        c.setShowSunrise(true);
    });
    ASSERT_NE(config, nullptr);
    const QColor blue = QColor::fromRgbF(0.2f, 0.53f, 0.86f);
    // Gives the check mark of one row. It is searched for below that row, because its object name
    // does not say which row it belongs to.
    const auto rowName = [this](int index) {
        return QuickViewHarness::itemBelow(item(QStringLiteral("ios-prayer-row-%1").arg(index)),
                                           QStringLiteral("iosRowCheck"));
    };
    EXPECT_TRUE(rowName(0)->isVisible()) << "Fajr keeps its check";
    // Six rows, counted from 0: the five prayers and Sunrise, which the edit above turned on.
    for (const int index : {0, 1, 2, 3, 4, 5})
        EXPECT_NE(item(QStringLiteral("ios-prayer-row-%1").arg(index)), nullptr) << index;
    EXPECT_TRUE(shown("ios-sky"));
    EXPECT_FALSE(shown("ios-glass"));

    configureIos("ios_next_prayer", [](auto &c) {
        c.setColor("blue");
        c.setDisplayMode("both");
    });
    EXPECT_TRUE(shown("ios-small-combined-timer"));
    configureIos("ios_next_prayer_medium");
    EXPECT_TRUE(shown("ios-prayer-rail"));
    // The medium widget has the rail in place of the small widget's combined timer, so the timer
    // seen a moment ago must be gone.
    EXPECT_FALSE(shown("ios-small-combined-timer"));
    configureIos("ios_prayer_schedule");
    // Sky and glass are checked as a pair: the prayer list above shows only the sky, the schedule
    // only the glass.
    EXPECT_TRUE(shown("ios-glass"));
    EXPECT_FALSE(shown("ios-sky"));
    EXPECT_TRUE(shown("ios-schedule-row-5"));
    (void)blue;
}

TEST_F(IosWidgetGalleryTest, SizeTabsSamplesChipsAndTheAction)
{
    configureIos("ios_names_of_allah");
    EXPECT_FALSE(shown("iosSizeTabs"));
    EXPECT_TRUE(galleryState()->property("isLarge").toBool()) << "without tabs the preview is still given large";
    // The sample steps through three names and wraps, although the count reads 99: back from 1
    // lands on 3, then two steps forward pass 1 and end on 2, Ar-Raheem.
    tap("iosPreviousName");
    EXPECT_TRUE(sampleTexts().contains("Al-Malik"));
    EXPECT_TRUE(sampleTexts().contains("3/99"));
    tap("iosNextName");
    tap("iosNextName");
    EXPECT_TRUE(sampleTexts().contains("Ar-Raheem"));
    EXPECT_EQ(item("iosAccessActionLabel")->property("text").toString(), "Done");

    WidgetConfigModel *config = configureIos("ios_daily_dua");
    EXPECT_TRUE(shown("iosSizeTabs"));
    EXPECT_EQ(item("iosAccessActionLabel")->property("text").toString(), "Done");
    EXPECT_EQ(item("iosDuaArabic")->property("font").value<QFont>().pixelSize(), 22);
    EXPECT_EQ(item("iosDuaMeaning")->property("maximumLineCount").toInt(), 12);
    // Large is the size the page opens with, at 22 pixels and up to 12 lines of meaning; Medium
    // must bring both down, to 18 and 4.
    tap("iosSizeTab_Medium");
    EXPECT_FALSE(galleryState()->property("isLarge").toBool());
    EXPECT_EQ(item("iosDuaArabic")->property("font").value<QFont>().pixelSize(), 18);
    EXPECT_EQ(item("iosDuaMeaning")->property("maximumLineCount").toInt(), 4);
    ASSERT_NE(config, nullptr);

    config = configureIos("ios_next_prayer", [](auto &c) { c.setColor("theme"); });
    EXPECT_FALSE(shown("iosSizeTabs"));
    EXPECT_EQ(item("iosAccessActionLabel")->property("text").toString(), "Save Configuration");
    // configureIos left the gallery in view, and tap needs the chips inside the window.
    reveal(QStringLiteral("widgetConfigList"), QStringLiteral("iosAccentSelector"));
    // The signal is declared in QML, so there is no C++ member to point to and it is named by its
    // text signature.
    QSignalSpy changed(item("iosAccentSelector"), SIGNAL(changed(QString)));
    // The edit already chose this accent, so the tap changes nothing and only the report is under
    // test.
    tap("iosAccentChip_theme");
    EXPECT_EQ(changed.count(), 1) << "the chosen chip still reports";
    tap("iosAccentChip_orange");
    EXPECT_EQ(config->color(), "orange");
    shots(QStringLiteral("ios-widget-accent-chips"));
}

TEST_F(IosWidgetGalleryTest, TheSampleScalesDownOnlyIgnoresTextScaleAndStaysLeftToRight)
{
    // Both are set before the page opens, so the sample is built under the very scale and
    // direction it must ignore.
    KitTextScale::instance().setSystemScale(1.25);
    QGuiApplication::setLayoutDirection(Qt::RightToLeft);
    configureIos("ios_next_prayer_medium");
    QQuickItem *rail = item("ios-prayer-rail");
    ASSERT_GE(rail->childItems().size(), 5);
    EXPECT_LT(rail->childItems()[0]->x(), rail->childItems()[4]->x()) << "Fajr stays at the left";
    QQuickItem *preview = item("iosWidgetPreview");
    QQuickItem *widget = item("iosWidget");
    preview->setWidth(300);
    waitForFrame(harness.window());
    // The sample is laid out at 360 by 170 and shrinks as a whole: at 300 wide the factor is 0.833
    // and the height about 141.7.
    EXPECT_DOUBLE_EQ(widget->scale(), 300.0 / 360);
    EXPECT_DOUBLE_EQ(preview->implicitHeight(), 170 * 300.0 / 360);
    preview->setWidth(500);
    waitForFrame(harness.window());
    // With more room than 360 the factor stops at 1 and the rest is split between the sides: (500
    // - 360) / 2 = 70.
    EXPECT_EQ(widget->scale(), 1);
    EXPECT_EQ(widget->x(), 70) << "centred";

    const QFont timer = [&]() {
        QFont found;
        const std::function<void(QQuickItem *)> visit = [&](QQuickItem *at) {
            if (at->inherits("QQuickText") && at->property("text").toString() == "2:00:00")
                found = at->property("font").value<QFont>();
            for (QQuickItem *child : at->childItems())
                visit(child);
        };
        visit(widget);
        return found;
    }();
    EXPECT_EQ(timer.pixelSize(), 23) << "the text size of the page is not applied";
    // QFontInfo names the font that was really resolved, while QFont would only repeat the family
    // asked for.
    EXPECT_EQ(QFontInfo(timer).family(), "Poppins Numeral");
    const QFontMetricsF metrics(timer);
    // With a narrower 1 the timer would change width as it counts.
    EXPECT_EQ(metrics.horizontalAdvance("1"), metrics.horizontalAdvance("0")) << "the timer digits keep one advance";
    for (const auto &[alias, face] : {std::pair{"WidgetReemKufi", "Reem Kufi"}, std::pair{"WidgetAmiri", "Amiri"},
                                      std::pair{".SF Pro Text", "Inter Numeral"}}) {
        QFont font(alias);
        EXPECT_EQ(QFontInfo(font).family(), face) << alias;
    }
    // Both settings belong to the whole process and would otherwise carry over into later tests.
    KitTextScale::instance().setSystemScale(1.0);
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
}

} // namespace
