#include "FiltroSalvo.h"

#include "platform/error/UserError.h"

#include <QJsonArray>
#include <algorithm>
#include <iterator>

namespace {

const QString kData = QStringLiteral("yyyy-MM-dd");

QString texto(const QJsonObject& objeto, const char* campo) {
    return objeto.value(QLatin1String(campo)).toString();
}

qint64 codigo(const QJsonObject& objeto, const char* campo) {
    return objeto.value(QLatin1String(campo)).toInteger();
}

bool sim(const QJsonObject& objeto, const char* campo, bool padrao) {
    return objeto.value(QLatin1String(campo)).toBool(padrao);
}

// The "Comparar com" positions by their keys in the file; none is written as no key at all.
const char* const kComparacoes[] = {"",      "anterior",     "ano-anterior",
                                    "datas", "mensal-valor", "mensal-quantidade"};

[[noreturn]] void invalido(const QString& nome, const QString& motivo) {
    throw platform::UserError(
        QStringLiteral("O filtro salvo \"%1\" não pôde ser lido: %2.").arg(nome, motivo));
}

// Sets saved before the comparison existed have no "comparar" and compare nothing.
void leComparacao(const QJsonObject& objeto, FiltroSalvo& filtro) {
    const QString chave = texto(objeto, "comparar");
    if (chave.isEmpty())
        return;
    const auto* fim = std::end(kComparacoes);
    const auto* achada = std::find_if(std::begin(kComparacoes) + 1, fim, [&chave](const char* c) {
        return chave == QLatin1String(c);
    });
    if (achada == fim)
        invalido(filtro.nome, QStringLiteral("a comparação \"%1\" não é conhecida").arg(chave));
    filtro.comparar = static_cast<int>(achada - std::begin(kComparacoes));
    if (filtro.comparar != 3)
        return;
    filtro.comparacaoInicio = QDate::fromString(texto(objeto, "comparar_inicio"), kData);
    filtro.comparacaoFim = QDate::fromString(texto(objeto, "comparar_fim"), kData);
    if (!filtro.comparacaoInicio.isValid() || !filtro.comparacaoFim.isValid())
        invalido(filtro.nome, QStringLiteral("as datas do período de comparação não são válidas"));
}

} // namespace

std::pair<QDate, QDate> FiltroSalvo::datas(const QDate& hoje) const {
    if (periodo == PeriodoRelativo::Fixo)
        return {inicio, fim};
    return periodo::resolve(periodo, hoje);
}

QJsonObject FiltroSalvo::paraJson() const {
    QJsonObject objeto{
        {QStringLiteral("nome"), nome},
        {QStringLiteral("compartilhado"), compartilhado},
        {QStringLiteral("empresa"), empresa},
        {QStringLiteral("periodo"), periodo::chave(periodo)},
        {QStringLiteral("familia"), familia},
        {QStringLiteral("grupo"), grupo},
        {QStringLiteral("material"), material},
        {QStringLiteral("almoxarifado"), almoxarifado},
        {QStringLiteral("objetos"), QJsonArray::fromStringList(objetos)},
        {QStringLiteral("filhos"), filhos},
        {QStringLiteral("resumo"),
         resumo == 1 ? QStringLiteral("objeto") : QStringLiteral("familia")},
        {QStringLiteral("segundo_nivel"), segundoNivel},
        {QStringLiteral("materiais"), materiais},
        {QStringLiteral("detalhes"), detalhes},
        {QStringLiteral("valor"),
         valor == 1 ? QStringLiteral("ultima-compra") : QStringLiteral("custo-medio")},
        {QStringLiteral("estoque"), estoque},
        {QStringLiteral("aplicacao_materiais"), aplicacaoMateriais},
        {QStringLiteral("aplicacao_servicos"), aplicacaoServicos},
    };
    if (periodo == PeriodoRelativo::Fixo) {
        objeto.insert(QStringLiteral("inicio"), inicio.toString(kData));
        objeto.insert(QStringLiteral("fim"), fim.toString(kData));
    }
    if (comparar > 0)
        objeto.insert(QStringLiteral("comparar"), QLatin1String(kComparacoes[comparar]));
    if (comparar == 3) {
        objeto.insert(QStringLiteral("comparar_inicio"), comparacaoInicio.toString(kData));
        objeto.insert(QStringLiteral("comparar_fim"), comparacaoFim.toString(kData));
    }
    return objeto;
}

FiltroSalvo FiltroSalvo::deJson(const QJsonObject& objeto) {
    FiltroSalvo filtro;
    filtro.nome = texto(objeto, "nome").trimmed();
    if (filtro.nome.isEmpty())
        invalido(QStringLiteral("?"), QStringLiteral("não tem nome"));
    const std::optional<PeriodoRelativo> periodo = periodo::daChave(texto(objeto, "periodo"));
    if (!periodo)
        invalido(filtro.nome,
                 QStringLiteral("o período \"%1\" não é conhecido").arg(texto(objeto, "periodo")));
    filtro.periodo = *periodo;
    if (filtro.periodo == PeriodoRelativo::Fixo) {
        filtro.inicio = QDate::fromString(texto(objeto, "inicio"), kData);
        filtro.fim = QDate::fromString(texto(objeto, "fim"), kData);
        if (!filtro.inicio.isValid() || !filtro.fim.isValid())
            invalido(filtro.nome, QStringLiteral("as datas do período não são válidas"));
    }
    filtro.compartilhado = sim(objeto, "compartilhado", false);
    filtro.empresa = objeto.value(QLatin1String("empresa")).toInt();
    filtro.familia = codigo(objeto, "familia");
    filtro.grupo = codigo(objeto, "grupo");
    filtro.material = codigo(objeto, "material");
    filtro.almoxarifado = codigo(objeto, "almoxarifado");
    for (const QJsonValue& codigo : objeto.value(QLatin1String("objetos")).toArray())
        filtro.objetos.append(codigo.toString());
    filtro.filhos = sim(objeto, "filhos", true);
    filtro.resumo = texto(objeto, "resumo") == QLatin1String("objeto") ? 1 : 0;
    filtro.segundoNivel = sim(objeto, "segundo_nivel", true);
    filtro.materiais = sim(objeto, "materiais", true);
    filtro.detalhes = sim(objeto, "detalhes", false);
    filtro.valor = texto(objeto, "valor") == QLatin1String("ultima-compra") ? 1 : 0;
    filtro.estoque = sim(objeto, "estoque", true);
    filtro.aplicacaoMateriais = sim(objeto, "aplicacao_materiais", false);
    filtro.aplicacaoServicos = sim(objeto, "aplicacao_servicos", false);
    leComparacao(objeto, filtro);
    return filtro;
}
