#include "FigurasAMaoFixture.h"

#include <QCheckBox>
#include <QRegularExpression>
#include <algorithm>

namespace {

const char* const kDados = R"(
INSERT INTO KORVA_MAT.FAMILIA VALUES (3, 'Serviços'), (4, 'Tintas');
-- The ERP knows kinds beyond M and S (P, a product); the test server's check keeps to those two.
PRAGMA ignore_check_constraints = ON;
INSERT INTO KORVA_MAT.MATERIAL(CODIGO_MATERIAL, NOME, CODIGO_UNIDADE_MEDIDA, CODIGO_FAMILIA,
                               CODIGO_GRUPO, CODIGO_ALMOXARIFADO, TIPO_MATERIAL) VALUES
  (101, 'Parafuso', 'UN', 1, 1, 1, 'M'), (102, 'Arame', 'KG', 1, 1, 1, 'M'),
  (103, 'Tinta', 'LT', 4, 1, 1, 'P'), (201, 'Manutenção', 'SV', 3, 1, 1, 'S');
PRAGMA ignore_check_constraints = OFF;
INSERT INTO KORVA_GER.OBJETO_CUSTO(CODIGO_OBJETO_CUSTO, DESCRICAO, CLASSIFICACAO,
                                   CODIGO_OBJETO_CUSTO_PAI) VALUES
  (1, 'Fábrica', 'P', NULL), (2, 'Linha 1', 'L', 1), (3, 'Oficina', 'A', NULL),
  (4, 'Diretoria', 'A', 1);
INSERT INTO KORVA_GER.OBJETO_CUSTO_FUNCIONARIO VALUES (1, 1), (2, 1), (3, 1), (4, 2);
INSERT INTO KORVA_MAT.TIPO_MOVIMENTACAO VALUES (2, 'Transferência', 'T');

INSERT INTO KORVA_MAT.CONTA_CORRENTE_ESTOQUE(SEQUENCIAL_MATERIAL, CODIGO_MATERIAL,
  CODIGO_ALMOXARIFADO, TIPO_MOVIMENTO, DOCUMENTO, QUANTIDADE, VALOR_UNITARIO, DATA_MOVIMENTO,
  DATA_DIGITACAO, USUARIO, USUARIO_DEVOLUCAO) VALUES
  (11, 101, 1, 'S', 'CCE-11', 4, 2.00, 45727.4, 45727.5, 'JOAO', NULL),
  (12, 101, 1, 'D', 'DEV-12', 1, 2.00, 45729, 45729, NULL, 'JOAO');
INSERT INTO KORVA_MAT.REQUISICAO(ANO_REQUISICAO, NUMERO_REQUISICAO, CODIGO_TIPO_MOVIMENTACAO,
                                 DOCUMENTO, SOLICITANTE, USUARIO_CRIACAO) VALUES
  (2025, 11, 1, 'REQ-11', 'JOAO', NULL), (2025, 12, 1, 'REQ-12', NULL, 'MARIA'),
  (2025, 13, 1, 'REQ-13', 'JOAO', NULL), (2025, 14, 2, 'TRF-14', 'JOAO', NULL),
  (2025, 15, 1, 'REQ-15', 'JOAO', NULL), (2025, 16, 1, 'REQ-16', 'JOAO', NULL);
INSERT INTO KORVA_MAT.ITEM_REQUISICAO(ANO_REQUISICAO, NUMERO_REQUISICAO, SEQUENCIAL_ITEM,
  CODIGO_MATERIAL, CODIGO_ALMOXARIFADO, CODIGO_OBJETO_CUSTO, CODIGO_EMPENHO, SEQUENCIAL_MATERIAL,
  QUANTIDADE_RETIRADA, VALOR_UNITARIO, DATA_ATENDIMENTO) VALUES
  (2025, 11, 1, 101, 1, 2, NULL, 11, 4, 9.99, 45727.4),
  (2025, 12, 1, 101, 1, 1, NULL, NULL, 10, 1.50, 45736 + 86391.0 / 86400),
  (2025, 13, 1, 101, 1, 1, NULL, NULL, 100, 1.00, 45736 + 86392.0 / 86400),
  (2025, 14, 1, 101, 1, 1, NULL, NULL, 1000, 1.00, 45730),
  (2025, 15, 1, 101, 1, 4, NULL, NULL, 50, 1.00, 45730),
  (2025, 16, 1, 101, 1, 1, NULL, NULL, 7, 1.00, 45725.9999);
INSERT INTO KORVA_VEN.PRODUTO VALUES (11, 102, 'Arame'), (12, 101, 'Parafuso');
INSERT INTO KORVA_VEN.REQUISICAO_PRODUTO VALUES (11, 1, 1, 45731, 'RP-11'), (12, 1, 1, 45731, 'RP-12');
INSERT INTO KORVA_VEN.REQUISICAO_PRODUTO_ITEM VALUES
  (11, 1, 11, NULL, 3, 'Kg', 9, 2.5, 4.00, 'PEDRO'),
  (12, 1, 12, NULL, 3, 'UN', 2, 7, 1.50, 'PEDRO');
INSERT INTO KORVA_MAT.DEVOLUCAO(ANO_DEVOLUCAO, NUMERO_DEVOLUCAO, CODIGO_ALMOXARIFADO, DATA) VALUES
  (2025, 11, 1, 45729);
INSERT INTO KORVA_MAT.ITEM_DEVOLUCAO VALUES (2025, 11, 1, 101, 2, NULL, 12, 1);

INSERT OR IGNORE INTO KORVA_MAT.CATEGORIA_NOTA_ENTRADA VALUES (1, 'Compra');
INSERT INTO KORVA_MAT.NOTA_ENTRADA(SEQUENCIAL_NOTA_ENTRADA, SEQUENCIAL_CATEGORIA_ENTRADA,
  NOTA_ENTRADA, DATA_ENTRADA, USUARIO, CODIGO_EMPRESA) VALUES
  (11, 1, 5001, 45732, 'COMPRAS', 1), (12, 1, 5002, 45731, 'COMPRAS', 2),
  (13, 1, 5003, 45734, 'COMPRAS', 2), (14, 1, 5004, 45733, 'COMPRAS', 1),
  (15, 1, 5005, 45732, 'COMPRAS', 1), (16, 1, 5006, 45736.25, 'COMPRAS', 1);
INSERT INTO KORVA_MAT.ITEM_ENTRADA(SEQUENCIAL_NOTA_ENTRADA, CODIGO_MATERIAL, CODIGO_ALMOXARIFADO,
  QUANTIDADE, VALOR_UNITARIO, APLICACAO_DIRETA) VALUES
  (11, 101, 1, 3, 2.20, 1), (12, 103, 3, 5, 4.00, 1), (13, 102, 3, 2, 3.00, 1),
  (14, 103, 1, 1, 5.00, 1), (15, 201, 1, 1, 100.00, 1), (16, 101, 1, 4, 2.50, 1);
INSERT INTO KORVA_MAT.OBJETO_CUSTO_ITEM_ENTRADA(SEQUENCIAL_NOTA_ENTRADA, CODIGO_MATERIAL,
  CODIGO_ALMOXARIFADO, CODIGO_OBJETO_CUSTO, CODIGO_EMPENHO) VALUES
  (11, 101, 1, 1, NULL), (12, 103, 3, 2, NULL), (13, 102, 3, 1, NULL), (14, 103, 1, 3, NULL),
  (15, 201, 1, 2, NULL), (16, 101, 1, 1, NULL);
)";

// A line of figures that says what it totals or lists, as opposed to a group's footer.
bool linhaDeDetalhe(const QString& linha) {
    static const QRegularExpression figura(QStringLiteral("\\d,\\d{2,3}$"));
    static const QRegularExpression comecaComNumero(QStringLiteral("^-?[\\d.]+,\\d"));
    return figura.match(linha).hasMatch() && !linha.startsWith(QLatin1String("Total")) &&
           !comecaComNumero.match(linha).hasMatch();
}

} // namespace

void FigurasAMaoFixture::SetUp() {
    RunFixture::SetUp();
    exec(kDados);
    periodo(QDate(2025, 3, 10), QDate(2025, 3, 20));
}

void FigurasAMaoFixture::escolhe(int opcao, bool segundo, bool materiais, bool detalhe, int valor) {
    window->group_opcao->setItemIndex(opcao);
    window->cbFamilia->setChecked(segundo);
    window->cbMaterial->setChecked(materiais);
    window->CbDetalhe->setChecked(detalhe);
    window->rgp_Valor->setItemIndex(valor);
    for (QCheckBox* item : {window->ckEstoque, window->ckMateriais, window->ckServico})
        item->setChecked(true);
}

QStringList FigurasAMaoFixture::corpo() {
    QStringList linhas;
    bool dentro = false;
    for (const QString& l : visualiza()) {
        if (l.startsWith(QLatin1String("VALDORIN")))
            dentro = false;
        if (dentro)
            linhas << l;
        if (l.startsWith(QLatin1String("Materiais:")))
            dentro = true;
    }
    for (auto inicio = linhas.begin(); inicio != linhas.end();) {
        auto fim = std::find_if_not(inicio, linhas.end(), linhaDeDetalhe);
        std::sort(inicio, fim);
        inicio = fim == inicio ? fim + 1 : fim;
    }
    return linhas;
}
