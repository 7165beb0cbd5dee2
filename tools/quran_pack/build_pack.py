#!/usr/bin/python3
"""Writes the shipped Quran pack (an SQLite file) from the npm packages.

usage: build_pack.py QURAN_EN.json META.json RECITERS.json SCHEMA.sql VERSION OUTPUT.sqlite

QURAN_EN.json is quran-json's text with its English translation, META.json
the lists export_meta.mjs writes from quran-meta. The pack records VERSION in
its user_version and is left in rollback-journal mode: the application opens
it read-only.

No line layout of the printed mushaf exists in these packages, so the line of
each word comes from our own breaker (layout_page): a page's words are spread
by text length over the lines its chapter headings leave free.
"""

import json
import os
import sqlite3
import sys

LINES_PER_PAGE = 15
BASE_TRANSLATION = 131

# The packaged text writes some marks the way one mushaf font expects them;
# the Uthmani form uses the standard code points (the silent-letter mark goes
# first, since the sukun becomes what it was).
UTHMANI_MARKS = str.maketrans({
    "\u0652": "\u06DF",  # silent letter
    "\u06E1": "\u0652",  # sukun
    "\u0657": "\u08F0",  # open fathatan
    "\u065E": "\u08F1",  # open dammatan
    "\u0656": "\u08F2",  # open kasratan
})
# The rub' and sajda signs stand beside the text; they are no part of a word.
NON_WORD_SIGNS = str.maketrans("", "", "\u06DE\u06E9")
ARABIC_INDIC_DIGITS = str.maketrans("0123456789", "\u0660\u0661\u0662\u0663\u0664\u0665\u0666\u0667\u0668\u0669")


def heading_lines(chapter):
    """Lines a chapter's opening takes above its first ayah: banner and basmala,
    the banner alone for the chapter without basmala, none for the first."""
    if chapter == 1:
        return 0
    return 1 if chapter == 9 else 2


def share_lines(free, lengths, capacities):
    """Splits free lines among text runs by length (largest remainder), one
    line at least and at most one line per word for each run."""
    total = sum(lengths)
    shares = [max(1, min(cap, free * length // total)) for length, cap in zip(lengths, capacities)]
    order = sorted(range(len(lengths)), key=lambda i: -(free * lengths[i] % total))
    while sum(shares) < free and any(s < c for s, c in zip(shares, capacities)):
        for i in order:
            if sum(shares) < free and shares[i] < capacities[i]:
                shares[i] += 1
    while sum(shares) > free:
        i = max(range(len(shares)), key=lambda k: shares[k])
        if shares[i] == 1:
            raise SystemExit("a page has more chapter openings than lines")
        shares[i] -= 1
    return shares


def spread(lengths, lines):
    """Line index (0-based) of each word of a run: by the middle of the word's
    text, never skipping a line and leaving no line empty."""
    total = sum(lengths)
    count = len(lengths)
    result = []
    offset = 0
    previous = 0
    for i, length in enumerate(lengths):
        target = (2 * offset + length) * lines // (2 * total)
        target = min(target, previous + 1, lines - 1)
        target = max(target, previous, lines - (count - i))
        result.append(target)
        previous = target
        offset += length + 1
    return result


def layout_page(verses):
    """verses: [(chapter, verse_number, [word texts])] of one page in order.
    Returns the line number of every word, verse by verse."""
    runs = []  # [(heading lines above the run, [word lengths])]
    for chapter, verse_number, words in verses:
        opening = heading_lines(chapter) if verse_number == 1 else 0
        if not runs or opening:
            runs.append((opening, []))
        runs[-1][1].extend(len(w) for w in words)
    headings = sum(h for h, _ in runs)
    shares = share_lines(LINES_PER_PAGE - headings, [sum(r) + len(r) for _, r in runs], [len(r) for _, r in runs])
    lines = []
    line = 1
    for (heading, lengths), share in zip(runs, shares):
        line += heading
        lines.extend(line + index for index in spread(lengths, share))
        line += share
    return lines


def main(argv):
    if len(argv) != 7:
        sys.stderr.write(__doc__)
        return 2
    text_path, meta_path, reciters_path, schema_path, version, output = argv[1:]
    with open(text_path, encoding="utf-8") as f:
        chapters = json.load(f)
    with open(meta_path, encoding="utf-8") as f:
        meta = json.load(f)
    with open(reciters_path, encoding="utf-8") as f:
        reciters = json.load(f)
    with open(schema_path, encoding="utf-8") as f:
        schema = f.read()

    if len(chapters) != 114:
        raise SystemExit("the text does not hold 114 chapters")
    # Every ayah, with its running id, in mushaf order.
    verses = []
    for chapter, surah in zip(chapters, meta["surahs"]):
        if chapter["total_verses"] != surah["ayahCount"] or len(chapter["verses"]) != surah["ayahCount"]:
            raise SystemExit(f"chapter {chapter['id']}: the text and the table disagree on its ayahs")
        for verse in chapter["verses"]:
            verses.append((chapter["id"], verse["id"], verse["text"], verse["translation"]))
    ayah_total = len(verses)

    def locate(starts, ayah_id):
        """Index (1-based) of the range of starts that holds ayah_id."""
        low, high = 0, len(starts) - 2
        while low < high:
            middle = (low + high + 1) // 2
            if starts[middle] <= ayah_id:
                low = middle
            else:
                high = middle - 1
        return low + 1

    if meta["pageStarts"][-1] != ayah_total + 1:
        raise SystemExit("the page table does not end after the last ayah")

    partial = output + ".partial"
    if os.path.exists(partial):
        os.remove(partial)
    db = sqlite3.connect(partial)
    db.executescript(schema)

    # Words of each ayah, split where the text has a plain space, and its end marker.
    words_of = []
    for chapter, number, text, _ in verses:
        words = [w.translate(NON_WORD_SIGNS) for w in text.split(" ")]
        if any(not w for w in words):
            raise SystemExit(f"{chapter}:{number} has an empty word")
        words_of.append(words)

    pages = {}
    for ayah_id, (chapter, number, _, _) in enumerate(verses, start=1):
        pages.setdefault(locate(meta["pageStarts"], ayah_id), []).append(ayah_id)
    if sorted(pages) != list(range(1, 605)):
        raise SystemExit("some page has no ayah")

    word_id = 0
    chapter_pages = {}
    for page, ayah_ids in sorted(pages.items()):
        page_verses = []
        for ayah_id in ayah_ids:
            chapter, number, _, _ = verses[ayah_id - 1]
            end = str(number).translate(ARABIC_INDIC_DIGITS)
            page_verses.append((chapter, number, words_of[ayah_id - 1] + [end]))
        lines = iter(layout_page(page_verses))
        for ayah_id, (chapter, number, words) in zip(ayah_ids, page_verses):
            key = f"{chapter}:{number}"
            juz = locate(meta["juzStarts"], ayah_id)
            hizb = (locate(meta["hizbQuarterStarts"], ayah_id) - 1) // 4 + 1
            translation = verses[ayah_id - 1][3]
            db.execute("INSERT INTO quran_verses VALUES (?, ?, ?, ?, ?, ?, ?)",
                       (ayah_id, chapter, number, key, page, juz, hizb))
            db.execute("INSERT INTO translations VALUES (?, ?, ?)", (BASE_TRANSLATION, ayah_id, translation))
            first, last = chapter_pages.get(chapter, (page, page))
            chapter_pages[chapter] = (min(first, page), max(last, page))
            for position, word in enumerate(words, start=1):
                word_id += 1
                is_end = position == len(words)
                db.execute(
                    "INSERT INTO quran_words (id, verse_id, verse_key, verse_number, hizb_number, juz_number, position,"
                    " char_type_name, text_uthmani, text_qpc_hafs, code_v2, page_number, line_number)"
                    " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '', ?, ?)",
                    (word_id, ayah_id, key, number, hizb, juz, position, "end" if is_end else "word",
                     word if is_end else word.translate(UTHMANI_MARKS), word, page, next(lines)))

    for chapter in chapters:
        first, last = chapter_pages[chapter["id"]]
        db.execute("INSERT INTO chapters VALUES (?, ?, ?, ?, ?, ?)",
                   (chapter["id"], chapter["transliteration"], chapter["name"], chapter["total_verses"], first, last))

    juz_starts = meta["juzStarts"]
    for juz in range(1, 31):
        ranges = {}
        for ayah_id in range(juz_starts[juz - 1], juz_starts[juz]):
            chapter, number, _, _ = verses[ayah_id - 1]
            first, _ = ranges.get(chapter, (number, number))
            ranges[chapter] = (first, number)
        for ordinal, (chapter, (first, last)) in enumerate(ranges.items()):
            db.execute("INSERT INTO juz_verse_mappings VALUES (?, ?, ?, ?)",
                       (juz, ordinal, str(chapter), f"{first}-{last}"))

    for order, reciter in enumerate(reciters):
        db.execute("INSERT INTO reciters VALUES (?, ?, ?, ?, ?, ?, ?)",
                   (reciter["id"], order, reciter["name"], reciter["style"], reciter.get("audio_folder"),
                    int(bool(reciter.get("per_ayah_files"))), int(reciter.get("available", True))))

    db.execute(f"PRAGMA user_version = {int(version)}")
    db.commit()
    db.execute("PRAGMA journal_mode = DELETE")
    db.execute("VACUUM")
    db.close()
    os.replace(partial, output)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
