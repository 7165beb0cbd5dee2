/*
 * Opens the configuration page of one widget key after another, edits its model and checks what
 * the live preview draws. configure() puts the page up and scrolls to the preview; drawnTexts()
 * and previewRect() then read the items shown at that moment, so they are called after it, and
 * again after a change. One test compares texts and light and dark pixels against a table, one
 * changes options on an open page and reads colours, and one narrows the card until its text is
 * cut.
 */
#include <QImage>
#include <QQmlProperty>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

#include "ui/features/home_widgets/view_models/widget_config_model.h"
#include "widget_page_test.h"

namespace {

// The configuration page of one widget with its live preview in view.
class WidgetPreviewsTest : public WidgetPageTest {
protected:
    // Returns the page's model, or null when the page has a model of another type; the edit is
    // then left out, as it is when none is given. Each call resets the navigator to the new page,
    // so a model or item kept from an earlier call is not the one on screen.
    WidgetConfigModel *configure(const QString &key, const std::function<void(WidgetConfigModel &)> &edit = {})
    {
        openConfiguration(key);
        auto *config = qobject_cast<WidgetConfigModel *>(nav().currentPage()->property("model").value<QObject *>());
        if (config && edit)
            edit(*config);
        // Waits after the edit, so rows the edit changes are in place before reveal() works out
        // where to scroll.
        waitForRowsPlaced(harness.window());
        reveal(QStringLiteral("widgetConfigList"), QStringLiteral("widgetPreviewCard"));
        return config;
    }

    // The texts drawn inside the preview, each with its colour.
    QMap<QString, QColor> drawnTexts() const
    {
        // Keyed by text: a text drawn twice appears once, with the colour of the item visited
        // last.
        QMap<QString, QColor> drawn;
        const std::function<void(QQuickItem *)> visit = [&](QQuickItem *at) {
            // Leaves out the whole subtree. A child of a transparent item still reports its own
            // opacity as 1, so going on would count texts nobody can see.
            if (!at->isVisible() || at->opacity() == 0)
                return;
            const QString text = at->property("text").toString();
            // Matched by class name because QQuickText has no public header. Other items with a
            // text property, such as buttons, are passed over, and their inner Text is found
            // through the children.
            if (at->inherits("QQuickText") && !text.isEmpty())
                drawn.insert(text, at->property("color").value<QColor>());
            for (QQuickItem *child : at->childItems())
                visit(child);
        };
        visit(item(QStringLiteral("widgetPreview")));
        return drawn;
    }

    // The pixels the preview covers in the window.
    QRect previewRect() const
    {
        QQuickItem *preview = item(QStringLiteral("widgetPreview"));
        // Rounds outward to whole pixels: an edge from 10.5 to 20.5 becomes 10 to 21, so the
        // outermost pixels may hold some of what lies around the preview.
        return preview->mapRectToScene(QRectF(0, 0, preview->width(), preview->height())).toAlignedRect();
    }
};

using Edit = std::function<void(WidgetConfigModel &)>;

// One page to open and what it must draw. The shot names both the saved pictures and the failing
// case; an empty edit keeps the options as the page opens with them, and an empty drawn list means
// the key has no preview.
struct PreviewCase {
    const char *shot;
    const char *key;
    Edit edit;
    QStringList drawn;
};

const QStringList kLargeTimes{"Fajr", "4:41 AM", "Dhuhr", "11:58 AM", "Asr", "3:16 PM", "Maghrib", "5:56 PM",
                              "Isha", "7:06 PM"};
const QStringList kLargeBStrip{"Fajr", "4:41", "Dhuhr", "11:58", "Asr", "3:16", "Maghrib", "5:56", "Isha", "7:06"};

// Stays below the two lists above: the initialiser reads them, and globals of one source file are
// built from top to bottom.
const PreviewCase kPreviewCases[] = {
    {"split-countdown",
     "prayer_small",
     [](auto &c) { c.setDisplayMode("countdown"); },
     {"NEXT PRAYER IS", "Asr", "العصر", "3:16 PM", "1:23:45", "until next prayer"}},
    {"split-countdown-only",
     "prayer_small",
     [](auto &c) { c.setDisplayMode("countdown_only"); },
     {"1:23:45", "until next prayer"}},
    {"split-time", "prayer_small", {}, {"NEXT", "Asr", "3:16 PM"}},
    {"bar", "prayer_small_c", {}, {"Asr", "3:16 PM", "1:23:45"}},
    {"ring", "prayer_small_d", {}, {"40%", "NEXT", "Asr", "العصر", "2:34:12"}},
    {"ring-no-percent",
     "prayer_small_d",
     [](auto &c) { c.setShowCountdown(false); },
     {"NEXT", "Asr", "العصر", "2:34:12"}},
    {"large",
     "prayer_large",
     {},
     QStringList{"15 Muharram 1446", "Colombo", "Asr in 2:15:32", "Sunrise 5:56 AM"} + kLargeTimes},
    {"large-b",
     "prayer_large_b",
     {},
     QStringList{"NEXT", "ASR", "العصر", "1:23:45", "remaining"} + kLargeBStrip},
    {"large-b-hijri-bright-text",
     "prayer_large_b",
     [](auto &c) {
         c.setShowHijriDate(true);
         c.setDimPastPrayers(false);
         c.setHighlightStyle("text");
     },
     QStringList{"15 Rabi Al-Awwal 1447", "NEXT", "ASR", "العصر", "1:23:45", "remaining"} + kLargeBStrip},
    {"hijri-date", "hijri_date", {}, {"ISLAMIC CALENDAR", "15", "Rajab", "1446 AH", "11 Feb 2026"}},
    {"daily-dua",
     "daily_dua",
     {},
     {"DAILY DUA", "اللَّهُمَّ بِكَ أَصْبَحْنَا", "O Allah, by Your grace we have reached the morning..."}},
    {"names",
     "names_of_allah",
     {},
     {"1/99", "الرَّحْمَنُ", "Ar-Rahman", "The Most Gracious", "‹", "›"}},
    {"small-lock-gold",
     "lock_screen_small",
     [](auto &c) { c.setColor("gold"); },
     {"ASR", "·", "3:41", "PM", "in 3h 7m"}},
    {"large-lock-horizontal-black",
     "lock_screen_large",
     [](auto &c) {
         c.setLayout("horizontal");
         c.setColor("black");
     },
     {"FJR", "5:05", "DHR", "12:23", "ASR", "3:40", "MGB", "6:24", "ISH", "7:33"}},
    {"large-lock-vertical-black",
     "lock_screen_large",
     [](auto &c) {
         c.setLayout("vertical");
         c.setColor("black");
     },
     {"FAJR", "5:10 AM", "DHUHR", "12:15 PM", "ASR", "3:45 PM", "MAGHRIB", "6:20 PM", "ISHA", "7:35 PM"}},
    {"streak", "prayer_streak", {}, {}},
};

TEST_F(WidgetPreviewsTest, EachKeyDrawsItsDesignTheSameInLightAndDark)
{
    for (const PreviewCase &c : kPreviewCases) {
        configure(QString::fromUtf8(c.key), c.edit);
        ASSERT_TRUE(shown(QStringLiteral("livePreviewChip"))) << c.shot;
        QStringList drawn = drawnTexts().keys();
        QStringList expected = c.drawn;
        drawn.sort();
        // Sorted on both sides, as the table follows the design and the map follows the alphabet.
        // The map holds a text once, so a case must list it once too.
        expected.sort();
        EXPECT_EQ(drawn, expected) << c.shot;

        // A key without a preview leaves the chip alone in the card.
        const QRect rect = previewRect();
        EXPECT_EQ(rect.isEmpty(), c.drawn.isEmpty()) << c.shot;
        // The callback switches the theme for each picture; below, the first file is read as light
        // and the second as dark.
        const QStringList files = harness.saveThemeShots(QStringLiteral("widget-preview-") + c.shot, [this](bool dark) {
            providers.themeProvider()->setThemeMode(dark ? ThemeProvider::Dark : ThemeProvider::Light);
        });
        ASSERT_EQ(files.size(), 2);
        if (rect.isEmpty())
            continue;
        // The rounded corners show the card behind; the rest is the drawing alone.
        const QImage light = QImage(files[0]).copy(rect);
        const QImage dark = QImage(files[1]).copy(rect);
        const int corner = 18;
        int differing = 0;
        // Starts one pixel in and ends one early, because the rounded-out edge can mix in the
        // card, which does change with the theme.
        for (int y = 1; y < rect.height() - 1; ++y) {
            for (int x = 1; x < rect.width() - 1; ++x) {
                // True only in the four 18-pixel squares: in a preview 200 wide, x below 18 or
                // from 182 on, together with y near the top or bottom.
                const bool inCorner = (x < corner || x >= rect.width() - corner) &&
                                      (y < corner || y >= rect.height() - corner);
                if (!inCorner && light.pixel(x, y) != dark.pixel(x, y))
                    ++differing;
            }
        }
        EXPECT_EQ(differing, 0) << c.shot;
    }
}

TEST_F(WidgetPreviewsTest, ThePreviewFollowsEachOptionAsItChanges)
{
    WidgetConfigModel *config = configure(QStringLiteral("prayer_large_b"));
    ASSERT_NE(config, nullptr);
    // Asr's cell, found afresh: the cells are made again as the options change.
    const auto background = [this]() {
        return QuickViewHarness::itemBelow(item(QStringLiteral("largeBCell2")), QStringLiteral("largeBCellBackground"))
            ->property("color")
            .value<QColor>();
    };
    EXPECT_GT(background().alpha(), 0);
    // rgba() brings both colours to eight bits a channel, so rounding of the fraction does not
    // count: an alpha of 0.42 is 107 of 255 on both sides.
    EXPECT_EQ(drawnTexts().value("Fajr").rgba(), QColor::fromRgbF(1, 1, 1, 0.42f).rgba());
    config->setHighlightStyle(QStringLiteral("text"));
    config->setDimPastPrayers(false);
    config->setColor(QStringLiteral("blue"));
    waitForRowsPlaced(harness.window());
    // The text style marks the prayer without a filled cell, so the background that had some alpha
    // above is now clear.
    EXPECT_EQ(background().alpha(), 0);
    EXPECT_EQ(drawnTexts().value("Fajr").rgba(), QColor::fromRgbF(1, 1, 1, 0.75f).rgba());
    EXPECT_EQ(drawnTexts().value("1:23:45"), QColor::fromRgba(0xFF3498DB));
    EXPECT_EQ(item(QStringLiteral("largeBPill"))->property("color").value<QColor>(), QColor::fromRgba(0xFF3498DB));

    // Replaces the page, so config is not used from here on.
    configure(QStringLiteral("lock_screen_small"), [](auto &c) { c.setColor("gold"); });
    const QMap<QString, QColor> drawn = drawnTexts();
    for (const char *gold : {"ASR", "3:41", "PM", "in 3h 7m"})
        EXPECT_EQ(drawn.value(gold), QColor::fromRgba(0xFFFFD700)) << gold;
    // Alpha comes first in these values: 0x99 is 153 of 255, so the separator is the same gold at
    // 60 percent.
    EXPECT_EQ(drawn.value("·"), QColor::fromRgba(0x99FFD700));
    EXPECT_EQ(item(QStringLiteral("smallLockRule"))->property("color").value<QColor>(), QColor::fromRgba(0x99FFD700));

    configure(QStringLiteral("lock_screen_large"), [](auto &c) { c.setLayout("vertical"); });
    // The first row is tinted and the second clear, which tells the rows apart.
    EXPECT_GT(item(QStringLiteral("lockRow0"))->property("color").value<QColor>().alpha(), 0);
    EXPECT_EQ(item(QStringLiteral("lockRow1"))->property("color").value<QColor>().alpha(), 0);
}

TEST_F(WidgetPreviewsTest, TheDuaMeaningStopsAtTwoLinesWithAnEllipsis)
{
    configure(QStringLiteral("daily_dua"));
    // The slot that holds the card (each section has one; only the preview's is active).
    QQuickItem *slot = item(QStringLiteral("widgetPreviewCard"))->parentItem();
    QQuickItem *meaning = item(QStringLiteral("duaTranslation"));
    ASSERT_NE(meaning, nullptr);
    for (const qreal width : {200.0, 360.0}) {
        slot->setWidth(width);
        // The new width reaches the text's line count with the next layout, so the frame comes
        // first.
        waitForFrame(harness.window());
        EXPECT_LE(meaning->property("lineCount").toInt(), 2) << width;
        EXPECT_EQ(meaning->property("maximumLineCount").toInt(), 2);
        EXPECT_EQ(meaning->property("elide").toInt(), int(Qt::ElideRight));
    }
    // The loop ended at 360, where the text may fit; only the narrow card is sure to cut it.
    slot->setWidth(200);
    waitForFrame(harness.window());
    EXPECT_TRUE(meaning->property("truncated").toBool());
}

} // namespace
