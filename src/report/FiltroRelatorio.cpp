#include "FiltroRelatorio.h"

namespace {

// The choices of "Comparar com" after the comparisons.
constexpr int kMesAMesValor = 4;
constexpr int kMesAMesQuantidade = 5;

QString descrito(const FiltroRelatorio::Codigo& codigo) {
    return codigo.valor == 0 ? QStringLiteral("<Todos>")
                             : codigo.texto + QStringLiteral(" - ") + codigo.descricao;
}

} // namespace

SelecaoLayout FiltroRelatorio::escolha() const {
    return SelecaoLayout::escolhe(resumo, detalhe, segundoNivel, materiais);
}

Comparacao FiltroRelatorio::comparacao() const {
    if (detalhe || mensal())
        return Comparacao::Nenhuma;
    return static_cast<Comparacao>(comparar);
}

bool FiltroRelatorio::mensal() const {
    return !detalhe && comparar >= kMesAMesValor;
}

bool FiltroRelatorio::quantidades() const {
    return comparar == kMesAMesQuantidade;
}

std::pair<QDate, QDate> FiltroRelatorio::periodoComparado() const {
    return comparacao::periodo(comparacao(), periodo(), {comparacaoInicio, comparacaoFim});
}

QString FiltroRelatorio::legenda(const Codigo& codigo) {
    return QStringLiteral("(") + codigo.texto + QStringLiteral(") - ") + codigo.descricao;
}

QString FiltroRelatorio::legendaValor() const {
    return valor != 0 ? QStringLiteral("Última compra") : QStringLiteral("Custo médio");
}

QString FiltroRelatorio::legendaItens() const {
    const bool diretos = aplicacaoMateriais || aplicacaoServicos;
    return !estoque  ? QStringLiteral("Aplicação Direta")
           : diretos ? QStringLiteral("Estoque/Aplicação Direta")
                     : QStringLiteral("Estoque");
}

std::vector<std::pair<QString, QString>>
FiltroRelatorio::parametros(bool todosObjetos, const QStringList& aceitos) const {
    const QString virgula = QStringLiteral(", ");
    QString lista = todosObjetos ? QStringLiteral("<Todos>") : aceitos.join(virgula);
    if (!todosObjetos && filhos)
        lista += QStringLiteral(" (com os filhos)");
    return {{QStringLiteral("Empresa"), nomeEmpresa},
            {QStringLiteral("Período"), textoInicio + QStringLiteral(" a ") + textoFim},
            {QStringLiteral("Família"), descrito(familia)},
            {QStringLiteral("Grupo"), descrito(grupo)},
            {QStringLiteral("Material"), descrito(material)},
            {QStringLiteral("Almoxarifado"), descrito(almoxarifado)},
            {QStringLiteral("Objetos de Custo"), lista},
            {QStringLiteral("Itens"), itensMarcados.join(virgula)},
            {QStringLiteral("Resumo"),
             resumo == 1 ? QStringLiteral("Por objeto de custo") : QStringLiteral("Por família")},
            {QStringLiteral("Exibir"), exibirMarcados.join(virgula)},
            {QStringLiteral("Valor Unitário Por"), legendaValor()}};
}
