#pragma once

#include <QDir>
#include <QFile>
#include <QQmlEngine>
#include <QQuickView>
#include <QString>

#include <chrono>
#include <initializer_list>
#include <memory>

#include "asset_bundle/asset_bundle.h"
#include "checkout_path.h"
#include "data/repositories/quran/quran_repository.h"
#include "data/services/content_pack_service.h"
#include "data/services/quran/quran_font_loader.h"
#include "desktop_view_assets.h"
#include "offscreen_gui.h"
#include "preferences/preferences.h"
#include "quran/quran_fixture_pack.h"
#include "quran/quran_fixture_server.h"
#include "task_wait.h"
#include "temporary_documents.h"
#include "ui/core/app_fonts.h"
#include "ui/core/root_providers.h"
#include "utils/service_locator.h"

// What the mushaf's benchmarks draw on: the repository and font loader the
// screens find in the locator, over preferences and providers of their own,
// and a white window of a phone's size to show the pages in. Where the
// verses and fonts come from is the subclass's. An error leaves its reason
// in `error` for the benchmark to skip with.
struct MushafBenchScene {
    TemporaryDocuments documents;
    Preferences preferences{documents.filePath(QStringLiteral("preferences.sqlite"))};
    RootProviders providers;
    std::shared_ptr<QuranRepository> repository;
    std::shared_ptr<QuranFontLoader> fonts;
    QQuickView view;
    QString error;

    MushafBenchScene()
    {
        Preferences::setShared(&preferences);
        RootProviders::setCurrent(&providers);
    }
    MushafBenchScene(const MushafBenchScene &) = delete;
    MushafBenchScene &operator=(const MushafBenchScene &) = delete;

    // The sources the drawings are fetched from: those of the repository.
    const QuranSources &sources() const { return repository->sources(); }

    // Shows the window and waits until it is exposed.
    void showView(QSize size, std::chrono::milliseconds limit)
    {
        useDesktopAssets(*view.engine());
        view.resize(size);
        view.setColor(Qt::white);
        view.show();
        spinEventsUntil([this] { return view.isExposed(); }, limit);
    }

protected:
    void registerQuran()
    {
        sl.reset();
        sl.registerLazySingleton<QuranRepository>([this]() { return repository; });
        sl.registerLazySingleton<QuranFontLoader>([this]() { return fonts; });
    }
};

// The Quran test kit's pack, and the kit's own glyph fonts of the pages
// named, served by the fixture host.
struct KitMushafScene : MushafBenchScene {
    InstalledQuranFixture fixture;
    QuranFixtureServer server;

    explicit KitMushafScene(std::initializer_list<int> fontPages)
    {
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
        registerQuran();
    }
};

// The pack and the Quran face the build ships, as a user meets them: no
// page fonts from a host, so every page is set in the face.
struct ShippedMushafScene : MushafBenchScene {
    std::unique_ptr<AssetBundle> assets;
    std::shared_ptr<ContentPackService> pack;

    ShippedMushafScene()
    {
        assets = std::make_unique<AssetBundle>(AssetBundle::defaultRoot());
        ContentPackOptions options;
        options.documentsFolder = documents.filePath(QStringLiteral("pack"));
        QDir().mkpath(options.documentsFolder);
        options.assets = assets.get();
        pack = std::make_shared<ContentPackService>(
            ContentPackDescriptor{"quran", "assets/content_packs/quran.sqlite", "quran.sqlite"}, options);
        try {
            runTask(pack->ensureReady());
        } catch (const std::exception &failure) {
            error = QStringLiteral("the shipped Quran pack did not install: ") + QString::fromUtf8(failure.what());
            return;
        }
        repository = std::make_shared<QuranRepository>(pack);
        fonts = std::make_shared<QuranFontLoader>(QuranSources{}, AppFonts::quran());
        registerQuran();
    }
};
