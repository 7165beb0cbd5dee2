// Copies the glyphs the desktop pages use (glyph_names.txt) from the icon
// family's npm package into the asset folder, one folder per style:
// OUTPUT/{regular,duotone,fill}/<name>.svg. The package names its duotone and
// fill files "<name>-duotone.svg" and "<name>-fill.svg".
//
// With QURAN_FOLDER it also copies the Quran screens' line icons, named by
// their role (quran_icon_names.txt: "<role>=<glyph>"), in the regular style:
// QURAN_FOLDER/<role>.svg.
import { copyFileSync, existsSync, mkdirSync, readFileSync, writeFileSync } from "node:fs";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";

const [, , outputFolder, stampFile, quranFolder] = process.argv;
if (!outputFolder) {
  console.error("usage: make_glyph_assets.mjs OUTPUT_FOLDER [STAMP_FILE [QURAN_FOLDER]]");
  process.exit(2);
}
const here = dirname(fileURLToPath(import.meta.url));
const source = join(here, "node_modules", "@phosphor-icons", "core", "assets");
const names = readFileSync(join(here, "glyph_names.txt"), "utf8")
  .split("\n")
  .map((line) => line.trim())
  .filter((line) => line.length > 0);

const missing = [];
for (const style of ["regular", "duotone", "fill"]) {
  mkdirSync(join(outputFolder, style), { recursive: true });
  for (const name of names) {
    const file = join(source, style, style === "regular" ? `${name}.svg` : `${name}-${style}.svg`);
    if (!existsSync(file)) {
      missing.push(`${style}/${name}`);
      continue;
    }
    copyFileSync(file, join(outputFolder, style, `${name}.svg`));
  }
}
if (quranFolder) {
  mkdirSync(quranFolder, { recursive: true });
  const roles = readFileSync(join(here, "quran_icon_names.txt"), "utf8")
    .split("\n")
    .map((line) => line.trim())
    .filter((line) => line.length > 0)
    .map((line) => line.split("="));
  for (const [role, glyph] of roles) {
    const file = join(source, "regular", `${glyph}.svg`);
    if (!existsSync(file)) {
      missing.push(`quran ${role} (${glyph})`);
      continue;
    }
    copyFileSync(file, join(quranFolder, `${role}.svg`));
  }
}
if (missing.length > 0) {
  console.error(`glyphs missing from the icon package: ${missing.join(", ")}`);
  process.exit(1);
}
if (stampFile) writeFileSync(stampFile, `${names.length} glyphs\n`);
