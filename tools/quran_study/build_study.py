#!/usr/bin/python3
"""Builds the study reference's assets from the sources beside this file.

usage: build_study.py QURAN.sqlite RULES.json TOPICS.json TOPICS_SCHEMA.sql OUT_RULES.json OUT_TOPICS.db

RULES.json lists the tajweed rules with an "example" verse key; the rule's
example ayah is that ayah's text from the Quran pack and its reference the
chapter's name and the key. TOPICS.json lists top-level topics with their
children (two levels), each naming its ayahs by verse key; the keys become the
pack's verse ids. Ids are given in file order from 1, children after their
parent.
"""

import json
import os
import sqlite3
import sys


def verse_id(pack, key):
    chapter, ayah = (int(part) for part in key.split(":"))
    row = pack.execute("SELECT id FROM quran_verses WHERE chapter_id = ? AND verse_number = ?", (chapter, ayah)).fetchone()
    if row is None:
        raise SystemExit(f"no ayah {key} in the Quran pack")
    return row[0]


def ayah_text(pack, key):
    words = pack.execute(
        "SELECT text_uthmani FROM quran_words WHERE verse_id = ? AND char_type_name = 'word' ORDER BY position",
        (verse_id(pack, key),)).fetchall()
    return " ".join(word for (word,) in words)


def chapter_name(pack, key):
    chapter = int(key.split(":")[0])
    return pack.execute("SELECT name_simple FROM chapters WHERE id = ?", (chapter,)).fetchone()[0]


def build_rules(pack, source, output):
    rules = []
    for rule in json.load(open(source, encoding="utf-8"))["rules"]:
        key = rule["example"]
        rules.append({
            "id": rule["id"],
            "name": rule["name"],
            "subtitle": rule["subtitle"],
            "description": rule["description"],
            "exampleAyah": ayah_text(pack, key),
            "exampleReference": f"{chapter_name(pack, key)} {key}",
            "audioAsset": rule["audioAsset"],
        })
    with open(output, "w", encoding="utf-8") as out:
        json.dump({"rules": rules}, out, ensure_ascii=False, indent=2)
        out.write("\n")


def build_topics(pack, source, schema, output):
    if os.path.exists(output):
        os.remove(output)
    db = sqlite3.connect(output)
    db.executescript(open(schema, encoding="utf-8").read())
    next_id = 1

    def add(topic, parent):
        nonlocal next_id
        topic_id = next_id
        next_id += 1
        db.execute("INSERT INTO topics (id, name, parent_id) VALUES (?, ?, ?)", (topic_id, topic["name"], parent))
        for position, key in enumerate(topic["verses"], start=1):
            db.execute("INSERT INTO topic_verses (topic_id, position, verse_id) VALUES (?, ?, ?)",
                       (topic_id, position, verse_id(pack, key)))
        return topic_id

    for topic in json.load(open(source, encoding="utf-8"))["topics"]:
        parent = add(topic, None)
        for child in topic.get("children", []):
            add(child, parent)
    db.commit()
    db.close()


def main():
    if len(sys.argv) != 7:
        raise SystemExit(__doc__)
    pack_path, rules, topics, schema, out_rules, out_topics = sys.argv[1:]
    pack = sqlite3.connect(f"file:{pack_path}?mode=ro", uri=True)
    build_rules(pack, rules, out_rules)
    build_topics(pack, topics, schema, out_topics)


main()
