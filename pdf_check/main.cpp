// miqvera-pdf-check <file>: opens the PDF as the reader's viewer does (the
// document, then every page's size, which the viewer reads to lay its pages
// out) and exits 0 when that worked and every page is of a size the viewer
// can draw. The application runs it before it shows a book and kills it when
// it takes too long.

#include <QCoreApplication>
#include <QPdfDocument>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace {

// The application gives up long before this; the process ends itself in case
// the application went away without killing it, as a looping document would
// otherwise keep it busy for good.
constexpr std::chrono::seconds kOwnLimit{30};

enum Exit { Opened = 0, Unreadable = 1, Usage = 2, OutOfTime = 3 };

// The viewer draws a whole page into one picture, at up to ten times its
// size in points (its largest zoom) and four bytes a pixel: 400 bytes a
// square point. A page of this area (an A3 sheet fits) costs 400 MiB there;
// a page of 200 by 200 inches, which a file of a few hundred bytes can
// declare, would cost 80 GB there, and gigabytes already at the viewer's
// first drawing, before it fits the page to the window.
constexpr double kMaxPageArea = 1024.0 * 1024.0;
// The longest side the format itself allows (200 inches); a thin strip
// within the area is still refused past it.
constexpr double kMaxPageSide = 14400;

bool drawable(const QSizeF &points)
{
    const double width = points.width();
    const double height = points.height();
    if (!std::isfinite(width) || !std::isfinite(height))
        return false;
    return width <= kMaxPageSide && height <= kMaxPageSide && width * height <= kMaxPageArea;
}

} // namespace

int main(int argc, char **argv)
{
    std::thread([] {
        std::this_thread::sleep_for(kOwnLimit);
        std::_Exit(OutOfTime);
    }).detach();

    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() != 2) {
        std::fputs("usage: miqvera-pdf-check <file>\n", stderr);
        return Usage;
    }
    QPdfDocument document;
    if (document.load(arguments.at(1)) != QPdfDocument::Error::None
        || document.status() != QPdfDocument::Status::Ready)
        return Unreadable;
    for (int page = 0; page < document.pageCount(); ++page) {
        if (!drawable(document.pagePointSize(page)))
            return Unreadable;
    }
    return Opened;
}
