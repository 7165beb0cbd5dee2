#pragma once

#include <QQuickWindow>
#include <QTest>

#include <memory>

#include "data/repositories/quran/quran_reading_local_storage.h"
#include "data/repositories/quran/quran_reading_repository.h"
#include "data/repositories/quran/quran_repository.h"
#include "data/services/quran/mushaf_page_drawings.h"
#include "data/services/quran/quran_audio_player.h"
#include "data/services/quran/quran_font_loader.h"
#include "phone_at_rest.h"
#include "phone_screen_test.h"
#include "quran/fake_audio_backend.h"
#include "quran/quran_fixture_pack.h"
#include "quran/scripted_quran_repository.h"
#include "ui/features/quran_reader/view_models/translation_reader_model.h"

// Quran screens in the phone's navigator over the fixture pack, a reading
// record of their own and a silent player, with the sheets they open.
class QuranPhoneScreenTest : public PhoneScreenTest {
protected:
    void registerServices() override
    {
        sl.registerLazySingleton<QuranRepository>(
            [this]() { return std::make_shared<ScriptedQuranRepository>(fixture.pack); });
        sl.registerLazySingleton<QuranReadingRepository>([this]() { return reading; });
        sl.registerFactory<QuranAudioPlayer>([this]() {
            backend = std::make_shared<FakeAudioBackend>();
            return std::make_shared<QuranAudioPlayer>(backend);
        });
        // The mushaf the reader opens sets its pages without fonts from a host.
        sl.registerLazySingleton<QuranFontLoader>([]() { return std::make_shared<QuranFontLoader>(); });
        sl.registerLazySingleton<MushafPageDrawings>([]() { return std::make_shared<MushafPageDrawings>(QuranSources{}); });
    }

    // The translation reader on the ayah, once its chapter has loaded.
    void openReader(int chapter, int ayah, const QString &surahName = QStringLiteral("Al-Fatihah"))
    {
        const QVariantMap args{{QStringLiteral("surahName"), surahName},
                               {QStringLiteral("chapter"), chapter},
                               {QStringLiteral("ayah"), ayah}};
        pending.push_back(std::make_unique<QCoro::Task<PhoneNavigator::Result>>(
            nav().resetTo(QStringLiteral("QuranTranslationScreen"), args, PageTransitions::Instant)));
        settle();
        EXPECT_TRUE(QTest::qWaitFor([this] { return !reader()->loading(); }));
        waitForRowsPlaced(harness.window());
    }
    TranslationReaderModel *reader() const
    {
        return nav().currentPage()->property("model").value<TranslationReaderModel *>();
    }

    // Anywhere in the window's items, the sheets, dialogs and repeated rows included.
    QQuickItem *anywhere(const QString &name) const
    {
        return QuickViewHarness::itemBelow(harness.window()->contentItem(), name);
    }
    bool tap(const QString &name)
    {
        QQuickItem *target = anywhere(name);
        if (!target)
            return false;
        harness.click(target);
        waitForPhoneAtRest(harness.window());
        return true;
    }
    QString textOf(const QString &name) const
    {
        QQuickItem *found = anywhere(name);
        return found ? found->property("text").toString() : QStringLiteral("<none>");
    }

    InstalledQuranFixture fixture;
    std::shared_ptr<FakeAudioBackend> backend;
    std::shared_ptr<QuranReadingRepository> reading =
        std::make_shared<QuranReadingRepository>(std::make_shared<QuranReadingLocalStorage>(), SystemClock::instance());
};
