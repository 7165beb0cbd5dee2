#pragma once

#include <QHash>
#include <QString>

#include <QCoroTask>

#include <memory>

#include "data/services/quran/quran_sources.h"

class HttpClient;

// The mushaf's page drawings for the image pages: from memory, else from
// the disk cache, else from the backend's public storage (then kept in both).
// Only a drawing the SVG renderer can draw is kept or answered, so an error
// page or an empty answer never becomes a blank page for good. One instance
// for the process; its memory copy is never emptied.
class MushafPageDrawings {
public:
    struct Result {
        // The drawing; empty when there is none.
        QString svg;
        // What to show instead; empty with no drawing means the answer was
        // not a drawing.
        QString error;
    };

    static const QString &offlineMessage();

    explicit MushafPageDrawings(QuranSources sources = {}, std::shared_ptr<HttpClient> http = nullptr);
    ~MushafPageDrawings();
    MushafPageDrawings(const MushafPageDrawings &) = delete;
    MushafPageDrawings &operator=(const MushafPageDrawings &) = delete;

    // The drawing held in memory, if any (a page shown before opens at once).
    QString cached(int page) const { return m_pages.value(page); }
    QCoro::Task<Result> load(int page);

private:
    QuranSources m_sources;
    std::shared_ptr<HttpClient> m_http;
    QHash<int, QString> m_pages;
};
