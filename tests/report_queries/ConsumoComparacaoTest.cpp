// Two periods side by side: each column of the comparison equals the plain summary of its
// period, line by line and to the cent, in the eight summaries and for every kind of comparison.
#include "ConsumoFixture.h"
#include "ResumosDoDemo.h"
#include "report/PeriodoComparado.h"
#include "report/sql/ConsumoPartes.h"
#include "report/sql/ConsumoSql.h"
#include "server/demo/DemoData.h"

#include <QDate>

namespace {

using platform::db::Variant;

class ConsumoComparacao : public ConsumoFixture {
protected:
    void SetUp() override {
        ConsumoFixture::SetUp();
        server::DemoData::generate(handle, 2000, 1);
    }

    static Parametros toggles(const Resumo& r) {
        return {{"TIPO", 0.0},
                {r.porObjeto ? "EXIBE_FAMILIA" : "EXIBE_OBJETO", r.exibeSegundo},
                {"EXIBE_MATERIAL", r.exibeMaterial}};
    }

    // The plain summary of a period, by line key.
    QMap<QString, Linha> plano(const Resumo& r, const comparacao::Periodo& periodo) {
        Parametros p = toggles(r);
        p.insert("DATA_INICIAL", dia(periodo.first));
        p.insert("DATA_FINAL", dia(periodo.second));
        QMap<QString, Linha> linhas;
        for (const Linha& linha :
             abre(r.porObjeto ? ConsumoSql::relatorioObjetoCusto() : ConsumoSql::relatorio(), p))
            linhas.insert(chave(linha, r.porObjeto), linha);
        return linhas;
    }
};

bool igual(const Variant& a, const Variant& b) {
    return a.toString() == b.toString();
}

} // namespace

TEST_F(ConsumoComparacao, EachColumnIsThePlainSummaryOfItsPeriod) {
    const QDate hoje = QDate::currentDate();
    const comparacao::Periodo ultimoMes{hoje.addDays(-30), hoje};
    const struct {
        const char* nome;
        Comparacao kind;
        comparacao::Periodo outro;
    } tipos[] = {{"período anterior", Comparacao::PeriodoAnterior, {}},
                 {"ano anterior", Comparacao::AnoAnterior, {}},
                 {"datas", Comparacao::Datas, {hoje.addDays(-200), hoje.addDays(-150)}}};
    for (const Resumo& r : kResumos) {
        for (const auto& tipo : tipos) {
            SCOPED_TRACE(testing::Message() << r.layout << ", " << tipo.nome);
            const comparacao::Periodo outro = comparacao::periodo(tipo.kind, ultimoMes, tipo.outro);
            const QMap<QString, Linha> a = plano(r, ultimoMes);
            const QMap<QString, Linha> b = plano(r, outro);
            Parametros p = toggles(r);
            p.insert("DATA_INICIAL", dia(ultimoMes.first));
            p.insert("DATA_FINAL", dia(ultimoMes.second));
            p.insert("DATA_INICIAL_COMP", dia(outro.first));
            p.insert("DATA_FINAL_COMP", dia(outro.second));
            const std::vector<Linha> linhas = abre(ConsumoSql::relatorioComparado(r.porObjeto), p);
            ASSERT_FALSE(a.isEmpty());
            // The demo data spans one year: a year earlier holds few movements, or none.
            if (tipo.kind != Comparacao::AnoAnterior) {
                ASSERT_FALSE(b.isEmpty());
            }
            QSet<QString> vistas;
            for (const Linha& linha : linhas) {
                const QString k = chave(linha, r.porObjeto);
                vistas.insert(k);
                const Linha zero{{"QUANTIDADE", 0.0}, {"VALOR", 0.0}};
                const Linha de = a.value(k, zero);
                const Linha comp = b.value(k, zero);
                EXPECT_TRUE(igual(linha.value("QUANTIDADE"), de.value("QUANTIDADE")))
                    << k.toStdString();
                EXPECT_TRUE(igual(linha.value("VALOR"), de.value("VALOR"))) << k.toStdString();
                EXPECT_TRUE(igual(linha.value("QUANTIDADE_COMP"), comp.value("QUANTIDADE")))
                    << k.toStdString();
                EXPECT_TRUE(igual(linha.value("VALOR_COMP"), comp.value("VALOR")))
                    << k.toStdString();
                const double valorComp = comp.value("VALOR").toDouble();
                if (valorComp == 0)
                    EXPECT_TRUE(linha.value("VARIACAO_PERCENTUAL").isNull());
                else
                    EXPECT_NEAR(linha.value("VARIACAO_PERCENTUAL").toDouble(),
                                (de.value("VALOR").toDouble() - valorComp) * 100 / valorComp, 1e-9);
            }
            for (const QString& k : a.keys() + b.keys())
                EXPECT_TRUE(vistas.contains(k)) << "falta " << k.toStdString();
        }
    }
}
