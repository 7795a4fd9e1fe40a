// The filter window's lookups and the descriptions of typed codes.
#include "FiltroPesquisas.h"
#include "U_RConsumoObjetoCusto.h"
#include "forms/NumEdit.h"
#include "lookup/C_PesquisaGlobal5.h"
#include "lookup/C_PesquisaGlobal5Report.h"
#include "platform/ui/DBLookupComboBox.h"
#include "routines/DatabaseRoutines.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <memory>
#include <optional>

using platform::db::Variant;

namespace {

// The lookup's text of a description, or nothing when no row matched.
std::optional<QString> descricao(const QString& tabela, const QString& coluna,
                                 const QString& colunaChave, double codigo,
                                 const QString& condicao = QString()) {
    const Variant valor = BuscaDescricao(tabela, coluna, colunaChave, Variant(codigo), condicao);
    if (valor.isNullOrEmpty())
        return std::nullopt;
    return valor.toString();
}

Variant pesquisa(const QString& sql, int operador) {
    return F_PesquisaGlobal5->Open(sql, 1, 2, operador, lookup::pgWordSearch, QString());
}

constexpr int iniciado = 1;
constexpr int finalizado = 2;
constexpr int contendo = 3;

} // namespace

// Lookups

void TF_RConsumoObjetoCusto::b_pesquisaFamiliaClick(QObject*) {
    const Variant codigo = pesquisa(FiltroPesquisas::familia(), iniciado);
    if (codigo.isNullOrEmpty())
        return;
    NumEdit3->setFocus();
    NumEdit3->setValue(codigo.toDouble());
    NumEdit3Exit(NumEdit3);
}

void TF_RConsumoObjetoCusto::b_pesquisaGrupoClick(QObject*) {
    const Variant codigo = pesquisa(FiltroPesquisas::grupo(NumEdit3->Value()), iniciado);
    if (codigo.isNullOrEmpty())
        return;
    NumEdit4->setValue(codigo.toDouble());
    NumEdit4->setFocus();
    NumEdit4Exit(NumEdit4);
}

void TF_RConsumoObjetoCusto::b_pesquisaMaterialClick(QObject*) {
    NumEdit1->setFocus();
    const Variant codigo =
        pesquisa(FiltroPesquisas::material(NumEdit3->Value(), NumEdit4->Value()), contendo);
    if (codigo.isNullOrEmpty())
        return;
    NumEdit1->setValue(codigo.toDouble());
    NumEdit1Exit(NumEdit1);
}

void TF_RConsumoObjetoCusto::SpeedButton1Click(QObject*) {
    NumEdit2->setFocus();
    exigeEmpresas(); // the warehouses are the company's
    F_PesquisaGlobal5Report->parametrosPesquisa.Sql = FiltroPesquisas::almoxarifado(empresa());
    const std::unique_ptr<QStringList> escolha = F_PesquisaGlobal5Report->Open();
    if (!escolha || escolha->isEmpty())
        return;
    NumEdit2->setValue(FiltroPesquisas::codigoDoTexto(escolha->first()));
    NumEdit2Exit(NumEdit2);
}

void TF_RConsumoObjetoCusto::b_ObjetoCustoClick(QObject*) {
    Memo1->setFocus();
    const Variant codigo = pesquisa(FiltroPesquisas::objetoCusto(), finalizado);
    if (codigo.isNullOrEmpty())
        return;
    Memo1->appendPlainText(codigo.toString());
}

// Descriptions: 0 means every one; a family or group that does not exist keeps the last name
// shown, a material or warehouse that does not exist empties its label.

void TF_RConsumoObjetoCusto::NumEdit3Exit(QObject*) {
    if (NumEdit3->Value() == 0) {
        Label8->setText(QStringLiteral("<Todos>"));
        return;
    }
    if (const auto nome = descricao(QStringLiteral("korva_mat.familia"), QStringLiteral("nome"),
                                    QStringLiteral("codigo_familia"), NumEdit3->Value()))
        Label8->setText(*nome);
}

void TF_RConsumoObjetoCusto::NumEdit4Exit(QObject*) {
    if (NumEdit4->Value() == 0) {
        Label10->setText(QStringLiteral("<Todos>"));
        return;
    }
    if (const auto nome = descricao(QStringLiteral("korva_mat.grupo"), QStringLiteral("nome"),
                                    QStringLiteral("codigo_grupo"), NumEdit4->Value(),
                                    FiltroPesquisas::condicaoGrupo(NumEdit3->Value())))
        Label10->setText(*nome);
}

void TF_RConsumoObjetoCusto::NumEdit1Exit(QObject*) {
    if (NumEdit1->Value() == 0) {
        Label4->setText(QStringLiteral("<Todos>"));
        return;
    }
    Label4->setText(descricao(QStringLiteral("KORVA_MAT.MATERIAL"), QStringLiteral("NOME"),
                              QStringLiteral("CODIGO_MATERIAL"), NumEdit1->Value())
                        .value_or(QString()));
}

void TF_RConsumoObjetoCusto::NumEdit2Exit(QObject*) {
    if (NumEdit2->Value() == 0) {
        Label6->setText(QStringLiteral("<Todos>"));
        return;
    }
    Label6->setText(descricao(QStringLiteral("KORVA_MAT.Almoxarifado"), QStringLiteral("Nome"),
                              QStringLiteral("Codigo_Almoxarifado"), NumEdit2->Value(),
                              FiltroPesquisas::condicaoAlmoxarifado(empresa()))
                        .value_or(QString()));
}
