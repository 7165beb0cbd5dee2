#pragma once

#include <QHash>
#include <QSet>
#include <QString>

#include <QCoroTask>

#include <memory>
#include <stdexcept>

#include "data/services/quran/quran_sources.h"

class HttpClient;

// A page's font could not be had or registered.
class QuranFontError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Loads the per-page fonts of the mushaf: each page's glyph font comes from
// the font host once per installation, is kept in the documents folder and
// registered once per process. There is one loader per process; start-up
// tells it where fonts come from.
//
// Downloaded and cached bytes are hostile: a body must be a font of bounded
// size and register before it is stored, a cached file that does not
// register is deleted and fetched once more, and a font whose family another
// page or an application face already has is refused (it would take that
// face's place).
class QuranFontLoader {
public:
    static QuranFontLoader &instance();

    // Tests make their own loaders; the application uses instance().
    explicit QuranFontLoader(QuranSources sources = {}, QString fallbackFamily = QString(),
                             std::shared_ptr<HttpClient> http = nullptr);
    ~QuranFontLoader();
    QuranFontLoader(const QuranFontLoader &) = delete;
    QuranFontLoader &operator=(const QuranFontLoader &) = delete;

    // Where fonts come from and the face pages are set in until their own
    // font is ready (the application's Quran face).
    void configure(QuranSources sources, QString fallbackFamily, std::shared_ptr<HttpClient> http = nullptr);

    // Completes when the page's font is registered; callers of one page
    // share one load. Fails with QuranFontError.
    QCoro::Task<void> loadFontForPage(int page);
    bool isPageFontLoaded(int page) const { return m_families.contains(page); }
    // The family the page's font reports once registered, else the fallback.
    QString getFontFamilyForPage(int page) const;
    QString fallbackFamily() const { return m_fallbackFamily; }

private:
    struct PendingLoad;
    struct LoadWaiter;

    void startLoad(int page, std::shared_ptr<PendingLoad> pending);
    QCoro::Task<void> fetchAndLoadFont(int page);
    QCoro::Task<QByteArray> download(int page);
    // Registers the bytes and answers the family they report.
    QString registerFont(int page, const QByteArray &bytes);

    QuranSources m_sources;
    QString m_fallbackFamily;
    std::shared_ptr<HttpClient> m_http;
    QHash<int, QString> m_families;
    QHash<int, std::shared_ptr<PendingLoad>> m_inFlight;
};
