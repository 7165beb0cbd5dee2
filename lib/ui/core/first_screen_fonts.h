#pragma once

#include <QFont>
#include <QImage>
#include <QList>
#include <QMap>
#include <QRawFont>
#include <QString>

#include <vector>

class QQuickWindow;

// The typefaces the first screen drew with, remembered from one start to
// the next. Setting up a typeface (matching it, opening its face) and
// drawing its glyphs the first time is most of what a screen's text costs,
// and a text sets its typeface up only as it is laid out. The daily start
// waits for the QML engine to read the screen's files before it lays out
// anything: in that wait, it sets up what the last start's first screen
// used, so the screen's texts find their typefaces ready.
//
// What is kept is each typeface with the characters drawn in it, and the
// glyphs the screen drew with the quarter of a pixel each started at (a
// glyph's picture is made once for each quarter it is drawn at), not the
// texts. The file is read as untrusted input: a damaged, foreign or
// oversized one is ignored and later replaced.
class FirstScreenFonts {
public:
    // file: where the typefaces are kept between starts (read at once).
    explicit FirstScreenFonts(QString file);

    // Sets up the next kept typeface of a text that showed, holds it (it
    // stays set up while held) and draws its glyphs kept at a whole pixel;
    // once all are, draws each typeface's glyphs kept at the other quarters,
    // then shapes each typeface's characters. False once nothing is left. A
    // little at a time, so that the thread's other work can go between.
    bool warmNext();
    // Keeps the typefaces of the window's texts, for the next start
    // (the file is written only when they changed), and lets go of those
    // held since warmNext().
    void remember(const QQuickWindow &window);

    struct Face {
        QString font; // QFont::toString()
        QString characters;
        // By the family a glyph came from (the typeface's own or one it
        // fell back to): glyph index * 8 + the quarter of a device pixel it
        // started at (0 to 4: just short of the next pixel counts apart).
        QMap<QString, QList<quint32>> glyphs;
        // Whether a text in it showed; those of hidden texts and of
        // FontMetrics are only laid out or measured.
        bool shown = true;
        bool operator==(const Face &) const = default;
    };
    struct Kept {
        QList<Face> faces;
        // Device pixels per logical one where the glyphs were drawn.
        double ratio = 1;
        bool operator==(const Kept &) const = default;
    };
    // The typefaces the window's texts are laid out in (hidden ones too:
    // they are laid out all the same) and those its FontMetrics measure,
    // each once, in a fixed order; glyphs only of the texts that show.
    static Kept facesOf(const QQuickWindow &window);
    static Kept read(const QString &file);

private:
    // Whether any glyph was drawn.
    bool draw(const QRawFont &font, const QList<quint32> &glyphs, bool wholePixel);
    // Sets up the typeface and the faces it falls back to for its
    // characters, holds it and draws its glyphs kept at a whole pixel.
    void setUp(const Face &face);

    QString m_file;
    Kept m_read;
    // The kept typefaces set up, in the order they were.
    std::vector<QFont> m_held;
    // Per kept typeface, the faces its characters were drawn from, by family.
    std::vector<QMap<QString, QRawFont>> m_fonts;
    // The kept typefaces of texts that showed, in the order they are set up.
    std::vector<qsizetype> m_order;
    qsizetype m_next = 0;
    qsizetype m_drawn = 0;
    qsizetype m_shaped = 0;
    QImage m_scrap;
};
