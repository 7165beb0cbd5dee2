#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QTemporaryDir>

#include <memory>
#include <vector>

#include "data/services/quran/reference/quran_reference_service.h"
#include "data/services/quran/reference/quran_topic.h"
#include "data/services/quran/reference/tajweed_rule.h"

class AssetBundle;

// The study reference's assets made for tests, in an asset folder of their
// own under the names the application reads, with an application-support
// folder beside them.
//
// Topics (by id; parent; ayahs as fixture-pack verse ids of these keys):
//    1 Prayer              -       1:5 2:3 1:5
//    2 Times of prayer     1       2:3 2:4
//    3 Prostration         1       2:5
//    4 Humility in prayer  3       2:6 1:5
//    5 Charity             -       2:3
//    6 Zakat               5       2:4
//    7 Giving in secret    5       (none)
//    8 Belief              -       (none)
//    9 Oneness of Allah    8       112:1 112:2 112:3 112:4
//   10 Seeking refuge      8       113:1 114:1
//   11 Guidance            99 (not a topic: a root)   1:6 1:7 2:2
//   12 Mercy               12 (itself)                1:3
//   13 Patience            14 (a loop of two)         2:7
//   14 Gratitude           13                         5:1
//   15 Forgiveness         -       (none)
// Rules: Ghunna, Madd and Qalqalah, with recordings "ghunna.wav",
// "madd.wav" and "qalqalah.wav" (short tones) in the tajweed audio folder.
class QuranReferenceAssets {
public:
    QuranReferenceAssets();
    ~QuranReferenceAssets();

    static QList<QuranTopic> fixtureTopics();
    static QList<TajweedRule> fixtureRules();
    // A rules file of these rules.
    static QByteArray rulesJson(const QList<TajweedRule> &rules);
    // A database of these topics, made with the shipped schema.
    static void writeTopicsDatabase(const QString &path, const QList<QuranTopic> &topics);
    // A mono 16-bit WAV tone of that length.
    static QByteArray tone(int milliseconds);

    QString assetFile(const QString &assetPath) const;
    QString supportFolder() const;
    // The folder the topics database is copied to.
    QString copiesFolder() const;

    void writeTopics(const QList<QuranTopic> &topics);
    void writeRules(const QByteArray &json);
    void removeAsset(const QString &assetPath);

    // A service over these assets and the support folder, as a new start
    // of the application makes it: with an asset bundle of its own, so it
    // reads the files as they are now.
    std::shared_ptr<QuranReferenceService> service();
    // The options such a service is made with.
    QuranReferenceService::Options serviceOptions();

private:
    QTemporaryDir m_dir;
    std::vector<std::unique_ptr<AssetBundle>> m_bundles;
};
