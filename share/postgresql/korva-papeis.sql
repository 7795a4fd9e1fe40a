-- The role the module sets (KORVA_USER, with its password checked by korva.verifica_papel) and
-- one login that may take it. The login has no rights of its own (NOINHERIT): it reads the
-- ERP's tables only once the role is set, as on Oracle. Run by the database's owner:
--   psql -v usuario=NOME -v senha=SENHA -v senha_papel=SENHA_DO_PAPEL -f korva-papeis.sql
SET search_path = oracle, pg_catalog, public;

DO $$ BEGIN
  IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'korva_user') THEN
    CREATE ROLE korva_user NOLOGIN;
  END IF;
END $$;
GRANT USAGE ON SCHEMA korva_fis, korva_rh, korva_ger, korva_mat, korva_ven TO korva_user;
GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA korva, korva_fis, korva_rh,
  korva_ger, korva_mat, korva_ven TO korva_user;
REVOKE ALL ON korva.senha_papel FROM korva_user;
-- Before the role is set the session already opens its tables, sets its company and asks
-- whether a routine is to fail.
GRANT USAGE ON SCHEMA korva TO PUBLIC;
GRANT SELECT ON korva.falha_rotina TO PUBLIC;
GRANT EXECUTE ON FUNCTION korva.verifica_papel(VARCHAR, VARCHAR) TO PUBLIC;

SELECT format('CREATE ROLE %I LOGIN NOINHERIT PASSWORD %L', lower(:'usuario'), :'senha')
 WHERE NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = lower(:'usuario')) \gexec
SELECT format('GRANT korva_user TO %I', lower(:'usuario')) \gexec
CALL korva.define_senha_papel('KORVA_USER', :'senha_papel');
