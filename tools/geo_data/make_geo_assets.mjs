// Writes the three lists the offline geocoder and the city picker read into
// the asset folder: cities as {name, countryCode, stateCode, latitude,
// longitude}, countries as {name, isoCode} and states as {name, countryCode,
// isoCode}. The package keeps its cities as compact rows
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
const cities = rows.map(([name, countryCode, stateCode, latitude, longitude]) => ({
  name,
  countryCode,
  stateCode,
  latitude,
  longitude,
}));
const countries = JSON.parse(readFileSync(join(assets, "country.json"), "utf8"))
  .map(({ name, isoCode }) => ({ name, isoCode }));
const states = JSON.parse(readFileSync(join(assets, "state.json"), "utf8"))
  .map(({ name, countryCode, isoCode }) => ({ name, countryCode, isoCode }));

mkdirSync(outputFolder, { recursive: true });
writeFileSync(join(outputFolder, "cities.json"), JSON.stringify(cities));
writeFileSync(join(outputFolder, "countries.json"), JSON.stringify(countries));
writeFileSync(join(outputFolder, "states.json"), JSON.stringify(states));
