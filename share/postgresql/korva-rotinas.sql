-- The server routines the report module calls, in PL/pgSQL, answering as the ERP's Oracle
-- packages do. A package routine SCHEMA.PACKAGE.ROUTINE is SCHEMA.PACKAGE__ROUTINE here.
-- Numbers come in as DOUBLE PRECISION (what the module binds; NUMERIC columns convert
-- implicitly) and dates as TIMESTAMP (orafce's DATE converts implicitly); a number is compared
-- with a column as NUMERIC, so that the column's index serves.
SET search_path = oracle, pg_catalog, public;

-- The session's private tables, as Oracle's global temporary tables: the module calls this at
-- the start of every connection. Each session sees only its own rows.
CREATE PROCEDURE korva.abre_sessao() LANGUAGE plpgsql AS $$
BEGIN
  IF to_regclass('pg_temp.korva_session') IS NULL THEN
    CREATE TEMP TABLE korva_session(
      name VARCHAR(80) NOT NULL,
      c_value VARCHAR(4000),
      n_value NUMERIC);
    -- Whatever role the session sets later reads and writes them: no other session sees them.
    GRANT ALL ON korva_session TO PUBLIC;
  END IF;
  IF to_regclass('pg_temp.clausula_in') IS NULL THEN
    CREATE TEMP TABLE clausula_in(
      chave NUMERIC(10) NOT NULL,
      numero NUMERIC,
      data oracle.date,
      caracter VARCHAR(4000));
    GRANT ALL ON clausula_in TO PUBLIC;
  END IF;
END $$;

-- Fails as korva.simula_falha_contabil asked for this session and routine.
CREATE FUNCTION korva.verifica_falha(p_rotina VARCHAR) RETURNS VOID
  LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_mensagem VARCHAR(4000);
BEGIN
  SELECT mensagem INTO v_mensagem FROM korva.falha_rotina
   WHERE pid = pg_backend_pid() AND rotina = p_rotina;
  IF FOUND THEN
    RAISE EXCEPTION USING MESSAGE = v_mensagem;
  END IF;
END $$;

-- SET ROLE role IDENTIFIED BY password: the password is checked here, on the server; the
-- driver sets the role only when this returns. No message repeats the password.
CREATE FUNCTION korva.verifica_papel(p_papel VARCHAR, p_senha VARCHAR) RETURNS VOID
  LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog AS $$
DECLARE
  v_sal VARCHAR(64);
  v_resumo BYTEA;
BEGIN
  SELECT sal, resumo INTO v_sal, v_resumo FROM korva.senha_papel WHERE papel = upper(p_papel);
  IF NOT FOUND THEN
    RAISE EXCEPTION USING MESSAGE = format('ORA-01919: a atribuição ''%s'' não existe',
                                           upper(p_papel));
  END IF;
  IF p_senha IS NULL OR sha256(convert_to(v_sal || p_senha, 'UTF8')) <> v_resumo THEN
    RAISE EXCEPTION USING MESSAGE = format(
      'ORA-01979: senha ausente ou inválida para a atribuição ''%s''', upper(p_papel));
  END IF;
END $$;
REVOKE ALL ON FUNCTION korva.verifica_papel(VARCHAR, VARCHAR) FROM PUBLIC;

-- Gives a role its password (run by the database's owner when installing).
CREATE PROCEDURE korva.define_senha_papel(p_papel VARCHAR, p_senha VARCHAR)
  LANGUAGE plpgsql AS $$
DECLARE
  v_sal VARCHAR(64) := md5(random()::text || clock_timestamp()::text);
BEGIN
  INSERT INTO korva.senha_papel VALUES (upper(p_papel), v_sal,
                                        sha256(convert_to(v_sal || p_senha, 'UTF8')))
  ON CONFLICT (papel) DO UPDATE SET sal = excluded.sal, resumo = excluded.resumo;
END $$;
REVOKE ALL ON PROCEDURE korva.define_senha_papel(VARCHAR, VARCHAR) FROM PUBLIC;

CREATE FUNCTION korva.pkg_korva__get_empresa() RETURNS NUMERIC
  LANGUAGE plpgsql STABLE AS $$
BEGIN
  PERFORM korva.verifica_falha('KORVA.PKG_KORVA.GET_EMPRESA');
  RETURN NULLIF(current_setting('korva.empresa', true), '')::NUMERIC;
END $$;

CREATE PROCEDURE korva.pkg_korva__set_empresa(p_empresa DOUBLE PRECISION)
  LANGUAGE plpgsql AS $$
BEGIN
  PERFORM korva.verifica_falha('KORVA.PKG_KORVA.SET_EMPRESA');
  PERFORM set_config('korva.empresa', COALESCE(trunc(p_empresa)::BIGINT::TEXT, ''), false);
END $$;

CREATE PROCEDURE korva.set_nls_parameters() LANGUAGE plpgsql AS $$
BEGIN
  PERFORM korva.verifica_falha('KORVA.SET_NLS_PARAMETERS');
  PERFORM set_config('korva.nls', 'S', false);
END $$;

-- 1 when the session's login may see the company, else 0.
CREATE FUNCTION korva.permissao_empresa(p_empresa DOUBLE PRECISION) RETURNS NUMERIC
  LANGUAGE plpgsql STABLE AS $$
BEGIN
  PERFORM korva.verifica_falha('KORVA.PERMISSAO_EMPRESA');
  IF p_empresa IS NULL THEN
    RETURN 0;
  END IF;
  RETURN CASE WHEN EXISTS (SELECT 1 FROM korva.usuario_empresa
                            WHERE username = upper(session_user::TEXT)
                              AND codigo_empresa = trunc(p_empresa)::NUMERIC) THEN 1 ELSE 0 END;
END $$;

-- The unit value of the material's latest receiving before the end of the day of p_data: the
-- latest note first, items of one note in storage order; with five arguments only within the
-- company and the warehouse given (0: any). Direct applications count too, unless a fifth
-- argument other than 'A' is given.
CREATE FUNCTION korva_mat.valor_ultima_entrada_calculado(p_material DOUBLE PRECISION,
                                                          p_data TIMESTAMP,
                                                          p_empresa DOUBLE PRECISION,
                                                          p_almoxarifado DOUBLE PRECISION,
                                                          p_tipo VARCHAR) RETURNS NUMERIC
  LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_valor NUMERIC;
BEGIN
  IF p_material IS NULL OR p_data IS NULL THEN
    RETURN NULL;
  END IF;
  SELECT i.valor_unitario INTO v_valor
    FROM korva_mat.item_entrada i
    JOIN korva_mat.nota_entrada n ON n.sequencial_nota_entrada = i.sequencial_nota_entrada
   WHERE i.codigo_material = trunc(p_material)::NUMERIC
     AND n.data_entrada < date_trunc('day', p_data) + interval '1 day'
     AND i.valor_unitario IS NOT NULL
     AND (i.aplicacao_direta = 0 OR upper(trim(p_tipo)) = 'A')
     AND (COALESCE(p_empresa, 0) = 0 OR n.codigo_empresa = trunc(p_empresa)::NUMERIC)
     AND (COALESCE(p_almoxarifado, 0) = 0 OR i.codigo_almoxarifado = trunc(p_almoxarifado)::NUMERIC)
   ORDER BY n.data_entrada DESC, n.sequencial_nota_entrada DESC, i.ctid
   LIMIT 1;
  RETURN v_valor;
END $$;

-- The average unit cost of the company's stock receivings of the material before the end of
-- the day of p_data; NULL when there are none.
CREATE FUNCTION korva_mat.custo_medio_calculado(p_material DOUBLE PRECISION, p_data TIMESTAMP,
                                                p_empresa DOUBLE PRECISION) RETURNS NUMERIC
  LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_total DOUBLE PRECISION;
  v_quantidade DOUBLE PRECISION;
BEGIN
  IF p_material IS NULL OR p_data IS NULL OR p_empresa IS NULL THEN
    RETURN NULL;
  END IF;
  SELECT sum(i.quantidade::DOUBLE PRECISION * i.valor_unitario::DOUBLE PRECISION),
         sum(i.quantidade::DOUBLE PRECISION)
    INTO v_total, v_quantidade
    FROM korva_mat.item_entrada i
    JOIN korva_mat.nota_entrada n ON n.sequencial_nota_entrada = i.sequencial_nota_entrada
   WHERE i.codigo_material = trunc(p_material)::NUMERIC
     AND n.data_entrada < date_trunc('day', p_data) + interval '1 day'
     AND n.codigo_empresa = trunc(p_empresa)::NUMERIC
     AND i.aplicacao_direta = 0
     AND i.quantidade IS NOT NULL
     AND i.valor_unitario IS NOT NULL;
  IF v_quantidade IS NULL OR v_quantidade = 0 THEN
    RETURN NULL;
  END IF;
  RETURN (v_total / v_quantidade)::NUMERIC;
END $$;

-- The valuations are asked once per row of a report, mostly for the same few materials: each
-- answer is kept for the rest of the client's statement (statement_timestamp), within which the
-- data cannot change under it, in a table of the session's own.
CREATE FUNCTION korva.valor_guardado(p_chave TEXT, OUT p_achado BOOLEAN, OUT p_valor NUMERIC)
  LANGUAGE plpgsql VOLATILE AS $$
BEGIN
  IF to_regclass('pg_temp.korva_valor_guardado') IS NULL THEN
    CREATE TEMP TABLE korva_valor_guardado(
      chave TEXT PRIMARY KEY,
      instante TIMESTAMPTZ NOT NULL,
      valor NUMERIC);
    GRANT ALL ON korva_valor_guardado TO PUBLIC;
  END IF;
  SELECT true, valor INTO p_achado, p_valor FROM pg_temp.korva_valor_guardado
   WHERE chave = p_chave AND instante = statement_timestamp();
  p_achado := COALESCE(p_achado, false);
END $$;

CREATE PROCEDURE korva.guarda_valor(p_chave TEXT, p_valor NUMERIC) LANGUAGE plpgsql AS $$
BEGIN
  INSERT INTO pg_temp.korva_valor_guardado VALUES (p_chave, statement_timestamp(), p_valor)
  ON CONFLICT (chave) DO UPDATE SET instante = excluded.instante, valor = excluded.valor;
END $$;

CREATE FUNCTION korva_mat.f_valor_ultima_entrada(p_material DOUBLE PRECISION,
                                                 p_data TIMESTAMP,
                                                 p_empresa DOUBLE PRECISION DEFAULT 0,
                                                 p_almoxarifado DOUBLE PRECISION DEFAULT 0,
                                                 p_tipo VARCHAR DEFAULT 'A') RETURNS NUMERIC
  LANGUAGE plpgsql VOLATILE AS $$
DECLARE
  v_chave TEXT := concat_ws('|', 'U', p_material, p_data, p_empresa, p_almoxarifado,
                            upper(trim(p_tipo)));
  v_guardado RECORD;
  v_valor NUMERIC;
BEGIN
  PERFORM korva.verifica_falha('KORVA_MAT.F_VALOR_ULTIMA_ENTRADA');
  v_guardado := korva.valor_guardado(v_chave);
  IF v_guardado.p_achado THEN
    RETURN v_guardado.p_valor;
  END IF;
  v_valor := korva_mat.valor_ultima_entrada_calculado(p_material, p_data, p_empresa,
                                                      p_almoxarifado, p_tipo);
  CALL korva.guarda_valor(v_chave, v_valor);
  RETURN v_valor;
END $$;

CREATE FUNCTION korva_mat.custo_medio(p_material DOUBLE PRECISION, p_data TIMESTAMP,
                                      p_empresa DOUBLE PRECISION) RETURNS NUMERIC
  LANGUAGE plpgsql VOLATILE AS $$
DECLARE
  v_chave TEXT := concat_ws('|', 'M', p_material, p_data, p_empresa);
  v_guardado RECORD;
  v_valor NUMERIC;
BEGIN
  PERFORM korva.verifica_falha('KORVA_MAT.CUSTO_MEDIO');
  v_guardado := korva.valor_guardado(v_chave);
  IF v_guardado.p_achado THEN
    RETURN v_guardado.p_valor;
  END IF;
  v_valor := korva_mat.custo_medio_calculado(p_material, p_data, p_empresa);
  CALL korva.guarda_valor(v_chave, v_valor);
  RETURN v_valor;
END $$;

-- The user's wording of a server message: the first ORA- code that is not a stack line, the
-- application's own text for ORA-20000..20999, PostgreSQL's own faults as their ORA- codes.
CREATE FUNCTION korva.pkg_erro__mensagem_erro(p_mensagem VARCHAR) RETURNS VARCHAR
  LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_achado TEXT[];
  v_codigo INTEGER;
  v_texto TEXT;
  v_inicio TEXT;
BEGIN
  PERFORM korva.verifica_falha('KORVA.PKG_ERRO.MENSAGEM_ERRO');
  IF p_mensagem IS NULL THEN
    RETURN NULL;
  END IF;
  FOR v_achado IN SELECT regexp_matches(p_mensagem, 'ORA-(\d{5}):?([^\n;]*)', 'g') LOOP
    CONTINUE WHEN v_achado[1] = '06512';
    v_codigo := v_achado[1]::INTEGER;
    v_texto := trim(v_achado[2]);
    IF v_codigo BETWEEN 20000 AND 20999 THEN
      RETURN COALESCE(NULLIF(v_texto, ''), trim(p_mensagem));
    END IF;
    RETURN COALESCE(korva.texto_erro(v_codigo),
                    format('Erro no banco de dados (ORA-%s): %s', v_achado[1], v_texto));
  END LOOP;
  v_inicio := lower(regexp_replace(p_mensagem, '^\s*(ERROR|ERRO):\s*', ''));
  v_codigo := CASE
    WHEN v_inicio ~ '^relation .* does not exist' THEN 942
    WHEN v_inicio ~ '^column .* does not exist' THEN 904
    WHEN v_inicio ~ '^duplicate key' THEN 1
    WHEN v_inicio ~ '^null value in column' THEN 1400
    WHEN v_inicio ~ 'violates foreign key constraint' THEN 2291
    WHEN v_inicio ~ '^division by zero' THEN 1476
    WHEN v_inicio ~ '^syntax error' THEN 900
    WHEN v_inicio ~ '^(function|procedure) .* does not exist' THEN 904
    WHEN v_inicio ~ '^permission denied' THEN 1031
    WHEN v_inicio ~ '^could not obtain lock' THEN 54
    END;
  RETURN COALESCE(korva.texto_erro(v_codigo), p_mensagem);
END $$;

CREATE FUNCTION korva.texto_erro(p_codigo INTEGER) RETURNS VARCHAR
  LANGUAGE sql IMMUTABLE AS $$
  SELECT texto FROM (VALUES
    (1, 'Registro já cadastrado: a informação não pode ser repetida.'),
    (54, 'O registro está em uso por outro usuário. Tente novamente em instantes.'),
    (60, 'Conflito de acesso simultâneo aos dados. Repita a operação.'),
    (900, 'Comando SQL inválido.'),
    (904, 'Coluna inexistente no comando enviado ao banco de dados.'),
    (936, 'Comando SQL incompleto: falta uma expressão.'),
    (942, 'Tabela ou visão inexistente, ou sem permissão de acesso.'),
    (1017, 'Usuário ou senha inválidos. Acesso ao banco de dados negado.'),
    (1031, 'Usuário sem privilégio para executar esta operação.'),
    (1400, 'Campo obrigatório não informado.'),
    (1403, 'Nenhum registro encontrado.'),
    (1422, 'A consulta retornou mais de um registro onde se esperava apenas um.'),
    (1438, 'Valor maior que o permitido para o campo.'),
    (1476, 'Divisão por zero.'),
    (1722, 'Número inválido.'),
    (1830, 'Data inválida: formato incompleto.'),
    (1843, 'Data inválida: mês inexistente.'),
    (1847, 'Data inválida: dia inexistente no mês.'),
    (1861, 'Data ou valor em formato inválido.'),
    (1919, 'Perfil de acesso inexistente.'),
    (1979, 'Senha do perfil de acesso ausente ou inválida. Procure o administrador do sistema.'),
    (2291, 'Registro relacionado não encontrado: verifique os códigos informados.'),
    (2292, 'O registro não pode ser excluído, pois possui movimentações ou cadastros relacionados.'),
    (3113, 'A conexão com o servidor de banco de dados foi perdida.'),
    (3114, 'Não há conexão com o servidor de banco de dados.'),
    (6502, 'Valor inválido: número ou texto fora do tamanho ou do formato permitido.'),
    (6550, 'Erro na chamada de uma rotina do servidor.'),
    (12154, 'Servidor de banco de dados não encontrado.'),
    (12541, 'O servidor de banco de dados não está respondendo.')) AS t(codigo, texto)
   WHERE codigo = p_codigo
$$;

CREATE PROCEDURE korva_fis.pkg_inconsistencia_contabil__grava_inconsistencia()
  LANGUAGE plpgsql AS $$
BEGIN
  PERFORM korva.verifica_falha('KORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.GRAVA_INCONSISTENCIA');
  INSERT INTO korva_fis.inconsistencia_contabilizacao
         (codigo_empresa, data, chave, especie, documento, descricao_erro)
  SELECT codigo_empresa, data, chave, especie, documento, descricao_erro
    FROM korva_fis.inconsistencia_pendente ORDER BY ctid;
END $$;

CREATE PROCEDURE korva_fis.pkg_inconsistencia_contabil__zera_inconsistencia()
  LANGUAGE plpgsql AS $$
BEGIN
  PERFORM korva.verifica_falha('KORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.ZERA_INCONSISTENCIA');
  DELETE FROM korva_fis.inconsistencia_pendente;
END $$;

-- For demonstrations and tests: the routine named fails in this session as the online
-- accounting does, leaving three inconsistencies for the session's company.
CREATE PROCEDURE korva.simula_falha_contabil(p_rotina VARCHAR) LANGUAGE plpgsql AS $$
DECLARE
  v_longo TEXT := 'Conta contábil de contrapartida não cadastrada para a família do material '
                  'no plano de contas da empresa. ' ||
                  repeat('Verifique o cadastro de parâmetros contábeis da família, o centro de '
                         'custo associado ao objeto de custo e a natureza da operação; ', 3);
  v_empresa NUMERIC := korva.pkg_korva__get_empresa();
BEGIN
  DELETE FROM korva.falha_rotina WHERE pid = pg_backend_pid() AND rotina = upper(trim(p_rotina));
  INSERT INTO korva.falha_rotina VALUES (pg_backend_pid(), upper(trim(p_rotina)),
    'ORA-20001: CTB_ONLINE - Falha na contabilização on-line: existem inconsistências '
    'contábeis nos documentos do período.');
  INSERT INTO korva_fis.inconsistencia_pendente
         (codigo_empresa, data, chave, especie, documento, descricao_erro)
  VALUES (v_empresa, trunc(oracle.sysdate()), 1, 'REQUISIÇÃO', '2024/118',
          'Objeto de custo sem centro de custo contábil.'),
         (v_empresa, trunc(oracle.sysdate()), 2, 'DEVOLUÇÃO', '2024/31',
          'Histórico padrão não informado.'),
         (v_empresa, trunc(oracle.sysdate()), 3, 'NOTA ENTRADA', '45871', v_longo);
END $$;
