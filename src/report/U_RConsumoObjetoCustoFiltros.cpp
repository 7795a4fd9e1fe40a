// The report window's saved filter sets: reading its controls into one, and filling them back.
#include "FiltrosSalvos.h"
#include "PeriodoComparado.h"
#include "TF_FiltrosSalvos.h"
#include "U_RConsumoObjetoCusto.h"
#include "forms/NumEdit.h"
#include "platform/ui/DBLookupComboBox.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/RadioGroup.h"
#include "routines/DatabaseRoutines.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPlainTextEdit>

namespace {

qint64 codigo(const TNumEdit* campo) {
    return static_cast<qint64>(campo->Value());
}

// Checks a box as a click would, so that the boxes that depend on it follow.
void marca(QCheckBox* caixa, bool marcada) {
    if (caixa->isChecked() != marcada)
        caixa->setChecked(marcada);
}

} // namespace

FiltroSalvo TF_RConsumoObjetoCusto::filtroAtual() const {
    FiltroSalvo filtro;
    filtro.empresa = static_cast<int>(empresa());
    filtro.inicio = cxDateEdit1->date();
    filtro.fim = cxDateEdit2->date();
    filtro.familia = codigo(NumEdit3);
    filtro.grupo = codigo(NumEdit4);
    filtro.material = codigo(NumEdit1);
    filtro.almoxarifado = codigo(NumEdit2);
    for (const QString& linha : Memo1->toPlainText().split(u'\n', Qt::SkipEmptyParts))
        if (!linha.trimmed().isEmpty())
            filtro.objetos.append(linha.trimmed());
    filtro.filhos = ckObjetosFilhos->isChecked();
    filtro.resumo = group_opcao->itemIndex();
    filtro.segundoNivel = cbFamilia->isChecked();
    filtro.materiais = cbMaterial->isChecked();
    filtro.detalhes = CbDetalhe->isChecked();
    filtro.valor = rgp_Valor->itemIndex();
    filtro.estoque = ckEstoque->isChecked();
    filtro.aplicacaoMateriais = ckMateriais->isChecked();
    filtro.aplicacaoServicos = ckServico->isChecked();
    filtro.comparar = cbComparar->currentIndex();
    if (filtro.comparar == static_cast<int>(Comparacao::Datas)) {
        filtro.comparacaoInicio = cxDateComparacao1->date();
        filtro.comparacaoFim = cxDateComparacao2->date();
    }
    return filtro;
}

// Each code goes through its field's exit handler, so that a code that no longer exists is told
// as a typed one would be.
void TF_RConsumoObjetoCusto::aplicaFiltro(const FiltroSalvo& filtro, const QDate& hoje) {
    lcb_Empresa->setKeyValue(filtro.empresa);
    const auto [inicio, fim] = filtro.datas(hoje);
    cxDateEdit1->setDate(inicio);
    cxDateEdit2->setDate(fim);
    const std::pair<TNumEdit*, qint64> campos[] = {{NumEdit3, filtro.familia},
                                                   {NumEdit4, filtro.grupo},
                                                   {NumEdit1, filtro.material},
                                                   {NumEdit2, filtro.almoxarifado}};
    for (const auto& [campo, valor] : campos)
        campo->setValue(static_cast<double>(valor));
    NumEdit3Exit(NumEdit3);
    NumEdit4Exit(NumEdit4);
    NumEdit1Exit(NumEdit1);
    NumEdit2Exit(NumEdit2);
    Memo1->setPlainText(filtro.objetos.join(u'\n'));
    Memo1Exit(Memo1);
    if (ckObjetosFilhos->isEnabled())
        ckObjetosFilhos->setChecked(filtro.filhos);
    group_opcao->setItemIndex(filtro.resumo);
    marca(CbDetalhe, filtro.detalhes);
    marca(cbFamilia, filtro.segundoNivel);
    marca(cbMaterial, filtro.materiais);
    rgp_Valor->setItemIndex(filtro.valor);
    marca(ckEstoque, filtro.estoque);
    marca(ckMateriais, filtro.aplicacaoMateriais);
    marca(ckServico, filtro.aplicacaoServicos);
    cbComparar->setCurrentIndex(filtro.comparar);
    if (filtro.comparar == static_cast<int>(Comparacao::Datas)) {
        cxDateComparacao1->setDate(filtro.comparacaoInicio);
        cxDateComparacao2->setDate(filtro.comparacaoFim);
    }
}

bool TF_RConsumoObjetoCusto::aplicaFiltroSalvo(const QString& nome, const QDate& hoje) {
    aplicaFiltro(FiltrosSalvos(UsuarioBanco()).filtro(nome), hoje);
    return true;
}

void TF_RConsumoObjetoCusto::B_FiltrosSalvosClick(QObject*) {
    FiltrosSalvos filtros(UsuarioBanco());
    const QDate hoje = QDate::currentDate();
    TF_FiltrosSalvos dialogo(
        this, filtros, [this] { return filtroAtual(); },
        [this, hoje](const FiltroSalvo& filtro) { aplicaFiltro(filtro, hoje); }, hoje);
    dialogo.exec();
}
