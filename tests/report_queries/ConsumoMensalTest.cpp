// Month by month: each month's column equals the plain summary of that month and the total
// column the plain summary of the whole period, line by line and to the cent, in the eight
// summaries and under both valuations. From stock at average cost the months add up to the
// total; direct applications do not, as their plain reports do not: they are valued as of the
// final date, and a receiving note entered at a time of day on a month's last day is in no
// month's report but in the whole period's.
#include "ConsumoFixture.h"
#include "ResumosDoDemo.h"
#include "report/PeriodoMensal.h"
#include "report/sql/ConsumoPartes.h"
#include "report/sql/ConsumoSql.h"
#include "server/demo/DemoData.h"

#include <QDate>
#include <cmath>

namespace {

using platform::db::Variant;

QString mes(int n) {
    return QStringLiteral("_M%1").arg(n, 2, 10, QLatin1Char('0'));
}

struct Valoracao {
    int valor; // 0 average cost, 1 last receiving
    bool diretas;
    bool somam; // the months add up to the total
};

const Valoracao kValoracoes[] = {{0, true, false}, {1, true, false}, {0, false, true}};

class ConsumoMensal : public ConsumoFixture {
protected:
    void SetUp() override {
        ConsumoFixture::SetUp();
        server::DemoData::generate(handle, 2000, 1);
    }

    static Parametros toggles(const Resumo& r, const Valoracao& v) {
        return {{"TIPO", 0.0},
                {r.porObjeto ? "EXIBE_FAMILIA" : "EXIBE_OBJETO", r.exibeSegundo},
                {"EXIBE_MATERIAL", r.exibeMaterial},
                {"VALOR", static_cast<double>(v.valor)},
                {"ADMATERIAL", v.diretas ? 1.0 : 0.0},
                {"ADSERVICO", v.diretas ? 1.0 : 0.0}};
    }

    QMap<QString, Linha> plano(const Resumo& r, const Valoracao& v,
                               const mensal::Periodo& periodo) {
        Parametros p = toggles(r, v);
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

TEST_F(ConsumoMensal, EachColumnIsThePlainSummaryOfItsMonth) {
    const QDate hoje = QDate::currentDate();
    // A cut first month, whole months, and a cut last month.
    const mensal::Periodo periodo{hoje.addMonths(-3).addDays(-10), hoje.addDays(-2)};
    const std::vector<mensal::Periodo> meses = mensal::meses(periodo);
    ASSERT_GE(meses.size(), 4u);
    const Linha zero{{"QUANTIDADE", 0.0}, {"VALOR", 0.0}};
    for (const Resumo& r : kResumos) {
        for (const Valoracao& v : kValoracoes) {
            SCOPED_TRACE(testing::Message()
                         << r.layout << ", valor " << v.valor << ", diretas " << v.diretas);
            const QMap<QString, Linha> total = plano(r, v, periodo);
            ASSERT_FALSE(total.isEmpty());
            std::vector<QMap<QString, Linha>> porMes;
            for (const mensal::Periodo& m : meses)
                porMes.push_back(plano(r, v, m));
            Parametros p = toggles(r, v);
            p.insert("DATA_INICIAL", dia(periodo.first));
            p.insert("DATA_FINAL", dia(periodo.second));
            for (std::size_t i = 0; i < meses.size(); ++i) {
                p.insert("DATA_INICIAL" + mes(int(i) + 1), dia(meses[i].first));
                p.insert("DATA_FINAL" + mes(int(i) + 1), dia(meses[i].second));
            }
            const std::vector<Linha> linhas =
                abre(ConsumoSql::relatorioMensal(r.porObjeto, int(meses.size())), p);
            QSet<QString> vistas;
            for (const Linha& linha : linhas) {
                const QString k = chave(linha, r.porObjeto);
                vistas.insert(k);
                const Linha todo = total.value(k, zero);
                EXPECT_TRUE(igual(linha.value("QUANTIDADE"), todo.value("QUANTIDADE")))
                    << qPrintable(k);
                EXPECT_TRUE(igual(linha.value("VALOR"), todo.value("VALOR"))) << qPrintable(k);
                double quantidade = 0;
                double soma = 0;
                for (std::size_t i = 0; i < meses.size(); ++i) {
                    const Linha doMes = porMes[i].value(k, zero);
                    const QString n = mes(int(i) + 1);
                    EXPECT_TRUE(igual(linha.value("QUANTIDADE" + n), doMes.value("QUANTIDADE")))
                        << qPrintable(k + n);
                    EXPECT_TRUE(igual(linha.value("VALOR" + n), doMes.value("VALOR")))
                        << qPrintable(k + n);
                    quantidade += linha.value("QUANTIDADE" + n).toDouble();
                    soma += linha.value("VALOR" + n).toDouble();
                }
                if (v.somam) {
                    EXPECT_LT(std::abs(quantidade - todo.value("QUANTIDADE").toDouble()), 0.005)
                        << qPrintable(k);
                    EXPECT_LT(std::abs(soma - todo.value("VALOR").toDouble()), 0.005)
                        << qPrintable(k);
                }
            }
            for (const auto& linhasDoMes : porMes)
                for (const QString& k : linhasDoMes.keys())
                    EXPECT_TRUE(vistas.contains(k)) << "falta " << qPrintable(k);
            for (const QString& k : total.keys())
                EXPECT_TRUE(vistas.contains(k)) << "falta " << qPrintable(k);
        }
    }
}
