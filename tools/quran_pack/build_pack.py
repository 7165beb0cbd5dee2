#!/usr/bin/python3
"""Writes the shipped Quran pack (an SQLite file) from the npm packages.

usage: build_pack.py QURAN_EN.json META.json RECITERS.json SCHEMA.sql QURAN_FACE.ttf VERSION OUTPUT.sqlite

QURAN_EN.json is quran-json's text with its English translation, META.json
the lists export_meta.mjs writes from quran-meta, QURAN_FACE the face the
mushaf's text is drawn in. The pack records VERSION in
its user_version and is left in rollback-journal mode: the application opens
it read-only.

No line layout of the printed mushaf exists in these packages, so the line of
each word comes from our own breaker (layout_page): a page's words are set,
measured in the Quran face, on the lines its chapter headings leave free so
that the lines come out as even as the words allow.
"""

import json
import os
import sqlite3
import sys

from shaping import Face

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


# The two opening pages are not full pages: Al-Fatihah and the start of
# Al-Baqarah stand in a few short lines in the middle of their frame, the
# way printed Madani mushafs set them. Lines each page takes, headings
# included; every other page takes all 15.
OPENING_PAGE_LINES = {1: 7, 2: 8}

# How far a page's widest line may stand out from its mean or median line
# before the breaker lets the page's last line run short to bring it in.
EVEN_ENOUGH = 1.10
# How far it may stand out at most before the page leaves a line empty at the
# end of its first surah (at most MOST_BLANK_LINES of them), a little inside
# what the pack's test allows, as the application's shaping differs a hair.
EVEN_AT_MOST = 1.14
MOST_BLANK_LINES = 3


def word_token(word, is_end):
    """The text the page draws for a word when it has no glyph font: the
    word and its space, the end marker in ornate brackets (the text page's
    fallback form, so the widths measured here are the widths drawn)."""
    return f"\uFD3F{word}\uFD3E " if is_end else word + " "


def break_runs(widths, most_lines, longest):
    """Every way worth having to set a run of unbreakable units (their
    widths), in order, on 1..most_lines lines: for each line count the breaks
    that make the lines most even (least sum of squared widths), no line
    longer than `longest` unless it holds a single unit. Returns
    {lines: [units per line]}."""
    count = len(widths)
    most_lines = min(most_lines, count)
    prefix = [0]
    for width in widths:
        prefix.append(prefix[-1] + width)
    infinity = float("inf")
    # best[k][i]: the first i units set on k lines; choice[k][i]: where line k starts.
    best = [[infinity] * (count + 1) for _ in range(most_lines + 1)]
    choice = [[0] * (count + 1) for _ in range(most_lines + 1)]
    best[0][0] = 0.0
    for k in range(1, most_lines + 1):
        previous, row, picks = best[k - 1], best[k], choice[k]
        for i in range(k, count + 1):
            j = i - 1
            while j >= k - 1:
                line = prefix[i] - prefix[j]
                if line > longest and j < i - 1:
                    break
                if previous[j] != infinity:
                    cost = previous[j] + line * line
                    if cost < row[i]:
                        row[i] = cost
                        picks[i] = j
                j -= 1
    result = {}
    for lines in range(1, most_lines + 1):
        if best[lines][count] == infinity:
            continue
        sizes = []
        i = count
        for k in range(lines, 0, -1):
            j = choice[k][i]
            sizes.append(i - j)
            i = j
        result[lines] = sizes[::-1]
    return result


def narrowest_widest(widths, lines):
    """The least width the widest line can have when the units (their
    widths) are set in order on exactly `lines` lines."""
    count = len(widths)
    prefix = [0]
    for width in widths:
        prefix.append(prefix[-1] + width)
    infinity = float("inf")
    best = [0.0] + [infinity] * count
    for k in range(1, lines + 1):
        row = [infinity] * (count + 1)
        for i in range(k, count - (lines - k) + 1):
            for j in range(i - 1, k - 2, -1):
                line = prefix[i] - prefix[j]
                if line >= row[i]:
                    break
                row[i] = min(row[i], max(best[j], line))
        best = row
    return best[count]


def fill_run(widths, lines, cap):
    """Sets a run of units (their widths), in order, on exactly `lines` lines
    no wider than `cap` (a line of one unit excepted), every line but the last
    as near `cap` as the units allow: the end of a surah that another surah
    follows on the page, whose last line may stay short before the next
    surah's heading. Returns [units per line], or None when they do not fit."""
    count = len(widths)
    prefix = [0]
    for width in widths:
        prefix.append(prefix[-1] + width)
    infinity = float("inf")
    best = [[infinity] * (count + 1) for _ in range(lines)]
    choice = [[0] * (count + 1) for _ in range(lines)]
    best[0][0] = 0.0
    for k in range(1, lines):
        for i in range(k, count + 1):
            for j in range(i - 1, k - 2, -1):
                line = prefix[i] - prefix[j]
                if line > cap and j < i - 1:
                    break
                if best[k - 1][j] != infinity:
                    cost = best[k - 1][j] + (cap - line) ** 2
                    if cost < best[k][i]:
                        best[k][i] = cost
                        choice[k][i] = j
    last, start = infinity, None
    for j in range(count - 1, lines - 2, -1):
        line = prefix[count] - prefix[j]
        if line > cap and j < count - 1:
            break
        if best[lines - 1][j] < last:
            last, start = best[lines - 1][j], j
    if start is None:
        return None
    sizes = [count - start]
    i = start
    for k in range(lines - 1, 0, -1):
        j = choice[k][i]
        sizes.append(i - j)
        i = j
    return sizes[::-1]


def line_widths(widths, sizes):
    result = []
    start = 0
    for size in sizes:
        result.append(sum(widths[start:start + size]))
        start += size
    return result


def evenness(widths):
    """How much a page's widest line stands out: its width over the mean
    line's or over the median line's, whichever is more. Against the median
    alone a page could crowd its text onto a few lines and leave the rest
    nearly empty (the median then is one of the crowded lines); against the
    mean, the page's text shared by its lines, it cannot."""
    ordered = sorted(widths)
    middle = len(ordered) // 2
    median = ordered[middle] if len(ordered) % 2 else (ordered[middle - 1] + ordered[middle]) / 2
    mean = sum(ordered) / len(ordered)
    return ordered[-1] / min(mean, median)


def layout_page(page, verses, width):
    """verses: [(chapter, verse_number, [word texts, the end marker last])] of
    one page in order; width: a word's width in the Quran face. Returns the
    line number of every word, verse by verse.

    The words are set on the lines the chapter openings leave free so that
    no line stands out from the page's others: the lines the text page would
    have to shrink more than the rest are what made a page unreadable. An
    end marker is one unit with the word before it, so it never starts a
    line."""
    runs = []  # [(heading lines above the run, [unit widths], [words per unit])]
    for chapter, verse_number, words in verses:
        opening = heading_lines(chapter) if verse_number == 1 else 0
        if not runs or opening:
            runs.append((opening, [], []))
        _, widths, sizes = runs[-1]
        for index, word in enumerate(words):
            is_end = index == len(words) - 1
            if is_end:
                widths[-1] += width(word_token(word, True))
                sizes[-1] += 1
            else:
                widths.append(width(word_token(word, False)))
                sizes.append(1)
    headings = sum(h for h, _, _ in runs)
    free = OPENING_PAGE_LINES.get(page, LINES_PER_PAGE) - headings
    if free < len(runs):
        raise SystemExit(f"page {page} has more chapter openings than lines")
    longest = 3 * sum(sum(widths) for _, widths, _ in runs) / free

    # Each run's breaks for every line count it can take, then the split of
    # the free lines among the runs whose widest line stands out least from
    # the page's others (the most even squares among equals).
    options = [break_runs(widths, free, longest) for _, widths, _ in runs]
    narrowest = {}

    def least_widest(split):
        """The narrowest the page's widest line can be with the split: with
        the page's text and lines given, its widest over its mean line."""
        for index, ((_, run, _), lines) in enumerate(zip(runs, split)):
            if (index, lines) not in narrowest:
                narrowest[(index, lines)] = narrowest_widest(run, lines)
        return max(narrowest[(index, lines)] for index, lines in enumerate(split))
    def splits_of(word_lines):
        """Every way to share word_lines lines among the runs."""
        plans = {0: [[]]}  # lines used so far -> the line counts that use them
        for run_options in options:
            following = {}
            for used, splits in plans.items():
                for lines in run_options:
                    if used + lines <= word_lines:
                        following.setdefault(used + lines, []).extend(split + [lines] for split in splits)
            plans = following
        return plans.get(word_lines, [])

    def refined(split, fill_last=False, slack=1.0):
        """The split's breaks with no line wider than the page needs (times
        `slack`): a surah that ends before another fills its lines to that
        width (its last line as short as it comes out), the page's last
        surah is as even as the words allow, or filled the same way."""
        cap = least_widest(split) * slack * (1 + 1e-9)
        breaks = [fill_run(run, lines, cap) for (_, run, _), lines in zip(runs[:-1], split)]
        last = runs[-1][1]
        return breaks + [fill_run(last, split[-1], cap) if fill_last else break_runs(last, split[-1], cap)[split[-1]]]

    def rough(split):
        widths = [w for (_, run, _), run_options, lines in zip(runs, options, split)
                  for w in line_widths(run, run_options[lines])]
        return evenness(widths), sum(w * w for w in widths)

    def score(breaks):
        widths = [w for (_, run, _), sizes in zip(runs, breaks) for w in line_widths(run, sizes)]
        return evenness(widths), sum(w * w for w in widths)

    def best(word_lines):
        """The breaks that set the page's text on word_lines lines most
        evenly, or None when it cannot take that many."""
        splits = splits_of(word_lines)
        if not splits:
            return None
        # The few most promising splits (those whose widest line can be
        # least wide, and those most even as first set) are set again with
        # their widest lines as narrow as they can be; the one whose widest
        # line stands out least wins. A page ends on a full line unless that
        # leaves a line standing out.
        candidates = sorted(splits, key=least_widest)[:4]
        candidates += [split for split in sorted(splits, key=rough)[:4] if split not in candidates]
        chosen = min((refined(split) for split in candidates), key=score)
        if score(chosen)[0] > EVEN_ENOUGH:
            # A line a little wider than the least widest may let the others
            # come up to it.
            chosen = min([chosen] + [refined(split, fill_last, slack) for split in candidates
                                     for fill_last in (False, True) for slack in (1.0, 1.02, 1.04, 1.06)], key=score)
        return chosen

    chosen = best(free)
    if chosen is None:
        raise SystemExit(f"page {page} has fewer words than lines")
    # Where the words of a page with several surahs cannot be set evenly on
    # all its free lines (a surah's short last line pulls its mean down), a
    # surah that ends before another gives up a line, left empty before the
    # next heading, so that no line stands out.
    blank = 0
    for fewer in range(1, MOST_BLANK_LINES + 1):
        if len(runs) < 2 or score(chosen)[0] <= EVEN_AT_MOST:
            break
        trial = best(free - fewer)
        if trial is not None and score(trial)[0] < score(chosen)[0]:
            chosen, blank = trial, fewer

    lines = []
    line = 1
    for index, ((heading, _, sizes), breaks) in enumerate(zip(runs, chosen)):
        line += heading
        units = iter(sizes)
        for per_line in breaks:
            for _ in range(per_line):
                lines.extend([line] * next(units))
            line += 1
        # The empty lines go one by one to the surahs that end before
        # another, first surah first.
        if index < len(runs) - 1:
            line += blank // (len(runs) - 1) + (1 if index < blank % (len(runs) - 1) else 0)
    return lines


def main(argv):
    if len(argv) != 8:
        sys.stderr.write(__doc__)
        return 2
    text_path, meta_path, reciters_path, schema_path, face_path, version, output = argv[1:]
    face = Face(face_path)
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
        lines = iter(layout_page(page, page_verses, face.width))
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
