-- The procedures behind links and families. Each takes the caller from the
-- session; a refusal raises its code as the message (PostgREST answers it as
-- {"code": "P0001", "message": "<code>"} with status 400), except a wrong
-- invite code, see invite_code_refused.

-- At most this many wrong invite codes per caller and hour.
create function private.invite_attempt_limit() returns integer
language sql immutable as $$ select 10 $$;

create function private.check_invite_attempts(p_user uuid) returns void
language plpgsql
set search_path = public, pg_temp
as $$
begin
  -- One caller's attempts are counted one at a time.
  perform pg_advisory_xact_lock(hashtextextended('invite_attempts:' || p_user::text, 0));
  if (select count(*) from public.invite_attempts
      where user_id = p_user and attempted_at > now() - interval '1 hour') >= private.invite_attempt_limit() then
    raise exception 'too_many_attempts';
  end if;
end
$$;

-- A wrong code is counted against the caller. Raising would roll the count
-- back with the request, so the refusal is answered the way PostgREST
-- answers a raised one (status 400 through response.status, PostgREST's
-- error body) while the request's transaction keeps the count.
create function private.invite_code_refused(p_user uuid) returns json
language plpgsql
set search_path = public, pg_temp
as $$
begin
  insert into public.invite_attempts (user_id) values (p_user);
  perform set_config('response.status', '400', true);
  return json_build_object('code', 'P0001', 'message', 'invite_invalid_or_expired', 'details', null, 'hint', null);
end
$$;

create function private.normalized_invite_code(p_token text) returns text
language sql immutable as $$ select upper(btrim(coalesce(p_token, ''))) $$;

create function public.accept_buddy_invite(p_user_id uuid, p_token text) returns json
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
  if v_invite.consumed_at is not null then
    return private.invite_code_refused(v_caller);
  end if;
  update public.buddy_invites set consumed_at = now(), consumed_by = v_caller where token = v_invite.token;
  insert into public.buddy_links (user_a_id, user_b_id) values (v_invite.inviter_id, v_caller)
    returning id into v_link;
  return to_json(v_link::text);
end
$$;

-- The caller's active membership of a family, locking the family so that
-- membership changes of one family run one at a time.
create function private.lock_family(p_family uuid) returns void
language plpgsql
set search_path = public, pg_temp
as $$
begin
  perform 1 from public.families where id = p_family for update;
end
$$;

create function public.create_family(p_name text) returns text
language plpgsql security definer
set search_path = public, pg_temp
as $$
declare
  v_caller uuid := private.require_user();
  v_name text := btrim(coalesce(p_name, ''));
  v_family uuid;
begin
  if v_name = '' then
    raise exception 'family_name_required';
  end if;
  if char_length(v_name) > 60 then
    raise exception 'family_name_too_long';
  end if;
  perform pg_advisory_xact_lock(hashtextextended('family_admin:' || v_caller::text, 0));
  if exists (select 1 from public.family_members
             where user_id = v_caller and status = 'active' and role = 'admin') then
    raise exception 'already_family_admin';
  end if;
  insert into public.families (name, created_by) values (v_name, v_caller) returning id into v_family;
  insert into public.family_members (family_id, user_id, role) values (v_family, v_caller, 'admin');
  return v_family::text;
end
$$;

create function public.leave_family(p_family_id uuid) returns void
language plpgsql security definer
set search_path = public, pg_temp
as $$
declare
  v_caller uuid := private.require_user();
  v_role text;
begin
  perform private.lock_family(p_family_id);
  select role into v_role from public.family_members
    where family_id = p_family_id and user_id = v_caller and status = 'active';
  if not found then
    raise exception 'not_family_member';
  end if;
  if v_role = 'admin' and (select count(*) from public.family_members
                           where family_id = p_family_id and status = 'active' and role = 'admin') = 1 then
    raise exception 'cannot_leave_as_last_admin';
  end if;
  update public.family_members set status = 'left', removed_at = now()
    where family_id = p_family_id and user_id = v_caller and status = 'active';
end
$$;

-- The admin's checks shared by removing, promoting and demoting; answers
-- the target's role.
create function private.admin_target_role(p_family uuid, p_target uuid) returns text
language plpgsql
set search_path = public, pg_temp
as $$
declare
  v_caller uuid := private.require_user();
  v_role text;
begin
  perform private.lock_family(p_family);
  if not private.is_family_admin(p_family, v_caller) then
    raise exception 'not_family_admin';
  end if;
  select role into v_role from public.family_members
    where family_id = p_family and user_id = p_target and status = 'active';
  if not found then
    raise exception 'not_family_member';
  end if;
  return v_role;
end
$$;

create function private.admin_count(p_family uuid) returns integer
language sql stable
set search_path = public, pg_temp
as $$
  select count(*)::integer from public.family_members
  where family_id = p_family and status = 'active' and role = 'admin'
$$;

create function public.remove_family_member(p_family_id uuid, p_target_user_id uuid) returns void
language plpgsql security definer
set search_path = public, pg_temp
as $$
declare
  v_caller uuid := private.require_user();
  v_role text;
begin
  perform private.lock_family(p_family_id);
  if not private.is_family_admin(p_family_id, v_caller) then
    raise exception 'not_family_admin';
  end if;
  if p_target_user_id = v_caller then
    raise exception 'use_leave_family_instead';
  end if;
  v_role := private.admin_target_role(p_family_id, p_target_user_id);
  if v_role = 'admin' and private.admin_count(p_family_id) = 1 then
    raise exception 'cannot_remove_last_admin';
  end if;
  update public.family_members set status = 'removed', removed_at = now()
    where family_id = p_family_id and user_id = p_target_user_id and status = 'active';
end
$$;

create function public.promote_family_member(p_family_id uuid, p_target_user_id uuid) returns void
language plpgsql security definer
set search_path = public, pg_temp
as $$
declare
  v_role text := private.admin_target_role(p_family_id, p_target_user_id);
begin
  if v_role = 'admin' then
    return;
  end if;
  perform pg_advisory_xact_lock(hashtextextended('family_admin:' || p_target_user_id::text, 0));
  if exists (select 1 from public.family_members
             where user_id = p_target_user_id and status = 'active' and role = 'admin') then
    raise exception 'target_already_family_admin';
  end if;
  update public.family_members set role = 'admin'
    where family_id = p_family_id and user_id = p_target_user_id and status = 'active';
end
$$;

create function public.demote_family_admin(p_family_id uuid, p_target_user_id uuid) returns void
language plpgsql security definer
set search_path = public, pg_temp
as $$
declare
  v_role text := private.admin_target_role(p_family_id, p_target_user_id);
begin
  if v_role = 'admin' and private.admin_count(p_family_id) = 1 then
    raise exception 'cannot_demote_last_admin';
  end if;
  update public.family_members set role = 'member'
    where family_id = p_family_id and user_id = p_target_user_id and status = 'active';
end
$$;

-- Joins the family of an invite code as a member; answers the family's id.
create function public.accept_family_invite(p_token text) returns json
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

revoke all on function private.invite_attempt_limit(), private.check_invite_attempts(uuid),
  private.invite_code_refused(uuid), private.normalized_invite_code(text), private.lock_family(uuid),
  private.admin_target_role(uuid, uuid), private.admin_count(uuid),
  public.accept_buddy_invite(uuid, text), public.create_family(text), public.leave_family(uuid),
  public.remove_family_member(uuid, uuid), public.promote_family_member(uuid, uuid),
  public.demote_family_admin(uuid, uuid), public.accept_family_invite(text)
  from public, anon, authenticated;
grant execute on function public.accept_buddy_invite(uuid, text), public.create_family(text),
  public.leave_family(uuid), public.remove_family_member(uuid, uuid), public.promote_family_member(uuid, uuid),
  public.demote_family_admin(uuid, uuid), public.accept_family_invite(text)
  to authenticated;
