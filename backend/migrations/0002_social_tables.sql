-- The social tables: profiles, Spiritual Buddy links and invites, prayer
-- status rows and Family Circle. Every rule takes the caller from the
-- session (auth.uid()), never from a value the client sends. Columns the
-- client never writes (ids, times, invite codes and expiry, roles, flags,
-- link state other than revoking) are not granted to it and are set here.

-- The rules' helpers live in a schema the API does not expose, so that no
-- client can call them as procedures; policies still run them as the caller.
create schema if not exists private;
revoke all on schema private from public;
grant usage on schema private to anon, authenticated, service_role;

-- Refuses a request without a signed-in user; answers the user.
create function private.require_user() returns uuid
language plpgsql stable
set search_path = pg_catalog, pg_temp
as $$
declare
  v_user uuid := auth.uid();
begin
  if v_user is null then
    raise exception 'not_authorized' using errcode = '42501';
  end if;
  return v_user;
end
$$;

-- An invite code: 10 symbols of a 32-letter alphabet without look-alikes
-- (50 random bits), drawn from the strong random source behind
-- gen_random_uuid(); only bytes that are wholly random in a version-4 UUID
-- are used.
create function private.make_invite_code() returns text
language plpgsql volatile
set search_path = pg_catalog, pg_temp
as $$
declare
  alphabet constant text := '0123456789ABCDEFGHJKMNPQRSTVWXYZ';
  random_bytes constant bytea := decode(replace(gen_random_uuid()::text, '-', ''), 'hex');
  picks constant int[] := array[0, 1, 2, 3, 4, 5, 9, 10, 11, 12];
  code text := '';
  i int;
begin
  foreach i in array picks loop
    code := code || substr(alphabet, (get_byte(random_bytes, i) & 31) + 1, 1);
  end loop;
  return code;
end
$$;

create table public.profiles (
  id uuid primary key references auth.users (id) on delete cascade,
  display_name text check (char_length(display_name) <= 100),
  is_founding_member boolean not null default false,
  created_at timestamptz not null default now()
);

create table public.buddy_links (
  id uuid primary key default gen_random_uuid(),
  user_a_id uuid not null references auth.users (id) on delete cascade,
  user_b_id uuid not null references auth.users (id) on delete cascade,
  status text not null default 'active' check (status in ('active', 'revoked')),
  created_at timestamptz not null default now(),
  revoked_at timestamptz,
  check (user_a_id <> user_b_id)
);
create unique index buddy_links_one_active_pair on public.buddy_links
  (least(user_a_id, user_b_id), greatest(user_a_id, user_b_id)) where status = 'active';
create index buddy_links_user_b on public.buddy_links (user_b_id);

create table public.buddy_invites (
  token text primary key default private.make_invite_code(),
  inviter_id uuid not null default auth.uid() references auth.users (id) on delete cascade,
  inviter_display_name text check (char_length(inviter_display_name) <= 100),
  created_at timestamptz not null default now(),
  expires_at timestamptz not null default now() + interval '7 days',
  consumed_at timestamptz,
  consumed_by uuid references auth.users (id) on delete set null
);
create index buddy_invites_inviter on public.buddy_invites (inviter_id);

create table public.buddy_prayer_status (
  user_id uuid not null references auth.users (id) on delete cascade,
  prayer_date date not null,
  prayer_name text not null check (prayer_name in ('Fajr', 'Dhuhr', 'Asr', 'Maghrib', 'Isha')),
  window_end_at timestamptz not null,
  completed_at timestamptz,
  primary key (user_id, prayer_date, prayer_name)
);
create index buddy_prayer_status_date on public.buddy_prayer_status (prayer_date, user_id);

create table public.families (
  id uuid primary key default gen_random_uuid(),
  name text not null check (char_length(name) between 1 and 60 and name = btrim(name)),
  created_by uuid not null references auth.users (id),
  created_at timestamptz not null default now()
);

create table public.family_members (
  id uuid primary key default gen_random_uuid(),
  family_id uuid not null references public.families (id) on delete cascade,
  user_id uuid not null references auth.users (id) on delete cascade,
  role text not null default 'member' check (role in ('admin', 'member')),
  status text not null default 'active' check (status in ('active', 'left', 'removed')),
  joined_at timestamptz not null default now(),
  removed_at timestamptz
);
create unique index family_members_one_active on public.family_members (family_id, user_id) where status = 'active';
-- Each person administers at most one family.
create unique index family_members_one_admin_family on public.family_members (user_id)
  where status = 'active' and role = 'admin';
create index family_members_user on public.family_members (user_id);

create table public.family_invites (
  token text primary key default private.make_invite_code(),
  family_id uuid not null references public.families (id) on delete cascade,
  inviter_id uuid not null default auth.uid() references auth.users (id) on delete cascade,
  inviter_display_name text check (char_length(inviter_display_name) <= 100),
  created_at timestamptz not null default now(),
  expires_at timestamptz not null default now() + interval '7 days',
  consumed_at timestamptz,
  consumed_by uuid references auth.users (id) on delete set null
);
create index family_invites_family on public.family_invites (family_id);

-- Failed invite-code attempts, counted per caller; clients never see them.
create table public.invite_attempts (
  user_id uuid not null,
  attempted_at timestamptz not null default now()
);
create index invite_attempts_user_time on public.invite_attempts (user_id, attempted_at);

-- Relations the policies ask about. They read past row-level security
-- (security definer) so that a policy on family_members can ask about
-- family_members without asking itself.
create function private.is_active_member(p_family uuid, p_user uuid) returns boolean
language sql stable security definer
set search_path = public, pg_temp
as $$
  select exists (select 1 from public.family_members
                 where family_id = p_family and user_id = p_user and status = 'active')
$$;

create function private.is_family_admin(p_family uuid, p_user uuid) returns boolean
language sql stable security definer
set search_path = public, pg_temp
as $$
  select exists (select 1 from public.family_members
                 where family_id = p_family and user_id = p_user and status = 'active' and role = 'admin')
$$;

-- Whether p_viewer may see p_owner's profile and prayer rows: the owner, an
-- active buddy, or a co-member of a family.
create function private.can_see(p_viewer uuid, p_owner uuid) returns boolean
language sql stable security definer
set search_path = public, pg_temp
as $$
  select p_viewer is not null and p_owner is not null and (
    p_viewer = p_owner
    or exists (select 1 from public.buddy_links
               where status = 'active'
                 and ((user_a_id = p_viewer and user_b_id = p_owner) or (user_a_id = p_owner and user_b_id = p_viewer)))
    or exists (select 1 from public.family_members mine
               join public.family_members theirs on theirs.family_id = mine.family_id
               where mine.user_id = p_viewer and mine.status = 'active'
                 and theirs.user_id = p_owner and theirs.status = 'active'))
$$;

-- Server-set columns of new invites, whatever the caller's privileges.
create function private.stamp_new_invite() returns trigger
language plpgsql
set search_path = public, pg_temp
as $$
begin
  new.token := private.make_invite_code();
  new.created_at := now();
  new.expires_at := now() + interval '7 days';
  new.consumed_at := null;
  new.consumed_by := null;
  return new;
end
$$;

create trigger buddy_invites_stamp before insert on public.buddy_invites
  for each row execute function private.stamp_new_invite();

-- A family invite is made by an admin of the family; the refusal carries
-- the code the application knows.
create function private.check_family_invite() returns trigger
language plpgsql
set search_path = public, pg_temp
as $$
begin
  if current_user in ('anon', 'authenticated')
     and not private.is_family_admin(new.family_id, auth.uid()) then
    raise exception 'not_family_admin';
  end if;
  return new;
end
$$;

create trigger family_invites_admin before insert on public.family_invites
  for each row execute function private.check_family_invite();
create trigger family_invites_stamp before insert on public.family_invites
  for each row execute function private.stamp_new_invite();

-- A link only ever ends: revoking stamps the time; nothing brings it back.
create function private.guard_buddy_link_change() returns trigger
language plpgsql
set search_path = public, pg_temp
as $$
begin
  if new.user_a_id <> old.user_a_id or new.user_b_id <> old.user_b_id
     or new.created_at <> old.created_at or new.id <> old.id then
    raise exception 'link_parties_fixed' using errcode = '42501';
  end if;
  if old.status = 'revoked' and new.status <> 'revoked' then
    raise exception 'link_already_revoked' using errcode = '42501';
  end if;
  if new.status = 'revoked' then
    new.revoked_at := coalesce(old.revoked_at, now());
  else
    new.revoked_at := null;
  end if;
  return new;
end
$$;

create trigger buddy_links_guard before update on public.buddy_links
  for each row execute function private.guard_buddy_link_change();

-- A family's name is kept without surrounding blanks.
create function private.trim_family_name() returns trigger
language plpgsql
set search_path = public, pg_temp
as $$
begin
  new.name := btrim(new.name);
  return new;
end
$$;

create trigger families_trim_name before insert or update of name on public.families
  for each row execute function private.trim_family_name();

-- Privileges: nothing but what the application does.
revoke all on table public.profiles, public.buddy_links, public.buddy_invites, public.buddy_prayer_status,
  public.families, public.family_members, public.family_invites, public.invite_attempts
  from public, anon, authenticated;

grant select on public.profiles to authenticated;
-- An upsert names the key among the columns it sets.
grant insert (id, display_name), update (id, display_name) on public.profiles to authenticated;

grant select on public.buddy_links to authenticated;
grant update (status, revoked_at) on public.buddy_links to authenticated;

grant select on public.buddy_invites to authenticated;
grant insert (inviter_id, inviter_display_name) on public.buddy_invites to authenticated;

grant select (user_id, prayer_date, prayer_name, window_end_at, completed_at),
      insert (user_id, prayer_date, prayer_name, window_end_at, completed_at),
      update (user_id, prayer_date, prayer_name, window_end_at, completed_at)
  on public.buddy_prayer_status to authenticated;

grant select on public.families to authenticated;
grant update (name), delete on public.families to authenticated;

grant select on public.family_members to authenticated;

grant select on public.family_invites to authenticated;
grant insert (family_id, inviter_id, inviter_display_name) on public.family_invites to authenticated;

alter table public.profiles enable row level security;
alter table public.buddy_links enable row level security;
alter table public.buddy_invites enable row level security;
alter table public.buddy_prayer_status enable row level security;
alter table public.families enable row level security;
alter table public.family_members enable row level security;
alter table public.family_invites enable row level security;
alter table public.invite_attempts enable row level security;

create policy "own, buddies' and co-members' profiles" on public.profiles
  for select to authenticated using (private.can_see(auth.uid(), id));
create policy "own profile is made by its owner" on public.profiles
  for insert to authenticated with check (id = auth.uid());
create policy "own profile is changed by its owner" on public.profiles
  for update to authenticated using (id = auth.uid()) with check (id = auth.uid());

create policy "links of their two parties" on public.buddy_links
  for select to authenticated using (auth.uid() in (user_a_id, user_b_id));
create policy "an active link is revoked by a party" on public.buddy_links
  for update to authenticated
  using (status = 'active' and auth.uid() in (user_a_id, user_b_id))
  with check (status = 'revoked' and auth.uid() in (user_a_id, user_b_id));

create policy "invites of their inviter" on public.buddy_invites
  for select to authenticated using (inviter_id = auth.uid());
create policy "invites are made by their inviter" on public.buddy_invites
  for insert to authenticated with check (inviter_id = auth.uid());

create policy "status of the owner, buddies and co-members" on public.buddy_prayer_status
  for select to authenticated using (private.can_see(auth.uid(), user_id));
create policy "status is written by its owner" on public.buddy_prayer_status
  for insert to authenticated with check (user_id = auth.uid());
create policy "status is changed by its owner" on public.buddy_prayer_status
  for update to authenticated using (user_id = auth.uid()) with check (user_id = auth.uid());

create policy "families of their active members" on public.families
  for select to authenticated using (private.is_active_member(id, auth.uid()));
create policy "families are renamed by their admins" on public.families
  for update to authenticated
  using (private.is_family_admin(id, auth.uid())) with check (private.is_family_admin(id, auth.uid()));
create policy "families are deleted by their admins" on public.families
  for delete to authenticated using (private.is_family_admin(id, auth.uid()));

create policy "memberships seen by co-members" on public.family_members
  for select to authenticated using (private.is_active_member(family_id, auth.uid()));

create policy "family invites of their inviter" on public.family_invites
  for select to authenticated using (inviter_id = auth.uid());
create policy "family invites are made by an admin" on public.family_invites
  for insert to authenticated
  with check (inviter_id = auth.uid() and private.is_family_admin(family_id, auth.uid()));

revoke all on function private.require_user(), private.make_invite_code(), private.is_active_member(uuid, uuid),
  private.is_family_admin(uuid, uuid), private.can_see(uuid, uuid), private.stamp_new_invite(),
  private.check_family_invite(), private.guard_buddy_link_change(), private.trim_family_name()
  from public, anon, authenticated;
-- Policies run their functions as the requesting role.
grant execute on function private.is_active_member(uuid, uuid), private.is_family_admin(uuid, uuid),
  private.can_see(uuid, uuid), private.make_invite_code() to authenticated;
