#include "ChavesLinha.h"

#include "platform/report/Band.h"
#include "platform/report/Group.h"
#include "platform/report/Pipeline.h"
#include "platform/report/Report.h"

#include <QStringList>
#include <optional>

using platform::report::Band;
using platform::report::Pipeline;
using platform::report::Report;

const char* const ChavesLinha::familia = "CODIGO_FAMILIA";
const char* const ChavesLinha::nomeFamilia = "NOME_FAMILIA";
const char* const ChavesLinha::objetoCusto = "CODIGO_OBJETO_CUSTO";
const char* const ChavesLinha::nomeObjetoCusto = "NOME_OBJETO_CUSTO";
const char* const ChavesLinha::material = "CODIGO_MATERIAL";
const char* const ChavesLinha::nomeMaterial = "NOME_MATERIAL";

namespace {

enum Chave { Familia = 1, Objeto = 2, Material = 4 };

QString texto(const Pipeline& dados, const char* campo) {
    return dados.value(QString::fromLatin1(campo)).toString();
}

// A description that begins with its own code ("4 - Peças e manutenção") loses it.
QString semCodigo(const QString& descricao, qint64 codigo) {
    const QString prefixo = QString::number(codigo) + QStringLiteral(" - ");
    return descricao.startsWith(prefixo) ? descricao.mid(prefixo.size()) : descricao;
}

// The family-first queries show the cost object only as "code - description".
std::optional<qint64> codigoObjeto(const Pipeline& dados) {
    const platform::db::Variant codigo = dados.value(QString::fromLatin1(ChavesLinha::objetoCusto));
    if (!codigo.isNullOrEmpty())
        return codigo.toInt64();
    const QString descricao = texto(dados, "DESC_OBJETO_CUSTO");
    bool ok = false;
    const qint64 lido = descricao.section(QStringLiteral(" - "), 0, 0).toLongLong(&ok);
    return ok ? std::optional<qint64>(lido) : std::nullopt;
}

void acrescenta(QVariantMap& chaves, const char* chave, const char* nome, qint64 codigo,
                const QString& descricao) {
    chaves.insert(QString::fromLatin1(chave), codigo);
    chaves.insert(QString::fromLatin1(nome), semCodigo(descricao, codigo));
}

// The keys of the current row, of those asked for that it shows (a hidden one is NULL).
QVariantMap chavesDaLinha(const Pipeline& dados, int quais) {
    QVariantMap chaves;
    const platform::db::Variant familia = dados.value(QString::fromLatin1(ChavesLinha::familia));
    if ((quais & Familia) && !familia.isNullOrEmpty())
        acrescenta(chaves, ChavesLinha::familia, ChavesLinha::nomeFamilia, familia.toInt64(),
                   texto(dados, "DESC_FAMILIA"));
    if (const auto objeto = codigoObjeto(dados); (quais & Objeto) && objeto)
        acrescenta(chaves, ChavesLinha::objetoCusto, ChavesLinha::nomeObjetoCusto, *objeto,
                   texto(dados, "DESC_OBJETO_CUSTO"));
    const platform::db::Variant material = dados.value(QString::fromLatin1(ChavesLinha::material));
    if ((quais & Material) && !material.isNullOrEmpty())
        acrescenta(chaves, ChavesLinha::material, ChavesLinha::nomeMaterial, material.toInt64(),
                   texto(dados, "DESC_MATERIAL"));
    return chaves;
}

int chaveDoGrupo(const QString& campo) {
    return campo.contains(QLatin1String("FAMILIA")) ? Familia : Objeto;
}

void liga(Band* faixa, const Pipeline* dados, int quais) {
    faixa->link = [dados, quais](const Band&) { return chavesDaLinha(*dados, quais); };
}

} // namespace

void ChavesLinha::marca(Report& resumo) {
    const Pipeline* dados = resumo.pipeline();
    int quais = 0;
    for (const platform::report::Group* grupo : resumo.groups()) {
        quais |= chaveDoGrupo(grupo->breakField());
        liga(grupo->header(), dados, quais);
        liga(grupo->footer(), dados, quais);
    }
    liga(resumo.detail(), dados, Familia | Objeto | Material);
}

QString ChavesLinha::descreve(const QVariantMap& chaves, bool familiaPrimeiro) {
    struct Parte {
        const char* rotulo;
        const char* codigo;
        const char* nome;
    };
    const Parte deFamilia{"Família", familia, nomeFamilia};
    const Parte deObjeto{"Objeto de custo", objetoCusto, nomeObjetoCusto};
    const Parte ordem[] = {familiaPrimeiro ? deFamilia : deObjeto,
                           familiaPrimeiro ? deObjeto : deFamilia,
                           {"Material", material, nomeMaterial}};
    QStringList partes;
    for (const Parte& parte : ordem) {
        const QString codigo = QString::fromLatin1(parte.codigo);
        if (!chaves.contains(codigo))
            continue;
        QString texto = QString::fromUtf8(parte.rotulo) + QLatin1Char(' ') +
                        QString::number(chaves.value(codigo).toLongLong());
        const QString nome = chaves.value(QString::fromLatin1(parte.nome)).toString();
        if (!nome.isEmpty())
            texto += QStringLiteral(" - ") + nome;
        partes << texto;
    }
    return partes.join(QStringLiteral(", "));
}

QVariantMap ChavesLinha::primeiroNivel(bool familiaPrimeiro, const QString& codigo,
                                       const QString& nome) {
    bool numero = false;
    const qlonglong valor = codigo.toLongLong(&numero);
    if (!numero)
        return {};
    // The chart names its bars as the report prints them, "2 - Embalagens".
    return {{QString::fromLatin1(familiaPrimeiro ? familia : objetoCusto), valor},
            {QString::fromLatin1(familiaPrimeiro ? nomeFamilia : nomeObjetoCusto),
             semCodigo(nome, valor)}};
}

QString ChavesLinha::legenda(const QVariantMap& chaves, const char* codigo, const char* nome) {
    const QString chave = QString::fromLatin1(codigo);
    if (!chaves.contains(chave))
        return {};
    return QStringLiteral("(%1) - %2")
        .arg(chaves.value(chave).toLongLong())
        .arg(chaves.value(QString::fromLatin1(nome)).toString());
}
