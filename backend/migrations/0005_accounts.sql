-- Account deletion: the application files a deletion request and removes
-- its buddy and family data at once; the project's owner (service role, a
-- scheduled job) processes the requests, which removes every row of the
-- user, the account included.

create table public.deletion_requests (
  id uuid primary key default gen_random_uuid(),
  user_id uuid not null default auth.uid(),
  email text check (char_length(email) <= 320),
  -- The device's local time of the request, as it sent it.
  requested_at timestamp,
  received_at timestamptz not null default now()
);
create index deletion_requests_user on public.deletion_requests (user_id);

-- The address on file is the account's, whatever the device sent.
create function private.stamp_deletion_request() returns trigger
language plpgsql security definer
set search_path = public, pg_temp
as $$
begin
  if coalesce(auth.role(), '') in ('anon', 'authenticated') then
    new.email := (select email from auth.users where id = new.user_id);
    new.received_at := now();
  end if;
  return new;
end
$$;

create trigger deletion_requests_stamp before insert on public.deletion_requests
  for each row execute function private.stamp_deletion_request();

revoke all on table public.deletion_requests from public, anon, authenticated;
grant select on public.deletion_requests to authenticated;
grant insert (user_id, email, requested_at) on public.deletion_requests to authenticated;
alter table public.deletion_requests enable row level security;
create policy "own deletion requests" on public.deletion_requests
  for select to authenticated using (user_id = auth.uid());
create policy "deletion is requested for oneself" on public.deletion_requests
  for insert to authenticated with check (user_id = auth.uid());

-- Removes p_user's links, invites, prayer status and memberships. A family
-- whose only admin leaves this way passes to its longest-standing member
-- who runs no other family; a family left without members goes.
create function private.remove_buddy_family_data(p_user uuid) returns void
language plpgsql
set search_path = public, pg_temp
as $$
declare
  v_family uuid;
  v_heir uuid;
begin
  delete from public.buddy_links where p_user in (user_a_id, user_b_id);
  delete from public.buddy_invites where inviter_id = p_user or consumed_by = p_user;
  delete from public.buddy_prayer_status where user_id = p_user;
  delete from public.family_invites where inviter_id = p_user or consumed_by = p_user;

  for v_family in select family_id from public.family_members where user_id = p_user and status = 'active' loop
    perform private.lock_family(v_family);
    if not exists (select 1 from public.family_members
                   where family_id = v_family and status = 'active' and user_id <> p_user) then
      delete from public.families where id = v_family;
      continue;
    end if;
    if private.is_family_admin(v_family, p_user) and private.admin_count(v_family) = 1 then
      select m.user_id into v_heir from public.family_members m
        where m.family_id = v_family and m.status = 'active' and m.user_id <> p_user
          and not exists (select 1 from public.family_members o
                          where o.user_id = m.user_id and o.status = 'active' and o.role = 'admin')
        order by m.joined_at, m.id limit 1;
      if v_heir is not null then
        update public.family_members set role = 'admin'
          where family_id = v_family and user_id = v_heir and status = 'active';
      end if;
    end if;
  end loop;
  delete from public.family_members where user_id = p_user;
  -- A family the user made stays with its members; it names an admin as its maker.
  update public.families f set created_by = coalesce(
      (select m.user_id from public.family_members m
        where m.family_id = f.id and m.status = 'active' order by (m.role = 'admin') desc, m.joined_at limit 1),
      f.created_by)
    where f.created_by = p_user;
  delete from public.families f where f.created_by = p_user;
  delete from public.invite_attempts where user_id = p_user;
end
$$;

create function public.delete_my_buddy_family_data() returns void
language plpgsql security definer
set search_path = public, pg_temp
as $$
begin
  perform private.remove_buddy_family_data(private.require_user());
end
$$;

-- Removes every row of p_user: social data, profile, board rows (votes
-- withdrawn from the counts), feedback, deletion requests and the account.
create function public.delete_user_data(p_user uuid) returns void
language plpgsql security definer
set search_path = public, pg_temp
as $$
declare
  v_requests uuid[];
begin
  perform private.remove_buddy_family_data(p_user);
  select coalesce(array_agg(feature_request_id), '{}') into v_requests
    from public.feature_request_votes where user_id = p_user;
  delete from public.feature_request_votes where user_id = p_user;
  update public.feature_requests r
    set vote_count = (select count(*) from public.feature_request_votes v where v.feature_request_id = r.id)
    where r.id = any (v_requests);
  delete from public.feature_requests where user_id = p_user;
  delete from public.app_feedback where user_id = p_user;
  delete from public.profiles where id = p_user;
  delete from public.deletion_requests where user_id = p_user;
  delete from auth.users where id = p_user;
end
$$;

-- Processes every filed deletion request; answers how many accounts went.
create function public.process_deletion_requests() returns integer
language plpgsql security definer
set search_path = public, pg_temp
as $$
declare
  v_user uuid;
  v_count integer := 0;
begin
  for v_user in select distinct user_id from public.deletion_requests loop
    perform public.delete_user_data(v_user);
    v_count := v_count + 1;
  end loop;
  return v_count;
end
$$;

revoke all on function private.stamp_deletion_request(), private.remove_buddy_family_data(uuid),
  public.delete_my_buddy_family_data(), public.delete_user_data(uuid), public.process_deletion_requests()
  from public, anon, authenticated;
grant execute on function public.delete_my_buddy_family_data() to authenticated;
grant execute on function public.process_deletion_requests(), public.delete_user_data(uuid) to service_role;
