#pragma once

#include <QFont>
#include <QImage>
#include <QList>
#include <QString>
#include <QTextLayout>

#include <memory>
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
// What is kept is each typeface with the characters drawn in it, not the
// texts. The file is read as untrusted input: a damaged, foreign or
// oversized one is ignored and later replaced.
class FirstScreenFonts {
public:
    // file: where the typefaces are kept between starts (read at once).
    explicit FirstScreenFonts(QString file);

    // Sets up the next kept typeface with its characters and holds it (it
    // stays set up while held); once all are, draws their characters again
    // at the other quarters of a pixel that text places glyphs at. False
    // once nothing is left. A little at a time, so that the thread's other
    // work can go between.
    bool warmNext();
    // Keeps the typefaces of the window's visible texts, for the next start
    // (the file is written only when they changed), and lets go of those
    // held since warmNext().
    void remember(const QQuickWindow &window);

    struct Face {
        QString font; // QFont::toString()
        QString characters;
        bool operator==(const Face &) const = default;
    };
    // The typefaces of the window's visible texts, each once, in a fixed order.
    static QList<Face> facesOf(const QQuickWindow &window);
    static QList<Face> read(const QString &file);

private:
    QString m_file;
    QList<Face> m_read;
    // Each laid out once; they hold their typefaces set up.
    std::vector<std::unique_ptr<QTextLayout>> m_layouts;
    qsizetype m_next = 0;
    // The fraction of a pixel the kept characters are drawn at next, in
    // quarters, once each typeface is set up.
    int m_quarter = 1;
    std::size_t m_drawn = 0;
    QImage m_scrap;
};
