select /*PRG# 7823*/ o.codigo_objeto_custo, o.descricao
  from korva_ger.objeto_custo o,
       korva_ger.objeto_custo_funcionario x,
       korva_rh.funcionario f
 where o.codigo_objeto_custo = x.codigo_objeto_custo
   and x.codigo_funcionario = f.codigo_funcionario
   and o.codigo_objeto_custo = :codigo_objeto_custo
   and f.username = trim(user)
