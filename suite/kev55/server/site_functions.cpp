/*
 * Builds the SQL script that gives a store's schema its functions, and lists those functions with
 * their argument types and the role each is for. A login takes two calls: begin_login records an
 * attempt under a fresh server nonce and answers with the salt and hash parameters, then
 * finish_login removes that attempt, checks the proof and hands out a ticket, of which the store
 * keeps only a digest. Later calls present the ticket, which ticket_holder or definition_holder
 * turns back into its user and application. A refused login is answered as a row, not raised, so
 * that its trail entry and its count are kept.
 */
#include "suite/kev55/server/site_functions.h"

#include "platform/runtime/text/codepage.h"
#include "suite/kev55/store/stored_hash.h"

namespace kev55::site_functions {
namespace {

// The functions of format 4, as a script with the names filled in when it is made (Script): @s@ is
// the store's schema and @c@ pgcrypto's, each quoted; @fold_from@ and @fold_to@ the letters that
// the program's one upper-casing table (platform/runtime/text/codepage.h) folds beyond ASCII;
// @today_passes@ and @today_memory@ today's hash parameters (store/stored_hash.h). Every function
// runs as its owner with a search path that no caller can change, and names every object of the
// store and of pgcrypto with its schema.
//
// Texts arrive as the program sends them; user names, companies and groups are compared without
// trailing blanks, application codes and procedure keys as the program passes them, normalised.
// The server's clock decides every time here. A refusal raises with the SQLSTATE the contract
// names, so that nothing is answered and nothing the function wrote is kept.
constexpr char kScript[] = R"sql(
CREATE FUNCTION @s@.clock_seconds() RETURNS bigint
  LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $f$
BEGIN
  RETURN floor(extract(epoch FROM clock_timestamp()))::bigint;
END
$f$;

CREATE FUNCTION @s@.trail_time() RETURNS text
  LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $f$
BEGIN
  RETURN to_char(clock_timestamp() AT TIME ZONE 'UTC', 'YYYY-MM-DD"T"HH24:MI:SS"Z"');
END
$f$;

-- Who reached the store, for the trail: the session's own role and where it came from.
CREATE FUNCTION @s@.session_detail() RETURNS text
  LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $f$
BEGIN
  RETURN 'session ' || session_user || ' from ' || coalesce(host(inet_client_addr()), 'local');
END
$f$;

-- A procedure name as the program keys it: without trailing blanks, upper-cased by its table.
CREATE FUNCTION @s@.folded_name(p_name text) RETURNS text
  LANGUAGE plpgsql IMMUTABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $f$
BEGIN
  RETURN translate(upper(rtrim(p_name, ' ') COLLATE "C"), '@fold_from@', '@fold_to@');
END
$f$;

CREATE FUNCTION @s@.xor_bytes(p_a bytea, p_b bytea) RETURNS bytea
  LANGUAGE plpgsql IMMUTABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $f$
DECLARE
  v_result bytea := p_a;
BEGIN
  FOR i IN 0 .. length(p_a) - 1 LOOP
    v_result := set_byte(v_result, i, get_byte(p_a, i) # get_byte(p_b, i));
  END LOOP;
  RETURN v_result;
END
$f$;

-- The store's bounds of login keys, as the program's own check has them (store/stored_hash.h).
CREATE FUNCTION @s@.keys_in_bounds(p_salt bytea, p_passes bigint, p_memory_kib bigint,
                                   p_stored_key bytea, p_server_key bytea) RETURNS boolean
  LANGUAGE plpgsql IMMUTABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $f$
BEGIN
  RETURN coalesce(length(p_salt) BETWEEN 16 AND 32 AND length(p_stored_key) = 32
                  AND length(p_server_key) = 32 AND p_memory_kib BETWEEN 19456 AND 1048576
                  AND p_passes BETWEEN 1 AND 10 AND (p_passes >= 2 OR p_memory_kib >= 65536),
                  false);
END
$f$;

-- A value of the policy, or its default when the store holds none or one below `p_least` (the
-- throttle is on for any value but 0, as a negative one reads as the default, on).
CREATE FUNCTION @s@.policy_value(p_name text, p_default bigint, p_least bigint) RETURNS bigint
  LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $f$
DECLARE
  v_value bigint;
BEGIN
  SELECT p.value INTO v_value FROM @s@.policy AS p WHERE p.name = p_name;
  RETURN CASE WHEN v_value >= p_least THEN v_value ELSE p_default END;
END
$f$;

-- The throttle (store/throttle.h): after the policy's count of refusals of the name within its
-- window, 1 second, doubling with each refusal, at most 30.
CREATE FUNCTION @s@.throttle_wait(p_user text, p_now bigint) RETURNS integer
  LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $f$
DECLARE
  v_on bigint := @s@.policy_value('throttle', 1, 0);
  v_count bigint := @s@.policy_value('throttle_refusals', 10, 1);
  v_window bigint := @s@.policy_value('throttle_window_seconds', 900, 1);
  v_refused bigint;
BEGIN
  SELECT count(*) INTO v_refused FROM @s@.refused_logins AS r
    WHERE r.user_name = p_user AND r.at > p_now - v_window;
  IF v_on = 0 OR v_refused < v_count THEN
    RETURN 0;
  END IF;
  RETURN least(1 << least(v_refused - v_count, 5)::integer, 30);
END
$f$;

CREATE FUNCTION @s@.begin_login(p_user text, p_company text, p_application text, p_group text,
                                p_host text)
  RETURNS TABLE (salt bytea, passes integer, memory_kib integer, server_nonce bytea,
                 wait_seconds integer)
  LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $f$
#variable_conflict use_column
DECLARE
  v_now bigint := @s@.clock_seconds();
  v_name text := rtrim(coalesce(p_user, ''), ' ');
  v_secret bytea;
  v_nonce bytea := @c@.gen_random_bytes(32);
  v_wait integer;
BEGIN
  DELETE FROM @s@.login_attempts AS a WHERE a.began < v_now - 300;
  SELECT k.salt, k.passes::integer, k.memory_kib::integer INTO salt, passes, memory_kib
    FROM @s@.login_keys AS k
    WHERE k.user_name = v_name
      AND @s@.keys_in_bounds(k.salt, k.passes, k.memory_kib, k.stored_key, k.server_key);
  IF NOT FOUND THEN
    SELECT s.secret INTO v_secret FROM @s@.store_secret AS s;
    IF v_secret IS NULL THEN
      RAISE EXCEPTION 'the store has no secret' USING ERRCODE = 'XX000';
    END IF;
    salt := substring(@c@.hmac(convert_to(v_name, 'UTF8'), v_secret, 'sha256') FROM 1 FOR 16);
    passes := @today_passes@;
    memory_kib := @today_memory@;
  END IF;
  v_wait := @s@.throttle_wait(v_name, v_now);
  INSERT INTO @s@.login_attempts
      (server_nonce, user_name, company, application, user_group, host, began, not_before)
    VALUES (v_nonce, coalesce(p_user, ''), coalesce(p_company, ''), coalesce(p_application, ''),
            coalesce(p_group, ''), coalesce(p_host, ''), v_now, v_now + v_wait);
  server_nonce := v_nonce;
  wait_seconds := v_wait;
  RETURN NEXT;
END
$f$;

CREATE FUNCTION @s@.ticket_seconds() RETURNS bigint
  LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $f$
BEGIN
  RETURN @s@.policy_value('ticket_seconds', 43200, 1);
END
$f$;

CREATE FUNCTION @s@.finish_login(p_server_nonce bytea, p_client_nonce bytea, p_proof bytea)
  RETURNS TABLE (accepted boolean, server_signature bytea, ticket bytea, company_name text,
                 nit text, data_path text, library_path text, timer bigint, title_style text,
                 wallpaper bigint, version text, hide_tree text)
  LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $f$
#variable_conflict use_column
DECLARE
  v_now bigint := @s@.clock_seconds();
  v_attempt @s@.login_attempts%ROWTYPE;
  v_name text := '';
  v_keys @s@.login_keys%ROWTYPE;
  v_user @s@.users%ROWTYPE;
  v_company @s@.companies%ROWTYPE;
  v_version text;
  v_auth bytea;
  v_ticket bytea;
  v_ok boolean := false;
BEGIN
  -- Taken first, so that a nonce is used once whatever follows.
  DELETE FROM @s@.login_attempts AS a WHERE a.server_nonce = p_server_nonce
    RETURNING * INTO v_attempt;
  IF FOUND THEN
    v_name := rtrim(v_attempt.user_name, ' ');
    SELECT * INTO v_keys FROM @s@.login_keys AS k
      WHERE k.user_name = v_name
        AND @s@.keys_in_bounds(k.salt, k.passes, k.memory_kib, k.stored_key, k.server_key);
    v_ok := FOUND AND v_now >= v_attempt.not_before
            AND coalesce(length(p_client_nonce) = 32 AND length(p_proof) = 32, false);
  END IF;
  IF v_ok THEN
    v_auth := convert_to('tobri login', 'UTF8') || p_client_nonce || p_server_nonce;
    v_ok := @c@.digest(@s@.xor_bytes(p_proof, @c@.hmac(v_auth, v_keys.stored_key, 'sha256')),
                       'sha256') = v_keys.stored_key;
  END IF;
  IF v_ok THEN
    SELECT * INTO v_user FROM @s@.users AS u WHERE u.name = v_name;
    v_ok := FOUND AND v_user.user_group = rtrim(v_attempt.user_group, ' ');
  END IF;
  IF v_ok THEN
    SELECT c.* INTO v_company FROM @s@.user_companies AS uc
      JOIN @s@.companies AS c ON c.code = uc.company
      WHERE uc.user_name = v_name AND uc.company = rtrim(v_attempt.company, ' ');
    v_ok := FOUND;
  END IF;
  IF v_ok THEN
    SELECT a.version INTO v_version FROM @s@.applications AS a
      WHERE a.code = v_attempt.application;
    v_ok := FOUND;
  END IF;
  INSERT INTO @s@.audit (at, event, user_name, company, application, host, account, detail)
    VALUES (@s@.trail_time(), CASE WHEN v_ok THEN 'login accepted' ELSE 'login refused' END,
            coalesce(v_attempt.user_name, ''), coalesce(v_attempt.company, ''),
            coalesce(v_attempt.application, ''), coalesce(v_attempt.host, ''),
            CASE WHEN v_ok THEN v_attempt.user_name ELSE '' END, @s@.session_detail());
  accepted := v_ok;
  IF NOT v_ok THEN
    -- A nonce the store does not know (used, expired or never made) names nobody: its refusal
    -- is counted for the empty name, which no user has.
    INSERT INTO @s@.refused_logins (user_name, at) VALUES (v_name, v_now);
    -- Refusals that have left the window count no more and go, so the table stays small.
    DELETE FROM @s@.refused_logins AS r
      WHERE r.user_name = v_name
        AND r.at <= v_now - @s@.policy_value('throttle_window_seconds', 900, 1);
    RETURN NEXT;
    RETURN;
  END IF;
  DELETE FROM @s@.refused_logins AS r WHERE r.user_name = v_name;
  DELETE FROM @s@.tickets AS t WHERE t.expires <= v_now;
  v_ticket := @c@.gen_random_bytes(32);
  INSERT INTO @s@.tickets (ticket_hash, user_name, company, application, expires)
    VALUES (@c@.digest(v_ticket, 'sha256'), v_name, v_company.code, v_attempt.application,
            v_now + @s@.ticket_seconds());
  ticket := v_ticket;
  server_signature := @c@.hmac(v_auth, v_keys.server_key, 'sha256');
  company_name := v_company.name;
  nit := v_company.nit;
  data_path := v_company.data_path;
  library_path := v_company.library_path;
  timer := v_user.timer;
  title_style := v_user.title_style;
  wallpaper := v_user.wallpaper;
  version := v_version;
  hide_tree := v_user.hide_tree;
  RETURN NEXT;
END
$f$;

-- The ticket's session, or 'no valid ticket' for a missing, unknown or expired one.
CREATE FUNCTION @s@.ticket_holder(p_ticket bytea) RETURNS @s@.tickets
  LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $f$
DECLARE
  v_holder @s@.tickets%ROWTYPE;
BEGIN
  SELECT * INTO v_holder FROM @s@.tickets AS t
    WHERE t.ticket_hash = @c@.digest(p_ticket, 'sha256') AND t.expires > @s@.clock_seconds();
  IF NOT FOUND THEN
    RAISE EXCEPTION 'no valid ticket' USING ERRCODE = '28000';
  END IF;
  RETURN v_holder;
END
$f$;

-- The mark of the store's format, for a session that may read no table of it: how a workstation
-- tells a security store of this program, and its format, before it logs in.
CREATE FUNCTION @s@.store_mark() RETURNS TABLE (application_id bigint, version bigint)
  LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $f$
  SELECT m.application_id, m.version FROM @s@.store_format AS m
$f$;

-- The ticket's session when its user may use the security definition (a grant of KEV045 in the
-- ticket's application), else 'not allowed'.
CREATE FUNCTION @s@.definition_holder(p_ticket bytea) RETURNS @s@.tickets
  LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $f$
DECLARE
  v_holder @s@.tickets%ROWTYPE := @s@.ticket_holder(p_ticket);
BEGIN
  IF NOT EXISTS (SELECT 1 FROM @s@.grants AS g
                 WHERE g.user_name = v_holder.user_name AND g.application = v_holder.application
                   AND g.procedure_key = 'KEV045') THEN
    RAISE EXCEPTION 'not allowed' USING ERRCODE = '42501';
  END IF;
  RETURN v_holder;
END
$f$;

CREATE FUNCTION @s@.grant_of(p_ticket bytea, p_application text, p_procedure_key text)
  RETURNS TABLE (can_add bigint, can_change bigint, can_delete bigint, view_only bigint)
  LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $f$
#variable_conflict use_column
DECLARE
  v_holder @s@.tickets%ROWTYPE := @s@.ticket_holder(p_ticket);
BEGIN
  RETURN QUERY SELECT g.can_add, g.can_change, g.can_delete, g.view_only FROM @s@.grants AS g
    WHERE g.user_name = v_holder.user_name AND g.application = p_application
      AND g.procedure_key = p_procedure_key;
END
$f$;

CREATE FUNCTION @s@.user_grants(p_ticket bytea, p_application text)
  RETURNS TABLE (procedure_key text, can_add bigint, can_change bigint, can_delete bigint,
                 view_only bigint)
  LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $f$
#variable_conflict use_column
DECLARE
  v_holder @s@.tickets%ROWTYPE := @s@.ticket_holder(p_ticket);
BEGIN
  RETURN QUERY SELECT g.procedure_key::text, g.can_add, g.can_change, g.can_delete, g.view_only
    FROM @s@.grants AS g
    WHERE g.user_name = v_holder.user_name AND g.application = p_application
    ORDER BY g.procedure_key;
END
$f$;

-- Null when the procedure has no rules flag.
CREATE FUNCTION @s@.rules_flag(p_ticket bytea, p_application text, p_procedure_key text)
  RETURNS text
  LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $f$
DECLARE
  v_holder @s@.tickets%ROWTYPE := @s@.ticket_holder(p_ticket);
  v_flag text;
BEGIN
  SELECT r.flag INTO v_flag FROM @s@.procedure_rules AS r
    WHERE r.application = p_application AND r.procedure_key = p_procedure_key;
  RETURN v_flag;
END
$f$;

CREATE FUNCTION @s@.rules_flags(p_ticket bytea, p_application text)
  RETURNS TABLE (procedure_key text, flag text)
  LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $f$
#variable_conflict use_column
DECLARE
  v_holder @s@.tickets%ROWTYPE := @s@.ticket_holder(p_ticket);
BEGIN
  RETURN QUERY SELECT r.procedure_key::text, r.flag::text FROM @s@.procedure_rules AS r
    WHERE r.application = p_application ORDER BY r.procedure_key;
END
$f$;

CREATE FUNCTION @s@.control_rule(p_ticket bytea, p_application text, p_procedure_key text,
                                 p_control text)
  RETURNS TABLE (restriction text, visibility text)
  LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $f$
#variable_conflict use_column
DECLARE
  v_holder @s@.tickets%ROWTYPE := @s@.ticket_holder(p_ticket);
BEGIN
  RETURN QUERY SELECT c.restriction::text, c.visibility::text FROM @s@.control_rules AS c
    JOIN @s@.users AS u ON u.name = v_holder.user_name AND u.user_group = c.user_group
    WHERE c.application = p_application AND c.procedure_key = p_procedure_key
      AND c.control = p_control;
END
$f$;

CREATE FUNCTION @s@.control_rules(p_ticket bytea, p_application text, p_procedure_key text)
  RETURNS TABLE (control text, restriction text, visibility text)
  LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $f$
#variable_conflict use_column
DECLARE
  v_holder @s@.tickets%ROWTYPE := @s@.ticket_holder(p_ticket);
BEGIN
  RETURN QUERY SELECT c.control::text, c.restriction::text, c.visibility::text
    FROM @s@.control_rules AS c
    JOIN @s@.users AS u ON u.name = v_holder.user_name AND u.user_group = c.user_group
    WHERE c.application = p_application AND c.procedure_key = p_procedure_key
    ORDER BY c.control;
END
$f$;

CREATE FUNCTION @s@.renew_login_keys(p_ticket bytea, p_salt bytea, p_passes integer,
                                     p_memory_kib integer, p_stored_key bytea,
                                     p_server_key bytea) RETURNS void
  LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $f$
DECLARE
  v_holder @s@.tickets%ROWTYPE := @s@.ticket_holder(p_ticket);
BEGIN
  IF NOT @s@.keys_in_bounds(p_salt, p_passes, p_memory_kib, p_stored_key, p_server_key) THEN
    RAISE EXCEPTION 'login keys out of bounds' USING ERRCODE = '22023';
  END IF;
  UPDATE @s@.login_keys AS k
    SET salt = p_salt, passes = p_passes, memory_kib = p_memory_kib, stored_key = p_stored_key,
        server_key = p_server_key
    WHERE k.user_name = v_holder.user_name;
END
$f$;

CREATE FUNCTION @s@.definition_groups(p_ticket bytea) RETURNS TABLE (user_group text)
  LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $f$
#variable_conflict use_column
DECLARE
  v_holder @s@.tickets%ROWTYPE := @s@.definition_holder(p_ticket);
BEGIN
  RETURN QUERY SELECT u.user_group::text FROM @s@.users AS u
    UNION SELECT c.user_group::text FROM @s@.control_rules AS c ORDER BY 1;
END
$f$;

CREATE FUNCTION @s@.procedure_grants(p_ticket bytea, p_application text, p_procedure_key text)
  RETURNS TABLE (user_name text, can_add bigint, can_change bigint, can_delete bigint,
                 view_only bigint)
  LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $f$
#variable_conflict use_column
DECLARE
  v_holder @s@.tickets%ROWTYPE := @s@.definition_holder(p_ticket);
BEGIN
  RETURN QUERY SELECT g.user_name::text, g.can_add, g.can_change, g.can_delete, g.view_only
    FROM @s@.grants AS g
    WHERE g.application = p_application AND g.procedure_key = p_procedure_key
    ORDER BY g.user_name;
END
$f$;

CREATE FUNCTION @s@.procedure_control_rules(p_ticket bytea, p_application text,
                                            p_procedure_key text)
  RETURNS TABLE (user_group text, control text, restriction text, visibility text)
  LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $f$
#variable_conflict use_column
DECLARE
  v_holder @s@.tickets%ROWTYPE := @s@.definition_holder(p_ticket);
BEGIN
  RETURN QUERY SELECT c.user_group::text, c.control::text, c.restriction::text,
                      c.visibility::text
    FROM @s@.control_rules AS c
    WHERE c.application = p_application AND c.procedure_key = p_procedure_key
    ORDER BY c.user_group, c.control;
END
$f$;

-- The definition's flag and rules in the caller's one transaction, as SaveDefinition keeps them
-- (store/definition.cpp): a rule with neither restriction nor visibility is removed.
CREATE FUNCTION @s@.save_definition(p_ticket bytea, p_application text, p_procedure text,
                                    p_flag text, p_controls text[], p_groups text[],
                                    p_restrictions text[], p_visibilities text[]) RETURNS void
  LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $f$
DECLARE
  v_holder @s@.tickets%ROWTYPE := @s@.definition_holder(p_ticket);
  v_name text := rtrim(coalesce(p_procedure, ''), ' ');
  v_key text := @s@.folded_name(v_name);
  v_flag text := rtrim(coalesce(p_flag, ''), ' ');
  v_rules integer := coalesce(cardinality(p_controls), 0);
  v_control text;
  v_group text;
  v_restriction text;
  v_visibility text;
  v_detail text;
BEGIN
  IF v_name = '' THEN
    RAISE EXCEPTION 'a procedure name may not be empty' USING ERRCODE = '22023';
  END IF;
  IF length(v_flag) <> 1 THEN
    RAISE EXCEPTION 'a rules flag is one character' USING ERRCODE = '22023';
  END IF;
  IF coalesce(cardinality(p_groups), 0) <> v_rules
     OR coalesce(cardinality(p_restrictions), 0) <> v_rules
     OR coalesce(cardinality(p_visibilities), 0) <> v_rules THEN
    RAISE EXCEPTION 'each rule needs a control, a group, a restriction and a visibility'
      USING ERRCODE = '22023';
  END IF;
  IF NOT EXISTS (SELECT 1 FROM @s@.applications AS a WHERE a.code = p_application) THEN
    RAISE EXCEPTION 'no such application' USING ERRCODE = '22023';
  END IF;
  INSERT INTO @s@.procedure_rules AS r (application, procedure_key, procedure, flag)
    VALUES (p_application, v_key, v_name, v_flag)
    ON CONFLICT (application, procedure_key) DO UPDATE
      SET procedure = excluded.procedure, flag = excluded.flag;
  v_detail := p_application || ' ' || v_name || ' flag ' || v_flag;
  FOR i IN 1 .. v_rules LOOP
    v_control := coalesce(p_controls[i], '');
    v_group := rtrim(coalesce(p_groups[i], ''), ' ');
    v_restriction := rtrim(coalesce(p_restrictions[i], ''), ' ');
    v_visibility := rtrim(coalesce(p_visibilities[i], ''), ' ');
    IF v_control = '' THEN
      RAISE EXCEPTION 'a control name may not be empty' USING ERRCODE = '22023';
    END IF;
    IF v_group = '' THEN
      RAISE EXCEPTION 'a group may not be empty' USING ERRCODE = '22023';
    END IF;
    IF v_restriction = '' AND v_visibility = '' THEN
      DELETE FROM @s@.control_rules AS c
        WHERE c.application = p_application AND c.procedure_key = v_key
          AND c.control = v_control AND c.user_group = v_group;
      v_detail := v_detail || '; ' || v_control || ' ' || v_group || ' removed';
    ELSIF length(v_restriction) <> 1 OR length(v_visibility) > 1 THEN
      RAISE EXCEPTION 'a restriction is one character, a visibility one character or none'
        USING ERRCODE = '22023';
    ELSE
      INSERT INTO @s@.control_rules AS c
          (application, procedure_key, procedure, control, user_group, restriction, visibility)
        VALUES (p_application, v_key, v_name, v_control, v_group, v_restriction, v_visibility)
        ON CONFLICT (application, procedure_key, control, user_group) DO UPDATE
          SET procedure = excluded.procedure, restriction = excluded.restriction,
              visibility = excluded.visibility;
      v_detail := v_detail || '; ' || v_control || ' ' || v_group || ' ' || v_restriction
                  || v_visibility;
    END IF;
  END LOOP;
  INSERT INTO @s@.audit (at, event, user_name, company, application, host, account, detail)
    VALUES (@s@.trail_time(), 'definition saved', '', '', '',
            coalesce(host(inet_client_addr()), 'local'), v_holder.user_name, v_detail);
END
$f$;

-- True when the procedure was added to the catalogue; an entry that is there stays as it was.
CREATE FUNCTION @s@.register_procedure(p_ticket bytea, p_application text, p_procedure text,
                                       p_converted text, p_program text) RETURNS boolean
  LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $f$
DECLARE
  v_holder @s@.tickets%ROWTYPE := @s@.definition_holder(p_ticket);
  v_name text := rtrim(coalesce(p_procedure, ''), ' ');
  v_converted text := rtrim(coalesce(p_converted, ''), ' ');
  v_program text := rtrim(coalesce(p_program, ''), ' ');
  v_added integer;
BEGIN
  IF v_name = '' OR v_converted = '' OR v_program = '' THEN
    RAISE EXCEPTION 'a procedure, its converted name and its program may not be empty'
      USING ERRCODE = '22023';
  END IF;
  IF NOT EXISTS (SELECT 1 FROM @s@.applications AS a WHERE a.code = p_application) THEN
    RAISE EXCEPTION 'no such application' USING ERRCODE = '22023';
  END IF;
  INSERT INTO @s@.procedures (application, procedure_key, procedure, converted, program)
    VALUES (p_application, @s@.folded_name(v_name), v_name, v_converted, v_program)
    ON CONFLICT DO NOTHING;
  GET DIAGNOSTICS v_added = ROW_COUNT;
  IF v_added = 0 THEN
    RETURN false;
  END IF;
  INSERT INTO @s@.audit (at, event, user_name, company, application, host, account, detail)
    VALUES (@s@.trail_time(), 'procedure registered', '', '', '',
            coalesce(host(inet_client_addr()), 'local'), v_holder.user_name,
            p_application || ' ' || v_name || ' as ' || v_converted || ' by ' || v_program);
  RETURN true;
END
$f$;

-- The trail is appended to only: its trigger refuses every change and removal, to the owner too,
-- and is set aside for the length of a prune alone, inside the prune's own transaction, which
-- holds the trail locked meanwhile.
CREATE FUNCTION @s@.keep_audit() RETURNS trigger
  LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $f$
BEGIN
  RAISE EXCEPTION 'the audit trail is only appended to; prune_audit removes its old entries'
    USING ERRCODE = '42501';
END
$f$;

CREATE TRIGGER audit_kept BEFORE UPDATE OR DELETE OR TRUNCATE ON @s@.audit
  FOR EACH STATEMENT EXECUTE FUNCTION @s@.keep_audit();
ALTER TABLE @s@.audit ENABLE ALWAYS TRIGGER audit_kept;

CREATE FUNCTION @s@.prune_audit(p_before text) RETURNS bigint
  LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $f$
DECLARE
  v_removed bigint;
BEGIN
  IF coalesce(p_before, '') = '' THEN
    RAISE EXCEPTION 'a date to prune before is needed' USING ERRCODE = '22023';
  END IF;
  ALTER TABLE @s@.audit DISABLE TRIGGER audit_kept;
  DELETE FROM @s@.audit AS a WHERE a.at < p_before;
  GET DIAGNOSTICS v_removed = ROW_COUNT;
  ALTER TABLE @s@.audit ENABLE ALWAYS TRIGGER audit_kept;
  RETURN v_removed;
END
$f$;

INSERT INTO @s@.store_secret (secret) VALUES (@c@.gen_random_bytes(32));
)sql";

// One row for each CREATE FUNCTION of kScript, so a function added, removed or given other
// arguments there must change here too. PostgreSQL tells functions apart by name and input types,
// so the types stand in the order of the declaration, without parameter names or result columns.
// The rows of Role::None are called from inside other functions of the script, or by the trigger
// in keep_audit's case. Their callers run as the owner, so a session needs no right of its own on
// them. The definition's functions can be Role::Menu because each asks definition_holder about the
// ticket first.
constexpr Function kFunctions[] = {
    {"store_mark", "", Role::Menu},
    {"begin_login", "text, text, text, text, text", Role::Menu},
    {"finish_login", "bytea, bytea, bytea", Role::Menu},
    {"grant_of", "bytea, text, text", Role::Menu},
    {"user_grants", "bytea, text", Role::Menu},
    {"rules_flag", "bytea, text, text", Role::Menu},
    {"rules_flags", "bytea, text", Role::Menu},
    {"control_rule", "bytea, text, text, text", Role::Menu},
    {"control_rules", "bytea, text, text", Role::Menu},
    {"renew_login_keys", "bytea, bytea, integer, integer, bytea, bytea", Role::Menu},
    {"definition_groups", "bytea", Role::Menu},
    {"procedure_grants", "bytea, text, text", Role::Menu},
    {"procedure_control_rules", "bytea, text, text", Role::Menu},
    {"save_definition", "bytea, text, text, text, text[], text[], text[], text[]", Role::Menu},
    {"register_procedure", "bytea, text, text, text, text", Role::Menu},
    {"prune_audit", "text", Role::Admin},
    {"clock_seconds", "", Role::None},
    {"trail_time", "", Role::None},
    {"session_detail", "", Role::None},
    {"folded_name", "text", Role::None},
    {"xor_bytes", "bytea, bytea", Role::None},
    {"keys_in_bounds", "bytea, bigint, bigint, bytea, bytea", Role::None},
    {"policy_value", "text, bigint, bigint", Role::None},
    {"throttle_wait", "text, bigint", Role::None},
    {"ticket_seconds", "", Role::None},
    {"ticket_holder", "bytea", Role::None},
    {"definition_holder", "bytea", Role::None},
    {"keep_audit", "", Role::None},
};

// Changes `text` in place and leaves it as it was when `from` does not occur. `from` may not be
// empty: an empty text is found at every position, so the loop would never end. Neither view may
// point into `text`, whose buffer moves or is overwritten as it grows. `to` may be empty, or hold
// `from` itself, since what was put in is not searched again.
void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
  // The search goes on behind the text just put in, not behind the old token. With `@s@.users` and
  // a replacement of five characters, the token is found at 0, three characters give way to five,
  // and the next search starts at 5, on the dot. Starting at 0 again would find the token once
  // more in a replacement that holds it, and would go on without end.
  for (std::size_t at = text.find(from); at != std::string::npos;
       at = text.find(from, at + to.size())) {
    // `at` is an index and not an iterator, so it stays good when the string has to take a larger
    // buffer. The rest of the text moves by the difference of the two lengths, which the step of
    // the loop allows for by adding the new length.
    text.replace(at, from.size(), to);
  }
}

// The letters beyond ASCII that the program's table folds, and what it folds them to, as the
// Windows-1252 bytes the connection sends.
void FoldedLetters(std::string& from, std::string& to) {
  // The loop starts at 0x80 because folded_name leaves the letters a to z to the server's upper()
  // under the "C" collation, and only what lies beyond them needs translate(). The counter is an
  // int so that it can reach 0x100 and end the loop; an unsigned char would go from 0xFF back to 0
  // and satisfy the condition forever.
  for (int byte = 0x80; byte <= 0xFF; ++byte) {
    // Where char is signed, the values from 0x80 on become negative here, but the byte stays the
    // same. Both sides of the comparison below are char, so the sign makes no difference to it.
    const char letter = static_cast<char>(byte);
    // The program's own table is asked, and not the server's locale, so that folded_name yields
    // the key under which the program looks a procedure up. Were the two to differ on one letter,
    // a definition saved through save_definition would lie under a key that the program never asks
    // for.
    const char upper = rt::UpperCp1252(letter);
    // Bytes that the table leaves alone, among them the capitals, stay out of both lists:
    // translate() passes on unchanged whatever its first list does not name. This also keeps the
    // two literals in the script short.
    if (upper == letter) continue;
    // translate() pairs its lists by position, so each letter and its capital must be added in the
    // same pass and both lists must stay equally long. If the table folds 0xE9 to 0xC9, the first
    // byte lands in `from` at the very index where the second lands in `to`. A letter without a
    // partner at the end of `from` would not be kept as it is but deleted from the name. Both
    // strings are only added to, so the caller passes them empty.
    from += letter;
    to += upper;
  }
}

}  // namespace

// Writes a name as a delimited SQL identifier, so that capitals, blanks and dots in it are taken
// as they stand; without the quotes the server would fold Kev to kev and look for another schema.
// A name of the four characters a"bc becomes "a""bc". An empty name gives two quotes with nothing
// between them, which PostgreSQL refuses as an identifier. The result is for a place where an
// identifier stands, not for one inside a text in single quotes, whose own quotes it does not
// double.
std::string Quoted(std::string_view name) {
  std::string quoted = "\"";
  for (const char c : name) {
    quoted += c;
    // A quote inside a delimited identifier is written twice. The character itself has already
    // been added above, so only its twin is added here. With a single one the identifier would end
    // in the middle of the name and the server would read the remainder as SQL.
    if (c == '"') quoted += '"';
  }
  // The closing quote is added to a copy made for the result, after the loop, so that it is not
  // itself doubled.
  return quoted + "\"";
}

// Returns the whole script as one text of many statements, to be run without parameters inside the
// caller's transaction. The site's tables and the trail must exist by then: ticket_holder returns
// a row type of tickets, store_mark's SQL body is checked as it is created, the trigger goes onto
// audit, and the last statement fills store_secret. It is meant for a schema that has none of
// these functions yet, as a plain CREATE FUNCTION fails on one that is there. Names arrive
// unquoted, and must not hold $f$, which would end a function's body early; BringToThisFormat
// checks that before it calls.
std::string Script(const SiteNames& names) {
  // The template is a constant and is copied for each call, so that two stores with different
  // schema names each start from the unfilled tokens.
  std::string script = kScript;
  std::string from;
  std::string to;
  // The lists are worked out at each call and not written into the template, so that the script
  // follows the program's table. A store keeps the lists it was given when its functions were
  // made: a later change to the table does not reach folded_name there, and keys already stored
  // under the old folding stay as they are.
  FoldedLetters(from, to);
  // Both numbers come from one set of parameters, so that they belong together. begin_login
  // answers with them when a name has no keys within bounds, beside a salt derived from the name
  // and the store's secret. Such a name thus gets an answer of the same form as a user with keys,
  // and the same salt and parameters at each call. As with the letters, they are fixed in the
  // function's body when the script is made, not looked up at login.
  const HashParameters today = ParametersOf(HashCost::Interactive);
  // The list goes between single quotes inside folded_name. Each of its bytes is 0x80 or above, so
  // none is an apostrophe that could end the literal. The bytes are Windows-1252 and rely on the
  // connection declaring that encoding: the server then reads each as one character and converts
  // it to its own encoding, where translate() still counts one position for each letter. Sent as
  // UTF-8, the same bytes would not form the same letters.
  ReplaceAll(script, "@fold_from@", from);
  // Must come from the same call as the list above, since the two are matched by position. For a
  // name such as "menú  ", folded_name first drops the blanks, upper() then gives "MENú", and
  // these lists turn the last letter into its capital if the table has one for it.
  ReplaceAll(script, "@fold_to@", to);
  // The number is written as bare digits, which the body assigns to an integer column: two passes
  // would make the line read `passes := 2;`.
  ReplaceAll(script, "@today_passes@", std::to_string(today.passes));
  // The figure is in KiB, the unit of login_keys.memory_kib and of keys_in_bounds, so that whoever
  // derives the key reads it alike for a name with keys and one without. A value of 65536 stands
  // for 64 MiB.
  ReplaceAll(script, "@today_memory@", std::to_string(today.memory_kib));
  // Fills every place where the store's schema is named: the functions' own names, the tables in
  // their bodies, the row types and the trigger. For a schema kev, `@s@.users` becomes
  // `"kev".users`. The prefix is needed because the functions run with a search path of pg_catalog
  // and pg_temp, on which the store's schema does not lie; an object named without it would not be
  // found when the function runs. The token brings its own quotes, so the template may not put any
  // around it.
  ReplaceAll(script, "@s@", Quoted(names.store));
  // pgcrypto may have been installed in a schema other than the store's, so its functions get a
  // token of their own. It stands before gen_random_bytes, hmac and digest, which the fixed search
  // path would not find either. The two names may be equal, as they are when the extension was
  // made in the store's schema.
  ReplaceAll(script, "@c@", Quoted(names.crypto));
  return script;
}

// The span looks at an array that lives as long as the program, so a caller may keep it and
// nothing is copied. The entries come in the order of the array, which is grouped by role and is
// not the order in which the script creates the functions. The names are bare: a statement built
// from them still has to put the quoted schema in front.
std::span<const Function> Functions() { return kFunctions; }

}  // namespace kev55::site_functions
