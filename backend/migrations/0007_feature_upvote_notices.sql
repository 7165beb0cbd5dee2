-- Up-vote notices: when a signed-in user's vote reaches another registered
-- user's feature request, its author is owed a notice. The database
-- records it itself as the vote is cast, so that no client can make up a
-- notice or its voter; the project's function notify-feature-upvote (which
-- the application calls after an up-vote) or a scheduled job takes the
-- unsent notices with take_feature_upvote_notices() and sends them through
-- the project's push channel. An author is told at most once per voter and
-- request, and not of a vote withdrawn before its notice went out.

create table public.feature_upvote_notices (
  id uuid primary key default gen_random_uuid(),
  recipient_id uuid not null references auth.users (id) on delete cascade,
  feature_request_id uuid not null references public.feature_requests (id) on delete cascade,
  voter_id uuid not null references auth.users (id) on delete cascade,
  created_at timestamptz not null default now(),
  sent_at timestamptz,
  unique (feature_request_id, voter_id)
);
create index feature_upvote_notices_recipient on public.feature_upvote_notices (recipient_id);
create index feature_upvote_notices_unsent on public.feature_upvote_notices (created_at) where sent_at is null;

create function private.record_upvote_notice() returns trigger
language plpgsql security definer
set search_path = public, pg_temp
as $$
begin
  if tg_op = 'DELETE' then
    delete from public.feature_upvote_notices
      where feature_request_id = old.feature_request_id and voter_id = old.user_id and sent_at is null;
    return old;
  end if;
  insert into public.feature_upvote_notices (recipient_id, feature_request_id, voter_id)
    select r.user_id, r.id, new.user_id from public.feature_requests r
    where r.id = new.feature_request_id and r.user_id <> new.user_id
      and private.is_registered(r.user_id) and private.is_registered(new.user_id)
    on conflict (feature_request_id, voter_id) do nothing;
  return new;
end
$$;

create trigger feature_request_votes_notice after insert or delete on public.feature_request_votes
  for each row execute function private.record_upvote_notice();

-- Marks up to p_limit unsent notices (oldest first, at most 1000) as sent
-- and answers them with the request's title, for the sender to deliver.
-- Concurrent senders take different notices.
create function public.take_feature_upvote_notices(p_limit integer default 100)
returns table (notice_id uuid, recipient_id uuid, feature_request_id uuid, request_title text, voted_at timestamptz)
language sql volatile security definer
set search_path = public, pg_temp
as $$
  with due as (
    select n.id from public.feature_upvote_notices n
    where n.sent_at is null
    order by n.created_at, n.id
    limit greatest(least(coalesce(p_limit, 100), 1000), 1)
    for update skip locked
  ), taken as (
    update public.feature_upvote_notices n set sent_at = now()
    from due where n.id = due.id
    returning n.id, n.recipient_id, n.feature_request_id, n.created_at
  )
  select t.id, t.recipient_id, t.feature_request_id, r.title, t.created_at
  from taken t join public.feature_requests r on r.id = t.feature_request_id
  order by t.created_at, t.id
$$;

-- The author reads the notices of their requests; who voted stays the
-- voter's own business.
revoke all on table public.feature_upvote_notices from public, anon, authenticated;
grant select (id, recipient_id, feature_request_id, created_at, sent_at) on public.feature_upvote_notices
  to authenticated;
alter table public.feature_upvote_notices enable row level security;
create policy "authors read their notices" on public.feature_upvote_notices
  for select to authenticated using (recipient_id = auth.uid());

revoke all on function private.record_upvote_notice(), public.take_feature_upvote_notices(integer)
  from public, anon, authenticated;
grant execute on function public.take_feature_upvote_notices(integer) to service_role;
