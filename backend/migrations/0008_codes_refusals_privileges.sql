-- Invite codes last only as long as their maker's say over what they open,
-- refusals depend on nobody's rows but the caller's, and the client roles
-- keep no privilege they do not use.

-- ---- Family codes die with their maker's admin rights ----

-- A member who stops being an admin of a family (demoted, removed, left,
-- by whatever path) takes every open code made for it along.
create function private.end_former_admins_codes() returns trigger
language plpgsql
set search_path = public, pg_temp
as $$
begin
  if old.role = 'admin' and old.status = 'active' and (new.role <> 'admin' or new.status <> 'active') then
    delete from public.family_invites
      where family_id = old.family_id and inviter_id = old.user_id and consumed_at is null;
  end if;
  return new;
end
$$;

create trigger family_members_end_codes after update of role, status on public.family_members
  for each row execute function private.end_former_admins_codes();

-- Joins the family of an invite code as a member; answers the family's id.
-- A code whose maker no longer administers the family is no code at all
-- (the trigger above removes them; this holds for one made while its maker
-- was being demoted, too).
create or replace function public.accept_family_invite(p_token text) returns json
language plpgsql security definer
set search_path = public, pg_temp
as $$
declare
  v_caller uuid := private.require_user();
  v_invite public.family_invites%rowtype;
begin
  perform private.check_invite_attempts(v_caller);
  select * into v_invite from public.family_invites
    where token = private.normalized_invite_code(p_token) for update;
  if not found or v_invite.expires_at <= now() then
    return private.invite_code_refused(v_caller);
  end if;
  perform private.lock_family(v_invite.family_id);
  if not private.is_family_admin(v_invite.family_id, v_invite.inviter_id) then
    return private.invite_code_refused(v_caller);
  end if;
  if private.is_active_member(v_invite.family_id, v_caller) then
    raise exception 'already_family_member';
  end if;
  if v_invite.consumed_at is not null then
    return private.invite_code_refused(v_caller);
  end if;
  if (select count(*) from public.family_members
      where family_id = v_invite.family_id and status = 'active') >= 5 then
    raise exception 'family_full';
  end if;
  update public.family_invites set consumed_at = now(), consumed_by = v_caller where token = v_invite.token;
  insert into public.family_members (family_id, user_id, role) values (v_invite.family_id, v_caller, 'member');
  return to_json(v_invite.family_id::text);
end
$$;

-- An admin sees every code of the family and withdraws the open ones.
drop policy "family invites of their inviter" on public.family_invites;
create policy "family invites of their inviter and the family's admins" on public.family_invites
  for select to authenticated
  using (inviter_id = auth.uid() or private.is_family_admin(family_id, auth.uid()));
grant delete on public.family_invites to authenticated;
create policy "open family invites are withdrawn by an admin" on public.family_invites
  for delete to authenticated
  using (consumed_at is null and private.is_family_admin(family_id, auth.uid()));

-- ---- A buddy code made before a link ended does not join its two again ----

create or replace function public.accept_buddy_invite(p_user_id uuid, p_token text) returns json
language plpgsql security definer
set search_path = public, pg_temp
as $$
declare
  v_caller uuid := private.require_user();
  v_invite public.buddy_invites%rowtype;
  v_link uuid;
begin
  if p_user_id is distinct from v_caller then
    raise exception 'not_authorized' using errcode = '42501';
  end if;
  perform private.check_invite_attempts(v_caller);
  select * into v_invite from public.buddy_invites
    where token = private.normalized_invite_code(p_token) for update;
  if not found or v_invite.expires_at <= now() then
    return private.invite_code_refused(v_caller);
  end if;
  if v_invite.inviter_id = v_caller then
    raise exception 'cannot_accept_own_invite';
  end if;
  if exists (select 1 from public.buddy_links
             where status = 'active'
               and ((user_a_id = v_caller and user_b_id = v_invite.inviter_id)
                    or (user_a_id = v_invite.inviter_id and user_b_id = v_caller))) then
    raise exception 'already_linked_to_this_buddy';
  end if;
  -- Ending a link ends every way back that either side held then: they
  -- need a code made after it.
  if v_invite.consumed_at is not null
     or exists (select 1 from public.buddy_links
                where status = 'revoked' and revoked_at >= v_invite.created_at
                  and ((user_a_id = v_caller and user_b_id = v_invite.inviter_id)
                       or (user_a_id = v_invite.inviter_id and user_b_id = v_caller))) then
    return private.invite_code_refused(v_caller);
  end if;
  update public.buddy_invites set consumed_at = now(), consumed_by = v_caller where token = v_invite.token;
  insert into public.buddy_links (user_a_id, user_b_id) values (v_invite.inviter_id, v_caller)
    returning id into v_link;
  return to_json(v_link::text);
end
$$;

-- ---- Who acts is settled before anyone else's rows are asked ----

-- Feedback under an id the caller may not use reaches the row-level
-- security check untouched, so its refusal is the same whatever that id has
-- sent; only the caller's own feedback is counted against the limits.
create or replace function private.check_new_feedback() returns trigger
language plpgsql security definer
set search_path = public, pg_temp
as $$
begin
  if coalesce(auth.role(), '') in ('anon', 'authenticated') and coalesce(private.acts_as(new.user_id), false) then
    perform private.enforce_feedback_limit(new.user_id, auth.uid() is not null);
  end if;
  return new;
end
$$;

-- A deletion request for someone else is refused by row-level security
-- before anything of that account is read into it.
create or replace function private.stamp_deletion_request() returns trigger
language plpgsql security definer
set search_path = public, pg_temp
as $$
begin
  if coalesce(auth.role(), '') in ('anon', 'authenticated') and new.user_id = auth.uid() then
    new.email := (select email from auth.users where id = new.user_id);
    new.received_at := now();
  end if;
  return new;
end
$$;

revoke all on function private.end_former_admins_codes(), public.accept_family_invite(text),
  public.accept_buddy_invite(uuid, text), private.check_new_feedback(), private.stamp_deletion_request()
  from public, anon, authenticated;
grant execute on function public.accept_family_invite(text), public.accept_buddy_invite(uuid, text)
  to authenticated;

-- ---- No privilege a client does not use ----

-- The identity columns' sequences are the owner's: no client reads, sets
-- or draws from them.
revoke all on all sequences in schema public from public, anon, authenticated;

-- What this project makes from now on is granted by the migration that
-- makes it, and to nobody by default.
alter default privileges in schema public revoke all on tables from anon, authenticated;
alter default privileges in schema public revoke all on sequences from anon, authenticated;
alter default privileges in schema public revoke all on functions from anon, authenticated;
alter default privileges revoke execute on functions from public;
