// Country names for the country list: ICU's English name of each ISO 3166
// code (the Unicode CLDR data every Node.js build carries), put in the short
// form people know ("and" for "&", "Saint" for "St."), a few replaced by the
// name in everyday use, and with the other names a user may type for it:
// common and former names, and the names earlier versions of Miqvera listed
// (and so may have stored as a user's country).

const displayNames = new Intl.DisplayNames(["en"], { type: "region", fallback: "none" });

// Where ICU's name is not the one in everyday English use, or differs
// between ICU versions.
const usualNames = {
  CD: "Democratic Republic of the Congo",
  CG: "Republic of the Congo",
  CI: "Côte d'Ivoire",
  HK: "Hong Kong",
  MM: "Myanmar",
  MO: "Macao",
  GS: "South Georgia and the South Sandwich Islands",
  PS: "Palestine",
  TR: "Türkiye",
  VC: "Saint Vincent and the Grenadines",
};

const otherNames = {
  AE: ["UAE", "Emirates"],
  AX: ["Aland Islands"],
  BA: ["Bosnia"],
  BN: ["Brunei Darussalam"],
  BQ: ["Bonaire", "Sint Eustatius", "Saba", "Bonaire, Sint Eustatius and Saba"],
  BS: ["The Bahamas"],
  CC: ["Cocos Islands", "Keeling Islands"],
  CD: ["DR Congo", "DRC", "Congo-Kinshasa", "Zaire"],
  CG: ["Congo", "Congo-Brazzaville"],
  CI: ["Ivory Coast", "Cote D'Ivoire (Ivory Coast)"],
  CV: ["Cabo Verde"],
  CZ: ["Czech Republic"],
  FJ: ["Fiji Islands"],
  FK: ["Falklands"],
  FM: ["Micronesia"],
  GS: ["South Georgia"],
  GB: ["UK", "Britain", "Great Britain", "England", "Scotland", "Wales", "Northern Ireland"],
  GG: ["Guernsey and Alderney", "Alderney"],
  GM: ["The Gambia"],
  HK: ["Hong Kong SAR", "Hong Kong S.A.R."],
  IM: ["Man (Isle of)"],
  IR: ["Persia"],
  KN: ["St Kitts", "Saint Kitts"],
  KP: ["DPRK"],
  KR: ["Korea", "Republic of Korea"],
  LA: ["Lao"],
  MF: ["Saint-Martin (French part)"],
  MK: ["Macedonia"],
  MM: ["Burma"],
  MO: ["Macau", "Macao SAR", "Macau S.A.R."],
  NL: ["Holland"],
  PG: ["Papua new Guinea"],
  PN: ["Pitcairn Island"],
  PS: ["Palestinian Territories", "State of Palestine", "West Bank", "Gaza Strip", "Palestinian Territory Occupied"],
  RU: ["Russian Federation"],
  SA: ["KSA"],
  SJ: ["Svalbard", "Jan Mayen", "Svalbard And Jan Mayen Islands"],
  SX: ["Sint Maarten (Dutch part)"],
  SY: ["Syrian Arab Republic"],
  SZ: ["Swaziland"],
  TL: ["East Timor"],
  TR: ["Turkey", "Turkiye"],
  TZ: ["United Republic of Tanzania"],
  US: ["USA", "United States of America", "America"],
  VC: ["Saint Vincent And The Grenadines", "St Vincent"],
  VA: ["Holy See", "Vatican", "Vatican City State (Holy See)"],
  VG: ["BVI", "Virgin Islands (British)"],
  VI: ["US Virgin Islands", "Virgin Islands (US)"],
  VN: ["Viet Nam"],
  WF: ["Wallis And Futuna Islands"],
};

// Territories whose first-level divisions are districts or parishes no one
// names their town by: their places are filed under the territory. A country
// of which GeoNames names no region at all is filed so too.
export const territoriesFiledUnderThemselves = new Set(["HK", "MO", "SG", "GI", "MC", "VA"]);

const shortForm = (name) =>
  name
    .replaceAll(" & ", " and ")
    .replace(/\bSt\. /g, "Saint ")
    .replaceAll("’", "'");

export function countryEntry(isoCode) {
  const icuName = displayNames.of(isoCode);
  const name = usualNames[isoCode] ?? (icuName ? shortForm(icuName) : isoCode);
  const others = new Set(otherNames[isoCode] ?? []);
  if (icuName) {
    // ICU's own forms stay findable: "Bosnia & Herzegovina", "St. Lucia".
    for (const form of [icuName, shortForm(icuName)]) others.add(form);
  }
  others.delete(name);
  return { name, isoCode, otherNames: [...others] };
}
