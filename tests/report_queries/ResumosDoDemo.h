#pragma once

#include "ConsumoFixture.h"
#include "report/sql/ConsumoPartes.h"

#include <QDate>
#include <QStringList>

// The eight summaries by their statement and toggles, and what the tests that put a summary of
// one period beside another need to read their lines.
struct Resumo {
    const char* layout;
    bool porObjeto;
    double exibeSegundo;
    double exibeMaterial;
};

inline const Resumo kResumos[] = {
    {"ppReport_F", false, 0, 0},   {"ppReport_FO", false, 1, 0}, {"ppReport_FM", false, 0, 1},
    {"ppReport_FOM", false, 1, 1}, {"ppReport_O", true, 0, 0},   {"ppReport_OF", true, 1, 0},
    {"ppReport_OM", true, 0, 1},   {"ppReport_OFM", true, 1, 1},
};

// A date as the statements take it: days since 30/12/1899.
inline platform::db::Variant dia(const QDate& data) {
    return platform::db::Variant::dateTime(static_cast<double>(QDate(1899, 12, 30).daysTo(data)));
}

// A line's keys: every column that is not a figure.
inline QString chave(const Linha& linha, bool porObjeto) {
    QStringList partes;
    for (const QString& nome : ConsumoSql::partes::nomesDescritivas({porObjeto, false}))
        partes << linha.value(nome).toString();
    return partes.join(u'|');
}
