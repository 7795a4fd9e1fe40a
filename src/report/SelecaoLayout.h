#pragma once

// Which layout prints a run, from the summary kind and the three boxes of " Relatório ", with the
// toggle parameters its query text needs.
struct SelecaoLayout {
    const char* layout;
    // True for the family-first layouts (Q_Relatorio); false for the cost-object-first ones.
    bool familiaPrimeiro;
    // The detailed text runs in the query.
    bool detalhe;
    // exibe_objeto (family first) or exibe_familia (cost object first).
    int exibeSegundo;
    int exibeMaterial;
    int tipo;

    // opcao: 0 family first, 1 cost object first. With detalhe the two other boxes are not read.
    static SelecaoLayout escolhe(int opcao, bool detalhe, bool segundoNivel, bool materiais);
};
