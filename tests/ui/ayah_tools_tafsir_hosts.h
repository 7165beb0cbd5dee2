#pragma once

#include <QString>

#include <memory>

#include "data/services/quran/quran_tafsir_service.h"
#include "quran/quran_fixture_server.h"

// The fixture hosts with a tafsir service over them that offers two English
// commentaries (169 by default, 168) and an Arabic one (14), each with its
// name on the mirror. The screen tests of the ayah tools, and of the screens
// that open them, answer the commentaries they show through answerTafsir.
class AyahToolsTafsirHosts {
protected:
    static QuranSources tafsirSources(const QuranFixtureServer &server)
    {
        QuranSources sources = server.sources();
        sources.tafsirMirrorOwner = QStringLiteral("mirror-owner");
        sources.tafsirNames.insert(169, {QStringLiteral("Concise Commentary"), QStringLiteral("en-concise")});
        sources.tafsirNames.insert(14, {QStringLiteral("Concise Commentary"), QStringLiteral("ar-concise")});
        sources.tafsirNames.insert(168, {QStringLiteral("Classic Commentary"), QStringLiteral("en-classic")});
        return sources;
    }
    void answerTafsir(qint64 source, const QString &key, const QString &html)
    {
        server.setAnswer(QuranFixtureServer::Host::quranApi, QuranFixtureServer::tafsirPath(source, key),
                         {200, QuranFixtureServer::tafsirBody(html)});
    }

    QuranFixtureServer server;
    std::shared_ptr<QuranTafsirService> tafsir = std::make_shared<QuranTafsirService>(tafsirSources(server));
};
