-- Content everyone reads and only the project's owner writes: the content
-- pack versions with their storage bucket, Sri Lanka's prayer timetable, its
-- district-to-zone map and its announced Hijri dates.

create table public.content_pack_versions (
  pack_name text primary key check (pack_name ~ '^[a-z][a-z0-9_]{0,39}$'),
  version integer not null check (version > 0),
  storage_path text not null check (char_length(storage_path) between 1 and 512),
  checksum_sha256 text not null check (checksum_sha256 ~ '^[0-9a-f]{64}$'),
  updated_at timestamptz not null default now()
);

create table public.city_zone_map (
  city_name text primary key check (char_length(city_name) between 1 and 100),
  zone_id integer not null
);

-- One row per district and day; the zone lets districts that share a
-- timetable be asked by zone.
create table public.prayer_times (
  zone_id integer not null,
  city text not null check (char_length(city) between 1 and 100),
  date date not null,
  fajr timestamptz not null,
  sunrise timestamptz not null,
  dhuhr timestamptz not null,
  asr timestamptz not null,
  maghrib timestamptz not null,
  isha timestamptz not null,
  sehr timestamptz,
  asr_hanafi timestamptz,
  primary key (city, date)
);
create index prayer_times_zone_date on public.prayer_times (zone_id, date);

create table public.sri_lanka_hijri (
  date date primary key,
  hijri_day integer not null check (hijri_day between 1 and 30),
  hijri_month_en text not null check (char_length(hijri_month_en) between 1 and 40),
  hijri_month_ar text check (char_length(hijri_month_ar) <= 40),
  hijri_year integer not null check (hijri_year between 1 and 9999)
);

do $$
declare
  t text;
begin
  foreach t in array array['content_pack_versions', 'city_zone_map', 'prayer_times', 'sri_lanka_hijri'] loop
    execute format('alter table public.%I enable row level security', t);
    execute format('revoke all on table public.%I from public, anon, authenticated', t);
    execute format('grant select on table public.%I to anon, authenticated', t);
    execute format('create policy "everyone reads" on public.%I for select to anon, authenticated using (true)', t);
  end loop;
end
$$;

-- The pack files: public to read (the application downloads them by their
-- public address); only the project's owner uploads.
insert into storage.buckets (id, name, public)
values ('content-packs', 'content-packs', true)
on conflict (id) do update set public = true;

create policy "content packs are public to read" on storage.objects
  for select to anon, authenticated
  using (bucket_id = 'content-packs');
