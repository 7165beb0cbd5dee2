-- A guest is an identity the server makes: the application signs in
-- anonymously (the project's anonymous sign-ins switched on) and acts under
-- that session's user, which runs as "authenticated" with the claim
-- "is_anonymous". An id a client names is never taken for a guest any more.
-- Such a user takes part in the community board only: every social table
-- and procedure is for accounts.

-- Whether the caller is a guest (an anonymous sign-in's session).
create function private.is_guest() returns boolean
language sql stable
set search_path = pg_catalog, pg_temp
as $$
  select coalesce((auth.jwt() ->> 'is_anonymous')::boolean, false)
$$;

-- An account: a user of the project who did not come by an anonymous
-- sign-in. The up-vote notices ask this of authors and voters.
create or replace function private.is_registered(p_user uuid) returns boolean
language sql stable security definer
set search_path = public, pg_temp
as $$
  select exists (select 1 from auth.users where id = p_user and not is_anonymous)
$$;

-- The caller acts on the board only as the session's user, guest or account.
create or replace function private.acts_as(p_user uuid) returns boolean
language sql stable
set search_path = public, pg_temp
as $$
  select p_user is not null and p_user = auth.uid()
$$;

-- The social procedures are for accounts: a guest is refused like the
-- public key.
create or replace function private.require_user() returns uuid
language plpgsql stable
set search_path = pg_catalog, pg_temp
as $$
declare
  v_user uuid := auth.uid();
begin
  if v_user is null or private.is_guest() then
    raise exception 'not_authorized' using errcode = '42501';
  end if;
  return v_user;
end
$$;

-- And so are the social tables, whatever their other policies allow.
do $$
declare
  t text;
begin
  foreach t in array array['profiles', 'buddy_links', 'buddy_invites', 'buddy_prayer_status', 'families',
                           'family_members', 'family_invites', 'invite_attempts', 'deletion_requests',
                           'feature_upvote_notices'] loop
    execute format('create policy "accounts only" on public.%I as restrictive for all to authenticated '
                   'using (not private.is_guest()) with check (not private.is_guest())', t);
  end loop;
end
$$;

-- ---- The community board ----

-- The feedback limits: an account once in 7 days, a guest 3 in all; which
-- of the two is the session's.
create or replace function private.check_new_feedback() returns trigger
language plpgsql security definer
set search_path = public, pg_temp
as $$
begin
  if coalesce(auth.role(), '') in ('anon', 'authenticated') and coalesce(private.acts_as(new.user_id), false) then
    perform private.enforce_feedback_limit(new.user_id, not private.is_guest());
  end if;
  return new;
end
$$;

create or replace function public.check_feedback_limit(p_user_id uuid, p_is_signed_in boolean) returns void
language plpgsql security definer
set search_path = public, pg_temp
as $$
begin
  if not coalesce(private.acts_as(p_user_id), false) then
    raise exception 'not_authorized' using errcode = '42501';
  end if;
  perform private.enforce_feedback_limit(p_user_id, not private.is_guest());
end
$$;

-- The public key reads the board and nothing else of it: a guest who acts
-- has signed in.
revoke all on public.feature_request_votes, public.app_feedback from anon;
revoke insert on public.feature_requests from anon;
drop policy "guests' votes" on public.feature_request_votes;
drop policy "guests' feedback, counted" on public.app_feedback;
drop policy "requests are posted under the caller's id" on public.feature_requests;
create policy "requests are posted under the caller's id" on public.feature_requests
  for insert to authenticated with check (private.acts_as(user_id));
drop policy "feedback is sent under the caller's id" on public.app_feedback;
create policy "feedback is sent under the caller's id" on public.app_feedback
  for insert to authenticated with check (private.acts_as(user_id));
-- Removing a request stays an account's.
drop policy "authors remove their requests" on public.feature_requests;
create policy "authors remove their requests" on public.feature_requests
  for delete to authenticated using (user_id = auth.uid() and not private.is_guest());

revoke all on function private.is_guest(), private.require_user(), private.check_new_feedback(),
  public.check_feedback_limit(uuid, boolean), public.toggle_feature_vote(uuid, uuid), private.is_registered(uuid),
  private.acts_as(uuid)
  from public, anon, authenticated;
-- Policies run these as the requesting role.
grant execute on function private.is_guest(), private.acts_as(uuid) to authenticated;
grant execute on function public.check_feedback_limit(uuid, boolean), public.toggle_feature_vote(uuid, uuid)
  to authenticated;
