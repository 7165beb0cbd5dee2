/*
 * Builds the bodies a test serves as page drawings, chapter glyphs and a sign-in page.
 * pageDrawing() computes a grid of word boxes and varies the fill markup from word to word; the
 * other two return fixed bytes.
 */
#include "quran/quran_fixture_drawings.h"

namespace quran_drawings {

QString pageDrawing(int surah, int words, int wordsPerAyah)
{
    constexpr int perLine = 8;
    // Rounds up so that a part-filled last line still gets its height: 60 words make 8 lines and a
    // drawing 340 high.
    const int lines = (words + perLine - 1) / perLine;
    QString svg = QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"400\" height=\"%1\" "
                                 "viewBox=\"0 0 400 %1\">\n")
                      .arg(40 * lines + 20);
    for (int word = 0; word < words; ++word) {
        const int ayah = word / wordsPerAyah + 1;
        // Words run from right to left: word 0 sits at x 360, word 7 at 45, and word 8 starts the
        // next line at y 60.
        const int x = 360 - (word % perLine) * 45;
        const int y = 20 + (word / perLine) * 40;
        svg += QStringLiteral("<g id=\"md-word-%1\" class=\"word\" data-surah=\"%2\" data-aya=\"%3\">")
                   .arg(word + 1)
                   .arg(surah, 3, 10, QLatin1Char('0'))
                   .arg(ayah, 3, 10, QLatin1Char('0'));
        const QString box = QStringLiteral("M%1 %2h30v24h-30z").arg(x).arg(y);
        // The markup repeats every four words, so any four words in a row cover all the forms.
        switch (word % 4) {
        case 0: svg += QStringLiteral("<path d=\"%1\" fill=\"#1A2C29\"/>").arg(box); break;
        case 1: svg += QStringLiteral("<path fill=\"222\" d=\"%1\"/>").arg(box); break;
        case 2:
            svg += QStringLiteral("<path d=\"%1\"/><g class=\"mark\"><path d=\"M%2 %3h4v4h-4z\" fill=\"none\"/></g>")
                       .arg(box)
                       .arg(x)
                       .arg(y - 6);
            break;
        default: svg += QStringLiteral("<path d=\"%1\" style=\"fill:#333333\"/>").arg(box); break;
        }
        svg += QStringLiteral("</g>\n");
    }
    svg += QStringLiteral("</svg>\n");
    return svg;
}

QByteArray chapterGlyph()
{
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"200\" height=\"60\" viewBox=\"0 0 200 60\">"
           "<path d=\"M10 10h180v40H10z\" fill=\"#101010\"/></svg>";
}

QByteArray htmlPage()
{
    return "<!DOCTYPE html><html><head><title>Sign in</title></head><body>Sign in to the network</body></html>";
}

} // namespace quran_drawings
