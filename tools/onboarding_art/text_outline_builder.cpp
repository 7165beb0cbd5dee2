// text_outline_builder FONT_FILE OUTPUT_SVG TEXT
// Shapes TEXT (UTF-8) in the typeface of FONT_FILE and writes its outlines,
// filled white, as an SVG whose view box fits them with a small margin.
#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QSvgGenerator>

#include <cmath>
#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: text_outline_builder FONT_FILE OUTPUT_SVG TEXT\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int id = QFontDatabase::addApplicationFont(QString::fromLocal8Bit(argv[1]));
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    if (id < 0 || families.isEmpty()) {
        std::fprintf(stderr, "cannot load the face %s\n", argv[1]);
        return 1;
    }
    QFont font(families.first());
    font.setPixelSize(96);
    // The face's own weight: the file holds one style.
    font.setStyleStrategy(QFont::PreferOutline);

    QPainterPath path;
    path.addText(0, 0, font, QString::fromUtf8(argv[3]));
    const QRectF bounds = path.boundingRect();
    if (bounds.isEmpty()) {
        std::fprintf(stderr, "the face draws nothing of the text\n");
        return 1;
    }
    const double margin = 6;
    const QRectF box = bounds.adjusted(-margin, -margin, margin, margin);
    const QSize size(int(std::ceil(box.width())), int(std::ceil(box.height())));

    QSvgGenerator svg;
    svg.setFileName(QString::fromLocal8Bit(argv[2]));
    svg.setSize(size);
    svg.setViewBox(QRectF(QPointF(0, 0), QSizeF(size)));
    QPainter painter;
    if (!painter.begin(&svg))
        return 1;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(-box.topLeft());
    painter.fillPath(path, Qt::white);
    painter.end();
    return QFile::exists(QString::fromLocal8Bit(argv[2])) ? 0 : 1;
}
