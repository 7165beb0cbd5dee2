// Writes quran-meta's Hafs lists as plain JSON for the pack builder: the first
// ayah (running id) of every page, juz and hizb quarter, each list closed by
// the id one past the last ayah, and the surah table.
//
// usage: node export_meta.mjs OUTPUT.json
import { writeFileSync, renameSync } from "node:fs";
import { HizbQuarterList, JuzList, PageList, SurahList } from "./node_modules/quran-meta/dist/hafs.js";

const output = process.argv[2];
if (!output) {
  console.error("usage: node export_meta.mjs OUTPUT.json");
  process.exit(2);
}
// Index 0 of each list is a placeholder, so index n belongs to page, juz or quarter n.
const surahs = SurahList.slice(1, 115).map(([firstAyahId, ayahCount]) => ({ firstAyahId, ayahCount }));
const lists = {
  pageStarts: PageList.slice(1),
  juzStarts: JuzList.slice(1),
  hizbQuarterStarts: HizbQuarterList.slice(1),
  surahs,
};
writeFileSync(output + ".partial", JSON.stringify(lists));
renameSync(output + ".partial", output);
