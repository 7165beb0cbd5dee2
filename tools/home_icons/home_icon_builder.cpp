// home_icon_builder SOURCE_FOLDER OUTPUT_FOLDER SIZE (NAME=GLYPH=RRGGBB)...
// Renders SOURCE_FOLDER/GLYPH.svg at SIZE × SIZE in the colour into
// OUTPUT_FOLDER/NAME.png (the glyphs are drawn in currentColor).
#include <QByteArray>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

// Returns 2 for bad arguments or an output folder that cannot be made, and 1 when a glyph cannot
// be read, parsed or saved. Icons are written one at a time, so those before a failure remain.
int main(int argc, char **argv)
{
    if (argc < 5) {
        std::fprintf(stderr, "usage: home_icon_builder SOURCE OUTPUT SIZE NAME=GLYPH=RRGGBB...\n");
        return 2;
    }
    // Must be set before the application object, which loads its platform plugin on construction;
    // offscreen needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QDir source(QString::fromLocal8Bit(argv[1]));
    const QDir output(QString::fromLocal8Bit(argv[2]));
    // toInt gives 0 for text that is not a number, which the range check below rejects.
    const int size = QByteArray(argv[3]).toInt();
    if (size <= 0 || size > 1024 || !QDir().mkpath(output.path()))
        return 2;
    for (int i = 4; i < argc; ++i) {
        const QStringList parts = QString::fromLocal8Bit(argv[i]).split(QLatin1Char('='));
        // value(2) yields an empty string when the part is missing, so this is harmless before the
        // count is checked.
        const QString colour = QLatin1Char('#') + parts.value(2);
        if (parts.size() != 3 || !QColor::isValidColorName(colour)) {
            std::fprintf(stderr, "bad icon: %s\n", argv[i]);
            return 2;
        }
        QFile file(source.filePath(parts[1] + QStringLiteral(".svg")));
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "missing glyph: %s\n", qPrintable(file.fileName()));
            return 1;
        }
        QByteArray svg = file.readAll();
        // Done on the raw text, so the renderer parses a concrete colour.
        svg.replace("currentColor", colour.toLatin1());
        QSvgRenderer renderer(svg);
        if (!renderer.isValid())
            return 1;
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds uninitialised pixels.
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter);
        // The painter has to let go of the image before it is saved.
        painter.end();
        if (!image.save(output.filePath(parts[0] + QStringLiteral(".png"))))
            return 1;
    }
    return 0;
}
