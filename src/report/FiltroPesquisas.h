#pragma once

#include <QString>

// The statements of the filter window's lookups and the extra conditions of its descriptions.
// Codes enter the texts only as whole numbers formatted from numeric values.
namespace FiltroPesquisas {

// A code as the whole number written into a statement (rounded, never "-0").
QString inteiro(double codigo);

QString familia();
QString grupo(double familia);
QString material(double familia, double grupo);
QString almoxarifado(double empresa);
QString objetoCusto();

// Extra conditions of the group and warehouse descriptions.
QString condicaoGrupo(double familia);
QString condicaoAlmoxarifado(double empresa);

// A code as the warehouse lookup returns it, read with the regional number format; a text
// that is not a number raises an error that names it.
double codigoDoTexto(const QString& texto);

} // namespace FiltroPesquisas
