#pragma once

#include <QString>

#include <QCoroTask>

#include <memory>

#include "data/services/quran/quran_sources.h"
#include "utils/recently_used.h"

class HttpClient;

// The mushaf's page drawings for the image pages: from memory, else from
// the disk cache, else from the backend's public storage (then kept in both).
// Only a drawing the SVG renderer can draw is kept or answered, so an error
// page or an empty answer never becomes a blank page for good. One instance
// for the process; memory keeps the kKeptPages drawings used last. The disk
// is read and a downloaded drawing tried on a worker thread, never on the
// window's.
class MushafPageDrawings {
public:
    struct Result {
        // The drawing; empty when there is none.
        QString svg;
        // What to show instead; empty with no drawing means the answer was
        // not a drawing.
        QString error;
    };

    static constexpr qsizetype kKeptPages = 12;

    static const QString &offlineMessage();

    explicit MushafPageDrawings(QuranSources sources = {}, std::shared_ptr<HttpClient> http = nullptr);
    ~MushafPageDrawings();
    MushafPageDrawings(const MushafPageDrawings &) = delete;
    MushafPageDrawings &operator=(const MushafPageDrawings &) = delete;

    // The drawing held in memory, if any (a page shown before opens at once).
    QString cached(int page)
    {
        const QString *held = m_pages.use(page);
        return held ? *held : QString();
    }
    qsizetype keptPages() const { return m_pages.size(); }
    QCoro::Task<Result> load(int page);

private:
    QuranSources m_sources;
    std::shared_ptr<HttpClient> m_http;
    RecentlyUsed<int, QString> m_pages{kKeptPages};
};
