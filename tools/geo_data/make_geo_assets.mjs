// Writes the two lists the offline geocoder reads into the asset folder:
// cities as {name, countryCode, latitude, longitude} and countries as
// {name, isoCode}. The package keeps its cities as compact rows
// [name, countryCode, stateCode, latitude, longitude].
import { mkdirSync, readFileSync, writeFileSync } from "node:fs";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";

const [, , outputFolder] = process.argv;
if (!outputFolder) {
  console.error("usage: make_geo_assets.mjs OUTPUT_FOLDER");
  process.exit(2);
}
const here = dirname(fileURLToPath(import.meta.url));
const assets = join(here, "node_modules", "country-state-city", "lib", "assets");

const rows = JSON.parse(readFileSync(join(assets, "city.json"), "utf8"));
const cities = rows.map(([name, countryCode, , latitude, longitude]) => ({ name, countryCode, latitude, longitude }));
const countries = JSON.parse(readFileSync(join(assets, "country.json"), "utf8"))
  .map(({ name, isoCode }) => ({ name, isoCode }));

mkdirSync(outputFolder, { recursive: true });
writeFileSync(join(outputFolder, "cities.json"), JSON.stringify(cities));
writeFileSync(join(outputFolder, "countries.json"), JSON.stringify(countries));
