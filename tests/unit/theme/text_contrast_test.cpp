#include <gtest/gtest.h>

#include <QString>

#include <functional>

#include "ui/core/app_theme.h"
#include "ui/core/color_math.h"
#include "ui/core/desktop_palette.h"
#include "ui/features/quran/kit/quran_palette.h"
#include "widgets/app_button_base.h"

namespace {

// A text colour over the fill it is drawn on, both read from one palette.
struct TextPair {
    const char *name;
    std::function<QColor(const AppThemeColors &)> text;
    std::function<QColor(const AppThemeColors &)> fill;
};

// The fixed amber of "Off" and the warning notes, the same in every theme.
const QColor kAmber(0xFFF57F17);
// The fixed green of a granted permission and of an authentic occasion.
const QColor kFixedTintGreen(0xFF2E7D32);

// A fixed tint's words on its 10 % fill laid on a surface, as the screens
// draw them: the tint lifted or deepened until it reads.
TextPair fixedTintPair(const char *name, const QColor &tint,
                       std::function<QColor(const AppThemeColors &)> surface)
{
    const auto fill = [tint, surface](const AppThemeColors &c) {
        return ColorMath::over(ColorMath::withOpacity(tint, 0.1), surface(c));
    };
    return {name, [tint, fill](const AppThemeColors &c) { return ColorMath::readableTint(tint, fill(c)); }, fill};
}

const TextPair kPairs[] = {
    {"on-primary over primary", [](const AppThemeColors &c) { return c.onPrimary; },
     [](const AppThemeColors &c) { return c.primary; }},
    {"primary button label", [](const AppThemeColors &c) {
         return AppButtonLook::of(AppButtonVariant::Primary, AppButtonSize::Medium, true, c).foreground;
     },
     [](const AppThemeColors &c) {
         return AppButtonLook::of(AppButtonVariant::Primary, AppButtonSize::Medium, true, c).background;
     }},
    {"Quran screens' button label over primary",
     [](const AppThemeColors &c) { return QuranPalette::of(c, false).onPrimary(); },
     [](const AppThemeColors &c) { return c.primary; }},
    {"snack or toast over success", [](const AppThemeColors &c) { return ColorMath::textOn(c.success); },
     [](const AppThemeColors &c) { return c.success; }},
    {"snack or toast over warning", [](const AppThemeColors &c) { return ColorMath::textOn(c.warning); },
     [](const AppThemeColors &c) { return c.warning; }},
    {"snack or toast over error", [](const AppThemeColors &c) { return ColorMath::textOn(c.error); },
     [](const AppThemeColors &c) { return c.error; }},
    {"snack over primary", [](const AppThemeColors &c) { return ColorMath::textOn(c.primary); },
     [](const AppThemeColors &c) { return c.primary; }},
    {"primary tint's label over its faint fill on a card",
     [](const AppThemeColors &c) {
         return ColorMath::textOrInkOn(c.primary, ColorMath::over(ColorMath::withOpacity(c.primary, 0.08), c.backgroundCard));
     },
     [](const AppThemeColors &c) { return ColorMath::over(ColorMath::withOpacity(c.primary, 0.08), c.backgroundCard); }},
    {"amber label over its faint fill on a card",
     [](const AppThemeColors &c) {
         return ColorMath::textOrInkOn(kAmber, ColorMath::over(ColorMath::withOpacity(kAmber, 0.08), c.backgroundCard));
     },
     [](const AppThemeColors &c) { return ColorMath::over(ColorMath::withOpacity(kAmber, 0.08), c.backgroundCard); }},
    {"primary text over page", [](const AppThemeColors &c) { return c.textPrimary; },
     [](const AppThemeColors &c) { return c.background; }},
    {"primary text over card", [](const AppThemeColors &c) { return c.textPrimary; },
     [](const AppThemeColors &c) { return c.backgroundCard; }},
    {"secondary text over card", [](const AppThemeColors &c) { return c.textSecondary; },
     [](const AppThemeColors &c) { return c.backgroundCard; }},
    {"secondary text over page", [](const AppThemeColors &c) { return c.textSecondary; },
     [](const AppThemeColors &c) { return c.background; }},
    {"tertiary text over card", [](const AppThemeColors &c) { return c.textTertiary; },
     [](const AppThemeColors &c) { return c.backgroundCard; }},
    {"tertiary text over page", [](const AppThemeColors &c) { return c.textTertiary; },
     [](const AppThemeColors &c) { return c.background; }},
    {"tertiary text over the side panel", [](const AppThemeColors &c) { return c.textTertiary; },
     [](const AppThemeColors &c) { return c.backgroundSecondary; }},
    {"primary text on its own tint over a card", [](const AppThemeColors &c) { return c.primary; },
     [](const AppThemeColors &c) { return ColorMath::over(ColorMath::withOpacity(c.primary, 0.16), c.backgroundCard); }},
    fixedTintPair("fixed green words on their faint fill on a card", kFixedTintGreen,
                  [](const AppThemeColors &c) { return c.backgroundCard; }),
    fixedTintPair("fixed green words on their faint fill on the page", kFixedTintGreen,
                  [](const AppThemeColors &c) { return c.background; }),
    fixedTintPair("fixed amber words on their faint fill on a card", kAmber,
                  [](const AppThemeColors &c) { return c.backgroundCard; }),
    {"fixed green words on a card", [](const AppThemeColors &c) { return ColorMath::readableTint(kFixedTintGreen, c.backgroundCard); },
     [](const AppThemeColors &c) { return c.backgroundCard; }},
    {"fixed amber words on a card", [](const AppThemeColors &c) { return ColorMath::readableTint(kAmber, c.backgroundCard); },
     [](const AppThemeColors &c) { return c.backgroundCard; }},
};

} // namespace

// Every theme in both brightnesses, as the screens get it (the desktop-tuned
// palette both editions use) and as the catalogue defines it.
TEST(TextContrastTest, EveryTextPairReadsAtAALevelInEveryThemeAndBrightness)
{
    for (const AppTheme &theme : AppThemes::all()) {
        for (const bool dark : {false, true}) {
            const AppThemeColors &catalogue = dark ? theme.dark : theme.light;
            const AppThemeColors screens = DesktopDesign::palette(dark, catalogue, theme.id);
            for (const auto &[source, palette] : {std::pair{"screens", &screens}, std::pair{"catalogue", &catalogue}}) {
                for (const TextPair &pair : kPairs) {
                    // The catalogue's own text roles are the designed ones;
                    // only its fills carry text that this app chooses.
                    if (palette == &catalogue && QString::fromLatin1(pair.name).contains(QLatin1String(" text ")))
                        continue;
                    const double ratio = ColorMath::contrast(pair.text(*palette), pair.fill(*palette));
                    EXPECT_GE(ratio, ColorMath::kReadableContrast)
                        << theme.id.toStdString() << (dark ? " dark " : " light ") << source << ": " << pair.name
                        << " is " << ratio << ":1 (" << pair.text(*palette).name().toStdString() << " on "
                        << pair.fill(*palette).name().toStdString() << ")";
                }
            }
        }
    }
}

TEST(TextContrastTest, OnPrimaryStaysWhiteWhereWhiteReads)
{
    const AppThemeColors emeraldLight = DesktopDesign::palette(false, AppThemes::defaultTheme().light, "emerald_teal");
    EXPECT_EQ(emeraldLight.onPrimary, QColor(Qt::white));
    // The night teal is lighter than white text allows: the ink takes over.
    const AppThemeColors emeraldDark = DesktopDesign::palette(true, AppThemes::defaultTheme().dark, "emerald_teal");
    EXPECT_LT(ColorMath::contrast(Qt::white, emeraldDark.primary), ColorMath::kReadableContrast);
    EXPECT_EQ(emeraldDark.onPrimary, QColor(0xFF0B110F));
}

TEST(TextContrastTest, TextOnPicksWhiteThenInkThenBlack)
{
    struct Case {
        QRgb fill;
        QRgb expected;
    };
    const Case cases[] = {
        {0xFF0A4D4E, 0xFFFFFFFF}, // dark teal: white reads
        {0xFF767676, 0xFFFFFFFF}, // the lightest grey white still reads on (4.54:1)
        {0xFF5A9496, 0xFF0B110F}, // light teal: white is 3.4:1
        {0xFF7A7A7A, 0xFF000000}, // neither white nor the ink reach 4.5:1; black does
        {0xFFFFFFFF, 0xFF0B110F},
    };
    for (const Case &c : cases) {
        const QColor text = ColorMath::textOn(QColor(c.fill));
        EXPECT_EQ(text, QColor(c.expected)) << QColor(c.fill).name().toStdString();
        EXPECT_GE(ColorMath::contrast(text, QColor(c.fill)), ColorMath::kReadableContrast);
    }
}

// Words laid on a gradient read on both of its ends: white, else the ink,
// else white over a black scrim no stronger than it needs; a softened second
// line only where it still reads. The rows are the library's section cards.
TEST(TextContrastTest, WordsOnAGradientReadOnBothOfItsEnds)
{
    struct Case {
        const char *name;
        QRgb from;
        QRgb to;
        QRgb text;
        bool scrim;
    };
    const Case cases[] = {
        {"hadith blue: white 2.5, the ink 4.0 at the ends", 0xFF54A8FF, 0xFF2E6FD9, 0xFFFFFFFF, true},
        {"duas violet: white 3.4, the ink 3.3", 0xFFA66BFF, 0xFF7B3FE0, 0xFFFFFFFF, true},
        {"seerah orange", 0xFFFF8A5B, 0xFFE6572E, 0xFF0B110F, false},
        {"books turquoise", 0xFF2DE0D1, 0xFF15A69B, 0xFF0B110F, false},
        {"a dark teal", 0xFF0A4D4E, 0xFF1B6B6C, 0xFFFFFFFF, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const ColorMath::GradientText look = ColorMath::textAcross(QColor(c.from), QColor(c.to), 0.85);
        EXPECT_EQ(look.text, QColor(c.text));
        EXPECT_EQ(look.scrim.alpha() > 0, c.scrim);
        for (const QColor &line : {look.text, look.softText}) {
            for (const QRgb end : {c.from, c.to}) {
                const QColor fill = ColorMath::over(look.scrim, QColor(end));
                EXPECT_GE(ColorMath::contrast(ColorMath::over(line, fill), fill), ColorMath::kReadableContrast)
                    << line.name(QColor::HexArgb).toStdString() << " on " << fill.name().toStdString();
            }
        }
        if (c.scrim) {
            // One step fainter and white no longer reads on the lighter end.
            const QColor fainter(0, 0, 0, look.scrim.alpha() - 1);
            EXPECT_LT(ColorMath::contrast(Qt::white, ColorMath::over(fainter, QColor(c.from))),
                      ColorMath::kReadableContrast);
        }
    }
}

// Words on a diagonal band read on the shades under them, not only on its
// two ends: words at the dark start of a band running to gold need nothing,
// words reaching its light middle need a scrim; and a blend whose middle is
// darker than both ends (red to green) takes no dark ink that reads only on
// the ends.
TEST(TextContrastTest, WordsOnADiagonalBandReadOnEveryShadeUnderThem)
{
    const QList<QColor> travel{QColor(0xFF2E5580), QColor(0xFF5B7BA6), QColor(0xFFE9B36A)};
    struct Case {
        const char *name;
        QList<QColor> stops;
        QRectF words;
        QRgb text;
        bool scrim;
    };
    const Case cases[] = {
        {"the travel band's dark start", travel, {24, 16, 110, 30}, 0xFFFFFFFF, false},
        {"the travel band to its middle", travel, {56, 16, 150, 52}, 0xFFFFFFFF, true},
        {"red to green: the ink 4.8 and 6.8 at the ends, 3.1 between", {QColor(0xFFFF0000), QColor(0xFF00B400)},
         {0, 0, 390, 100}, 0xFFFFFFFF, true},
    };
    const QSizeF band(390, 100);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const ColorMath::GradientText look =
            ColorMath::textAcross(ColorMath::diagonalShadesUnder(c.stops, band, c.words), 0.72);
        EXPECT_EQ(look.text, QColor(c.text));
        EXPECT_EQ(look.scrim.alpha() > 0, c.scrim);
        // Every shade under the words, worked out here from the band's own
        // stops (the middle one halfway along the diagonal).
        const double length = band.width() * band.width() + band.height() * band.height();
        for (int i = 0; i <= 40; ++i) {
            const QPointF at = c.words.topLeft() + (c.words.bottomRight() - c.words.topLeft()) * i / 40.0;
            const double t = (at.x() * band.width() + at.y() * band.height()) / length;
            const QColor middle = c.stops.size() == 3 ? c.stops[1] : ColorMath::lerp(c.stops[0], c.stops[1], 0.5);
            const QColor shade = t <= 0.5 ? ColorMath::lerp(c.stops.first(), middle, t * 2)
                                          : ColorMath::lerp(middle, c.stops.last(), (t - 0.5) * 2);
            const QColor fill = ColorMath::over(look.scrim, shade);
            for (const QColor &line : {look.text, look.softText})
                EXPECT_GE(ColorMath::contrast(ColorMath::over(line, fill), fill), ColorMath::kReadableContrast)
                    << line.name(QColor::HexArgb).toStdString() << " on " << fill.name().toStdString();
        }
    }
    // The two-colour form looks between the ends too.
    EXPECT_GT(ColorMath::textAcross(QColor(0xFFFF0000), QColor(0xFF00B400), 1).scrim.alpha(), 0);
}
