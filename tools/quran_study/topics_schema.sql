-- The study reference's topics database (assets/quran_resources/core/qurantopics.db).
-- The application reads the topics by id and each topic's ayahs by position.

CREATE TABLE topics (
  id INTEGER PRIMARY KEY,
  name TEXT NOT NULL,
  parent_id INTEGER                  -- NULL for a top-level topic
);

CREATE TABLE topic_verses (
  topic_id INTEGER NOT NULL,
  position INTEGER NOT NULL,         -- from 1, the order the ayahs are shown in
  verse_id INTEGER NOT NULL,         -- quran_verses.id of the Quran pack (1..6236)
  PRIMARY KEY (topic_id, position)
);
