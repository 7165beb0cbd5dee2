#!/usr/bin/python3
"""Writes the phone home's verses (assets/data/home_verses.json) from quran-json.

usage: make_home_verses.py QURAN_EN.json REFERENCES.json OUTPUT.json

REFERENCES.json names each entry's chapter, verses and label. The Arabic is
the verses' text between the ornate parentheses, each complete verse of an
entry of several followed by its number in Arabic-Indic digits; an entry may
end on the first clause of its last verse ("lastVerseCut": that many words of
the Arabic, the English up to and including the given words), which then has
no number. The English is the verses' renderings joined into one sentence.
"""

import json
import sys

ARABIC_INDIC_DIGITS = str.maketrans("0123456789", "\u0660\u0661\u0662\u0663\u0664\u0665\u0666\u0667\u0668\u0669")


def verse(quran, chapter, number):
    verses = quran[chapter - 1]["verses"]
    found = [v for v in verses if v["id"] == number]
    if len(found) != 1:
        raise SystemExit(f"no verse {chapter}:{number}")
    return found[0]


def join_sentence(before, after):
    """One sentence of two verses' renderings: a verse that ends without a stop
    runs on into the next after a comma."""
    if before[-1] in ".!?;:,":
        return before + " " + after
    first = after.split(" ", 1)[0]
    if first not in ("I", "Allah"):
        after = after[0].lower() + after[1:]
    return before + ", " + after


def entry(quran, ref):
    numbers = ref["verses"]
    cut = ref.get("lastVerseCut")
    arabic_parts = []
    english_parts = []
    for i, number in enumerate(numbers):
        v = verse(quran, ref["chapter"], number)
        arabic = v["text"].strip()
        english = v["translation"].strip()
        last = i == len(numbers) - 1
        if last and cut:
            arabic = " ".join(arabic.split()[: cut["arabicWords"]])
            end = english.find(cut["englishEndsWith"])
            if end < 0:
                raise SystemExit(f"the cut of {ref['label']} is not in its English")
            english = english[: end + len(cut["englishEndsWith"])]
        elif len(numbers) > 1:
            arabic += " (" + str(number).translate(ARABIC_INDIC_DIGITS) + ")"
        arabic_parts.append(arabic)
        english_parts.append(english)
    english = english_parts[0]
    for part in english_parts[1:]:
        english = join_sentence(english, part)
    if english and english[-1] not in ".!?\"”":
        english += "."
    return {"arabic": "﴿ " + " ".join(arabic_parts) + " ﴾", "english": english, "label": ref["label"]}


def main():
    if len(sys.argv) != 4:
        raise SystemExit(__doc__)
    with open(sys.argv[1], encoding="utf-8") as f:
        quran = json.load(f)
    with open(sys.argv[2], encoding="utf-8") as f:
        refs = json.load(f)
    out = {
        "window": {state: [entry(quran, r) for r in refs["window"][state]] for state in refs["window"]},
        "rest": [entry(quran, r) for r in refs["rest"]],
    }
    with open(sys.argv[3], "w", encoding="utf-8") as f:
        json.dump(out, f, ensure_ascii=False, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
