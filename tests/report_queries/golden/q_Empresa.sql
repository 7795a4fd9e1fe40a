select 0 codigo_empresa, ' <Todas>' razao_social
  from dual
union
select codigo_empresa, '(' || to_char(codigo_empresa, '00') || ') ' || razao_social razao_social
  from korva_fis.empresa
 where korva.permissao_empresa(empresa.codigo_empresa) = 1
 order by codigo_empresa
