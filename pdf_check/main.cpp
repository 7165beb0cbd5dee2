// miqvera-pdf-check <file>: opens the PDF as the reader's viewer does (the
// document, then every page's size, which the viewer reads to lay its pages
// out) and exits 0 when that worked. The application runs it before it shows
// a book and kills it when it takes too long.

#include <QCoreApplication>
#include <QPdfDocument>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace {

// The application gives up long before this; the process ends itself in case
// the application went away without killing it, as a looping document would
// otherwise keep it busy for good.
constexpr std::chrono::seconds kOwnLimit{30};

enum Exit { Opened = 0, Unreadable = 1, Usage = 2, OutOfTime = 3 };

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
    // The viewer shows the pages that have a size; this only has to finish in time.
    for (int page = 0; page < document.pageCount(); ++page)
        document.pagePointSize(page);
    return Opened;
}
