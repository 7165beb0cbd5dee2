#pragma once

#include <QList>

#include "domain/models/quran/quran_verse.h"
#include "domain/models/quran/recitation_audio.h"
#include "domain/models/quran/surah.h"

class SqliteDatabase;

// The Quran pack's queries (tools/quran_pack/schema.sql), each answered
// whole from one open database: callers take the database for one call and
// never hold it across a wait. Every read throws SqliteError when the pack
// cannot be read and QuranRecordTypeError on a value of the wrong kind.
namespace quran_pack {

// The translation the pack carries for every ayah.
inline constexpr int kBaseTranslation = 131;
// The most ids one statement binds.
inline constexpr int kIdsPerStatement = 800;

QList<Surah> readSurahs(SqliteDatabase &db);
QList<Juz> readJuzs(SqliteDatabase &db);
QList<Reciter> readReciters(SqliteDatabase &db);
// The chapter's ayahs in order with their words and base translation.
QList<QuranVerse> readChapter(SqliteDatabase &db, int chapter);
// The ayahs with words on the page, each with only those words.
QuranPage readPage(SqliteDatabase &db, int page);
// The ids without duplicates (first occurrence kept), in statements of at
// most kIdsPerStatement.
QList<QList<qint64>> uniqueIdChunks(const QList<qint64> &ids);
// The ayahs of the ids (duplicates dropped, first occurrence kept), in that
// order; ids without words are skipped.
QList<QuranVerse> readVersesByIds(SqliteDatabase &db, const QList<qint64> &ids);
// A per-ayah reciter's ayah and word timings for a chapter, ayah order.
QList<VerseTimings> readReciterTimings(SqliteDatabase &db, qint64 reciter, int chapter);

} // namespace quran_pack
