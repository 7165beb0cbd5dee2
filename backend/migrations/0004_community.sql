-- The community board: feature requests, their votes and app feedback.
-- A signed-in user takes part under the session's user; a guest (the public
-- key) under a guest id of its own making, which may never be a registered
-- user's id. Counts, states and times are the server's.

create function private.is_registered(p_user uuid) returns boolean
language sql stable security definer
set search_path = public, pg_temp
as $$
  select exists (select 1 from auth.users where id = p_user)
$$;

-- Whether the caller may act as p_user on the board: a signed-in user only
-- as itself, a guest only under an id that is no registered user's.
create function private.acts_as(p_user uuid) returns boolean
language sql stable
set search_path = public, pg_temp
as $$
  select case when auth.uid() is not null then p_user = auth.uid()
              else p_user is not null and not private.is_registered(p_user) end
$$;

create table public.feature_requests (
  id uuid primary key default gen_random_uuid(),
  user_id uuid not null,
  title text not null check (char_length(title) between 1 and 150 and btrim(title) <> ''),
  description text check (char_length(description) <= 2000),
  vote_count integer not null default 0 check (vote_count >= 0),
  status text not null default 'pending' check (status in ('pending', 'in_progress', 'done', 'completed')),
  created_at timestamptz not null default now()
);
create index feature_requests_user on public.feature_requests (user_id);
create index feature_requests_votes on public.feature_requests (vote_count desc);

create table public.feature_request_votes (
  feature_request_id uuid not null references public.feature_requests (id) on delete cascade,
  user_id uuid not null,
  created_at timestamptz not null default now(),
  primary key (feature_request_id, user_id)
);
create index feature_request_votes_user on public.feature_request_votes (user_id);

create table public.app_feedback (
  id uuid primary key default gen_random_uuid(),
  user_id uuid not null,
  rating smallint not null check (rating between 1 and 5),
  message text not null default '' check (char_length(message) <= 500),
  created_at timestamptz not null default now()
);
create index app_feedback_user_time on public.app_feedback (user_id, created_at);

-- The feedback limits: a signed-in user once in 7 days, a guest 3 in all.
create function private.enforce_feedback_limit(p_user uuid, p_signed_in boolean) returns void
language plpgsql security definer
set search_path = public, pg_temp
as $$
begin
  perform pg_advisory_xact_lock(hashtextextended('feedback:' || p_user::text, 0));
  if p_signed_in then
    if exists (select 1 from public.app_feedback
               where user_id = p_user and created_at >= now() - interval '604800 seconds') then
      raise exception 'feedback_limit_reached';
    end if;
  elsif (select count(*) from public.app_feedback where user_id = p_user) >= 3 then
    raise exception 'feedback_limit_reached';
  end if;
end
$$;

-- The limits hold for every insert, not only for clients that ask first.
create function private.check_new_feedback() returns trigger
language plpgsql security definer
set search_path = public, pg_temp
as $$
begin
  if coalesce(auth.role(), '') in ('anon', 'authenticated') then
    perform private.enforce_feedback_limit(new.user_id, auth.uid() is not null);
  end if;
  return new;
end
$$;

create trigger app_feedback_limit before insert on public.app_feedback
  for each row execute function private.check_new_feedback();

-- Whether the caller may send feedback now; refuses with
-- feedback_limit_reached. Whether the caller is signed in is the session's,
-- not p_is_signed_in's.
create function public.check_feedback_limit(p_user_id uuid, p_is_signed_in boolean) returns void
language plpgsql security definer
set search_path = public, pg_temp
as $$
begin
  if not coalesce(private.acts_as(p_user_id), false) then
    raise exception 'not_authorized' using errcode = '42501';
  end if;
  perform private.enforce_feedback_limit(p_user_id, auth.uid() is not null);
end
$$;

-- Casts the caller's vote, or withdraws it when it stands; answers
-- {"voted", "vote_count"} after the call.
create function public.toggle_feature_vote(p_user_id uuid, p_request_id uuid) returns json
language plpgsql security definer
set search_path = public, pg_temp
as $$
declare
  v_voted boolean;
  v_count integer;
begin
  if not coalesce(private.acts_as(p_user_id), false) then
    raise exception 'not_authorized' using errcode = '42501';
  end if;
  perform 1 from public.feature_requests where id = p_request_id for update;
  if not found then
    raise exception 'feature_request_not_found';
  end if;
  delete from public.feature_request_votes where feature_request_id = p_request_id and user_id = p_user_id;
  v_voted := not found;
  if v_voted then
    insert into public.feature_request_votes (feature_request_id, user_id) values (p_request_id, p_user_id);
  end if;
  update public.feature_requests
    set vote_count = (select count(*) from public.feature_request_votes where feature_request_id = p_request_id)
    where id = p_request_id
    returning vote_count into v_count;
  return json_build_object('voted', v_voted, 'vote_count', v_count);
end
$$;

revoke all on table public.feature_requests, public.feature_request_votes, public.app_feedback
  from public, anon, authenticated;

grant select on public.feature_requests to anon, authenticated;
grant insert (user_id, title, description) on public.feature_requests to anon, authenticated;
grant delete on public.feature_requests to authenticated;

grant select on public.feature_request_votes to anon, authenticated;

grant select on public.app_feedback to authenticated;
-- A guest counts its own feedback; nobody reads a guest's words.
grant select (id, user_id, created_at) on public.app_feedback to anon;
grant insert (user_id, rating, message) on public.app_feedback to anon, authenticated;

alter table public.feature_requests enable row level security;
alter table public.feature_request_votes enable row level security;
alter table public.app_feedback enable row level security;

create policy "everyone reads the board" on public.feature_requests
  for select to anon, authenticated using (true);
create policy "requests are posted under the caller's id" on public.feature_requests
  for insert to anon, authenticated with check (private.acts_as(user_id));
create policy "authors remove their requests" on public.feature_requests
  for delete to authenticated using (user_id = auth.uid());

create policy "own votes" on public.feature_request_votes
  for select to authenticated using (user_id = auth.uid());
create policy "guests' votes" on public.feature_request_votes
  for select to anon using (not private.is_registered(user_id));

create policy "own feedback" on public.app_feedback
  for select to authenticated using (user_id = auth.uid());
create policy "guests' feedback, counted" on public.app_feedback
  for select to anon using (not private.is_registered(user_id));
create policy "feedback is sent under the caller's id" on public.app_feedback
  for insert to anon, authenticated with check (private.acts_as(user_id));

revoke all on function private.is_registered(uuid), private.acts_as(uuid), private.enforce_feedback_limit(uuid, boolean),
  private.check_new_feedback(), public.check_feedback_limit(uuid, boolean), public.toggle_feature_vote(uuid, uuid)
  from public, anon, authenticated;
grant execute on function private.is_registered(uuid), private.acts_as(uuid),
  public.check_feedback_limit(uuid, boolean), public.toggle_feature_vote(uuid, uuid)
  to anon, authenticated;
