#include "ConsultaPesquisa.h"

#include "ComponentesPesquisa.h"
#include "CursorEspera.h"
#include "platform/db/Query.h"
#include "platform/ui/SilentAbort.h"

#include <QComboBox>

namespace lookup {

void abreConsulta(platform::db::Query& query, const QString& sql, const QString& campoOrdem) {
    query.close();
    QStringList linhas{QStringLiteral("SELECT * FROM ("), sql, QStringLiteral(")"), kMarcadorWhere,
                       kMarcadorOrderBy};
    if (!campoOrdem.trimmed().isEmpty())
        linhas << QStringLiteral("ORDER BY ") + nomeEntreAspas(campoOrdem.trimmed());
    query.setSql(linhas);
    query.open();
}

void buscaNaConsulta(platform::db::Query& query, const CondicaoPesquisa& condicao,
                     const QStringList& maisLinhas) {
    CursorEspera espera;
    QStringList linhas = query.sql();
    trocaCondicao(linhas, condicao.linha);
    query.setSql(linhas + maisLinhas);
    query.paramByName(kParametroPesquisa).setAsString(condicao.valor);
    query.open();
}

bool achouUmaLinha(platform::db::Query& query) {
    const int linhasAchadas = contaAteDuas(query);
    if (linhasAchadas == 2)
        throw platform::ui::SilentAbort();
    return linhasAchadas == 1;
}

platform::db::Variant valorDaLinhaAtual(platform::db::Query& query, int campo) {
    if (!query.active() || query.isEmpty())
        return platform::db::Variant::null();
    return query.field(campo).value();
}

void ordenaConsulta(platform::db::Query& query, const QString& campo) {
    CursorEspera espera;
    QStringList linhas = query.sql();
    trocaOrdenacao(linhas, {QStringLiteral("ORDER BY ") + nomeEntreAspas(campo)});
    query.setSql(linhas);
    query.open();
}

void preencheColunas(QComboBox* colunas, const platform::db::Query& query, int posicao,
                     bool semRowid) {
    colunas->clear();
    colunas->addItems(query.fieldNames());
    int rowid = -1;
    for (int i = 0; i < colunas->count(); ++i)
        if (colunas->itemText(i).toUpper() == QLatin1String("ROWID"))
            rowid = i;
    selecionaItem(colunas, posicao);
    if (semRowid && rowid >= 0)
        removeItem(colunas, rowid);
}

} // namespace lookup
