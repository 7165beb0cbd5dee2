#pragma once

#include <QFile>
#include <QQmlEngine>
#include <QQuickView>
#include <QString>

#include <chrono>
#include <initializer_list>
#include <memory>

#include "checkout_path.h"
#include "data/repositories/quran/quran_repository.h"
#include "data/services/quran/quran_font_loader.h"
#include "desktop_view_assets.h"
#include "offscreen_gui.h"
#include "preferences/preferences.h"
#include "quran/quran_fixture_pack.h"
#include "quran/quran_fixture_server.h"
#include "temporary_documents.h"
#include "ui/core/app_fonts.h"
#include "ui/core/root_providers.h"
#include "utils/service_locator.h"

// What the mushaf's benchmarks draw on: the Quran test kit's pack, the kit's
// page fonts served by the fixture host, the repository and font loader the
// screens find in the locator, over preferences and providers of their own,
// and a white window of a phone's width to show the pages in. An error leaves
// its reason in `error` for the benchmark to skip with.
struct MushafBenchScene {
    TemporaryDocuments documents;
    Preferences preferences{documents.filePath(QStringLiteral("preferences.sqlite"))};
    RootProviders providers;
    InstalledQuranFixture fixture;
    QuranFixtureServer server;
    std::shared_ptr<QuranRepository> repository;
    std::shared_ptr<QuranFontLoader> fonts;
    QQuickView view;
    QString error;

    explicit MushafBenchScene(std::initializer_list<int> fontPages)
    {
        Preferences::setShared(&preferences);
        RootProviders::setCurrent(&providers);
        fixture.ready();
        for (int page : fontPages) {
            QFile font(checkoutPath(MIQVERA_QURAN_PAGE_FONTS "/p%1.ttf").arg(page));
            if (!font.open(QIODevice::ReadOnly)) {
                error = QStringLiteral("the kit's page fonts are missing");
                return;
            }
            server.setAnswer(QuranFixtureServer::Host::pageFonts,
                             QStringLiteral("/fonts/quran/hafs/v2/ttf/p%1.ttf").arg(page),
                             {200, font.readAll(), "font/ttf"});
        }
        repository = std::make_shared<QuranRepository>(fixture.pack, server.sources());
        fonts = std::make_shared<QuranFontLoader>(server.sources(), AppFonts::quran());
        sl.reset();
        sl.registerLazySingleton<QuranRepository>([this]() { return repository; });
        sl.registerLazySingleton<QuranFontLoader>([this]() { return fonts; });
    }

    // Shows the window, 390 wide, and waits until it is exposed.
    void showView(int height, std::chrono::milliseconds limit)
    {
        useDesktopAssets(*view.engine());
        view.resize(390, height);
        view.setColor(Qt::white);
        view.show();
        spinEventsUntil([this] { return view.isExposed(); }, limit);
    }
};
