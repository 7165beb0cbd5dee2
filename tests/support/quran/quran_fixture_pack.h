#pragma once

#include <QString>
#include <QTemporaryDir>

#include <memory>

class AssetBundle;
class ContentPackService;

// A small Quran pack made from the shipped pack's schema (tools/quran_pack/
// schema.sql), so that the two cannot drift apart:
//
// - all 114 chapters with their real names, ayah counts and pages; all 30 juz
//   with their real mappings, juz 1's two chapters stored as 2 then 1;
// - ayahs with words and the base translation (131) on these pages only:
//   page 1: chapter 1 (real text), opening on line 1, lines 1..8;
//   page 2: 2:1..2:5, chapter 2 opening on line 3 (heading on lines 1-2);
//           2:5 runs over to page 3;
//   page 3: the rest of 2:5, then 2:6 and 2:7;
//   page 106: 5:1 and 5:2, chapter 5 opening on line 2;
//   page 187: 8:75 on lines 1-2, chapter 9 opening on line 4;
//   pages 299, 300, 301: 18:46..53, 18:54..61, 18:62..74 over lines 1..15;
//   page 604: chapters 112, 113 and 114 (real text) opening on lines 3, 7, 12;
//   words of pages 1..3 carry private-use glyph codes, the others none; the
//   first word of each ayah of page 1 has a meaning as text, the second "{}",
//   the third {"text": ...}; every word of chapter 112 has its real meaning
//   (chapters 113 and 114 none);
// - reciters, in this order: 7 and 9999 (recitation service), 10001 imported
//   per ayah, 10002 imported per chapter, 10003 unavailable, 10004 with an
//   empty folder, 200 the special reciter with timings for chapter 1.
void buildQuranFixturePack(const QString &path);

// The fixture pack installed and ready, as the application's "quranPack".
struct InstalledQuranFixture {
    InstalledQuranFixture();
    ~InstalledQuranFixture();

    QTemporaryDir dir;
    std::unique_ptr<AssetBundle> assets;
    std::shared_ptr<ContentPackService> pack;
    // The installed file (for tests that change it under the pack).
    QString installedPath() const;
    // Readies the pack (the fixture starts unready).
    void ready();
};

// The verse id of a chapter's ayah, as the pack numbers them.
qint64 quranVerseId(int chapter, int ayah);
