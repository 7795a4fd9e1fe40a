#pragma once

#include "FiltroSalvo.h"
#include "FiltrosSalvos.h"

#include <QDate>
#include <QDialog>
#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;

// "Filtros Salvos": the sets the database user saved (and the shared ones), to fill the report
// window with one (a double click, Enter or "Aplicar"), to save the window's filters under a
// name, to rename or delete one.
class TF_FiltrosSalvos : public QDialog {
    Q_OBJECT
public:
    using Atual = std::function<FiltroSalvo()>;
    using Aplica = std::function<void(const FiltroSalvo&)>;

    TF_FiltrosSalvos(QWidget* owner, FiltrosSalvos& filtros, Atual atual, Aplica aplica,
                     const QDate& hoje);

    void B_AplicarClick();
    void B_SalvarClick();
    void B_RenomearClick();
    void B_ExcluirClick();

    QListWidget* ListaFiltros;
    QPushButton* B_Aplicar;
    QPushButton* B_Salvar;
    QPushButton* B_Renomear;
    QPushButton* B_Excluir;
    QPushButton* B_Fechar;

private:
    void recarrega(const QString& escolhido = {});
    QString escolhido() const;
    void habilita();

    FiltrosSalvos& m_filtros;
    Atual m_atual;
    Aplica m_aplica;
    QDate m_hoje;
};

// Asks for the name, the way the period is kept and whether the set is shared.
class TF_SalvarFiltro : public QDialog {
    Q_OBJECT
public:
    TF_SalvarFiltro(QWidget* owner, const FiltroSalvo& atual, const QDate& hoje);

    // The set as the dialog's choices make it.
    FiltroSalvo filtro() const;
    bool substitui() const;

    QLineEdit* EditNome;
    QComboBox* CbPeriodo;
    QCheckBox* CkCompartilhado;
    QCheckBox* CkSubstitui;

private:
    FiltroSalvo m_atual;
};
