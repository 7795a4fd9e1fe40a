#pragma once

#include "platform/db/Variant.h"

#include <QImage>
#include <QString>
#include <memory>

// The recurring look-ups of the ERP. Each runs its own query on "Data_Base" and frees it before
// returning, also on failure; none keeps state.

QString NomeEmpresa(double codigoEmpresa);
// The current company's logo, owned by the caller; null on any failure.
std::unique_ptr<QImage> LogotipoEmpresa();
QString UsuarioBanco();
platform::db::Variant BuscaDescricao(const QString& tabela, const QString& coluna,
                                     const QString& colunaChave,
                                     const platform::db::Variant& valorChave,
                                     const QString& condicao);
platform::db::Variant ValorConfiguracao(const QString& coluna);
platform::db::Variant EmpresaAtual();
double DataHoraServidor();
void LimpaClausulaIn(int chave);
void GravaClausulaIn(int chave, const platform::db::Variant& valor);
