-- The Quran pack's tables. The shipped pack (build_pack.py) and the tests'
-- small packs are both made from this file, so the two cannot drift apart.

CREATE TABLE chapters (
  id INTEGER PRIMARY KEY,            -- 1..114
  name_simple TEXT NOT NULL,         -- transliterated name
  name_arabic TEXT NOT NULL,
  verses_count INTEGER NOT NULL,
  first_page INTEGER NOT NULL,
  last_page INTEGER NOT NULL
);

-- One row per chapter part of a juz; ordinal keeps the order the ranges are
-- listed in.
CREATE TABLE juz_verse_mappings (
  juz_number INTEGER NOT NULL,
  ordinal INTEGER NOT NULL,
  chapter TEXT NOT NULL,             -- chapter number in decimal
  verse_range TEXT NOT NULL,         -- "first-last"
  PRIMARY KEY (juz_number, ordinal)
);

CREATE TABLE quran_verses (
  id INTEGER PRIMARY KEY,            -- running ayah id, 1..6236 in the mushaf's order
  chapter_id INTEGER NOT NULL,
  verse_number INTEGER NOT NULL,
  verse_key TEXT NOT NULL,
  page_number INTEGER NOT NULL,      -- the page the ayah starts on
  juz_number INTEGER NOT NULL,
  hizb_number INTEGER NOT NULL
);
CREATE UNIQUE INDEX quran_verses_by_chapter ON quran_verses (chapter_id, verse_number);

-- Every glyph of the mushaf: the words of an ayah and its end marker. The
-- ayah's own fields are repeated so that a word row alone builds its ayah.
CREATE TABLE quran_words (
  id INTEGER PRIMARY KEY,
  verse_id INTEGER NOT NULL,
  verse_key TEXT NOT NULL,
  verse_number INTEGER NOT NULL,
  hizb_number INTEGER NOT NULL,
  juz_number INTEGER NOT NULL,
  position INTEGER NOT NULL,
  char_type_name TEXT NOT NULL,      -- "word", or "end" for the ayah-end marker
  text_uthmani TEXT NOT NULL,
  text_qpc_hafs TEXT NOT NULL,
  code_v2 TEXT NOT NULL DEFAULT '',
  page_number INTEGER NOT NULL,
  line_number INTEGER NOT NULL,
  audio_url TEXT,
  translation TEXT                   -- word-by-word meaning: text, "{}" or a JSON object with "text"
);
CREATE INDEX quran_words_by_page ON quran_words (page_number);
CREATE INDEX quran_words_by_verse ON quran_words (verse_id, position);

-- Ayah translations; resource 131 is the base translation.
CREATE TABLE translations (
  resource_id INTEGER NOT NULL,
  verse_id INTEGER NOT NULL,
  text TEXT NOT NULL,
  PRIMARY KEY (resource_id, verse_id)
);

CREATE TABLE reciters (
  id INTEGER PRIMARY KEY,
  sort_order INTEGER NOT NULL,       -- display order
  name TEXT NOT NULL,
  style TEXT NOT NULL,
  audio_folder TEXT,                 -- MP3 folder of an imported reciter
  per_ayah_files INTEGER NOT NULL DEFAULT 0,
  available INTEGER NOT NULL DEFAULT 1
);

-- Ayah and word timings of reciters whose recordings are one file per ayah:
-- times count from the start of the ayah's own file; segments is a JSON list
-- of [word position, start, end].
CREATE TABLE reciter_verse_timings (
  reciter_id INTEGER NOT NULL,
  chapter_id INTEGER NOT NULL,
  verse_number INTEGER NOT NULL,
  timestamp_from INTEGER NOT NULL,
  timestamp_to INTEGER NOT NULL,
  segments TEXT NOT NULL DEFAULT '[]',
  PRIMARY KEY (reciter_id, chapter_id, verse_number)
);
