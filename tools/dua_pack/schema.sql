-- The du'a pack: categories of du'a and of feelings, and their du'a in
-- reading order. The shipped pack and the tests' packs are both made from
-- this file. A du'a's id is what a bookmark stores, so it stays the same
-- across rebuilds and pack versions.

CREATE TABLE meta (
    key   TEXT PRIMARY KEY NOT NULL,
    value TEXT
);

CREATE TABLE categories (
    name     TEXT PRIMARY KEY NOT NULL,
    kind     TEXT NOT NULL CHECK (kind IN ('dua', 'feeling')),
    position INTEGER NOT NULL
);

CREATE TABLE duas (
    id              INTEGER PRIMARY KEY NOT NULL,
    category        TEXT NOT NULL REFERENCES categories (name),
    position        INTEGER NOT NULL,
    title           TEXT,
    arabic          TEXT,
    transliteration TEXT,
    translation     TEXT,
    reference       TEXT,
    hadith_arabic   TEXT,
    virtue          TEXT,
    explanation     TEXT
);

CREATE INDEX duas_by_category ON duas (category, position);

-- A feeling's du'a is always read with its title, Arabic and translation.
CREATE TRIGGER feeling_dua_complete BEFORE INSERT ON duas
WHEN (SELECT kind FROM categories WHERE name = NEW.category) = 'feeling'
     AND (NEW.title IS NULL OR NEW.arabic IS NULL OR NEW.translation IS NULL)
BEGIN
    SELECT RAISE(ABORT, 'a feeling du''a needs a title, Arabic and a translation');
END;
