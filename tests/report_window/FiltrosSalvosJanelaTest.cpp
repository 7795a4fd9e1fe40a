// The report window's "&Filtros": the filters saved under a name through the dialogs, and a set
// applied back, its codes described as typed ones are and its relative period resolved today.
#include "AccessibleTree.h"
#include "WindowFixture.h"
#include "platform/ui/DateEdit.h"
#include "report/FiltrosSalvos.h"
#include "report/TF_FiltrosSalvos.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>

namespace {

class FiltrosSalvosJanela : public WindowFixture {
protected:
    // The store of the test run's own settings folder, empty for each test.
    void SetUp() override {
        QDir(FiltrosSalvos::pastaPadrao()).removeRecursively();
        WindowFixture::SetUp();
    }
    void TearDown() override {
        WindowFixture::TearDown();
        QDir(FiltrosSalvos::pastaPadrao()).removeRecursively();
    }

    // Opens "Filtros Salvos" and runs action inside it.
    void abre(const std::function<void(TF_FiltrosSalvos*)>& action) {
        platform::ui::onNextModal([action](QWidget* modal) {
            auto* janela = qobject_cast<TF_FiltrosSalvos*>(modal);
            ASSERT_NE(janela, nullptr);
            action(janela);
            if (janela->isVisible())
                janela->B_Fechar->click();
        });
        window->B_FiltrosSalvos->click();
        QApplication::setActiveWindow(window);
    }

    // Saves the window's filters as nome with the period kind at position periodo.
    void salva(const QString& nome, int periodo) {
        abre([nome, periodo](TF_FiltrosSalvos* janela) {
            platform::ui::onNextModal([nome, periodo](QWidget* modal) {
                auto* salvar = qobject_cast<TF_SalvarFiltro*>(modal);
                ASSERT_NE(salvar, nullptr);
                salvar->EditNome->setText(nome);
                salvar->CbPeriodo->setCurrentIndex(periodo);
                salvar->accept();
            });
            janela->B_Salvar->click();
        });
    }

    void aplica(const QString& nome) {
        abre([nome](TF_FiltrosSalvos* janela) {
            const QList<QListWidgetItem*> itens =
                janela->ListaFiltros->findItems(nome, Qt::MatchStartsWith);
            ASSERT_EQ(itens.size(), 1);
            janela->ListaFiltros->setCurrentItem(itens.first());
            janela->B_Aplicar->click();
        });
    }
};

} // namespace

TEST_F(FiltrosSalvosJanela, SavedFiltersFillTheWindowAgain) {
    digita(window->NumEdit3, "1");
    digita(window->NumEdit1, "10");
    window->group_opcao->setItemIndex(1);
    window->ckMateriais->setChecked(true);
    salva(QStringLiteral("Ferragens do mês"), 2); // "Mês anterior"

    digita(window->NumEdit3, "2");
    digita(window->NumEdit1, "0");
    window->group_opcao->setItemIndex(0);
    window->ckMateriais->setChecked(false);
    window->cxDateEdit1->setDate(QDate(2001, 1, 1));
    aplica(QStringLiteral("Ferragens do mês"));

    const QDate mes = QDate(QDate::currentDate().year(), QDate::currentDate().month(), 1);
    EXPECT_EQ(window->cxDateEdit1->date(), mes.addMonths(-1));
    EXPECT_EQ(window->cxDateEdit2->date(), mes.addDays(-1));
    EXPECT_EQ(window->Label8->text(), "Ferragens");
    EXPECT_EQ(window->Label4->text(), "Parafuso sextavado");
    EXPECT_EQ(window->group_opcao->itemIndex(), 1);
    EXPECT_TRUE(window->ckMateriais->isChecked());
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// "Comparar com" comes back with the set: a kind of comparison, the other period's dates, the
// month view.
TEST_F(FiltrosSalvosJanela, TheComparisonIsSavedWithTheSet) {
    const struct {
        int comparar;
        QDate inicio;
        QDate fim;
    } casos[] = {
        {2, {}, {}},
        {3, QDate(2025, 3, 1), QDate(2025, 3, 31)},
        {5, {}, {}},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.comparar);
        const QString nome = QStringLiteral("Comparado %1").arg(caso.comparar);
        window->cbComparar->setCurrentIndex(caso.comparar);
        if (caso.inicio.isValid()) {
            window->cxDateComparacao1->setDate(caso.inicio);
            window->cxDateComparacao2->setDate(caso.fim);
        }
        salva(nome, 0);
        window->cbComparar->setCurrentIndex(0);
        window->cxDateComparacao1->setDate(QDate(2001, 1, 1));
        aplica(nome);
        EXPECT_EQ(window->cbComparar->currentIndex(), caso.comparar);
        EXPECT_EQ(window->cxDateComparacao1->isEnabled(), caso.inicio.isValid());
        if (caso.inicio.isValid()) {
            EXPECT_EQ(window->cxDateComparacao1->date(), caso.inicio);
            EXPECT_EQ(window->cxDateComparacao2->date(), caso.fim);
        }
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// A material deleted since the set was saved reads as a typed code that does not exist.
TEST_F(FiltrosSalvosJanela, ACodeThatNoLongerExistsIsToldAsATypedOne) {
    digita(window->NumEdit1, "10");
    salva(QStringLiteral("Parafusos"), 0);
    exec("DELETE FROM KORVA_MAT.MATERIAL WHERE CODIGO_MATERIAL = 10");
    digita(window->NumEdit1, "0");
    aplica(QStringLiteral("Parafusos"));
    EXPECT_EQ(window->NumEdit1->Value(), 10);
    EXPECT_EQ(window->Label4->text(), "");
}

TEST_F(FiltrosSalvosJanela, AUsedNameIsRefusedAndTheDialogIsPictured) {
    salva(QStringLiteral("Geral"), 3);
    salva(QStringLiteral("geral"), 0);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors.first(), "Já existe um filtro salvo com o nome \"geral\".");
    abre([](TF_FiltrosSalvos* janela) {
        EXPECT_EQ(janela->ListaFiltros->count(), 1);
        EXPECT_TRUE(janela->ListaFiltros->item(0)->text().startsWith("Geral — Últimos 12 meses"));
        const QString path = QDir(QStringLiteral(KORVA_SCREENSHOT_DIR))
                                 .filePath(QStringLiteral("TF_FiltrosSalvos.png"));
        EXPECT_TRUE(janela->grab().toImage().save(path)) << path.toStdString();
    });
}

// As a screen reader reads them: every focusable control of both dialogs has a name.
TEST_F(FiltrosSalvosJanela, BothDialogsNameEveryControl) {
    QString salvar;
    QString lista;
    abre([&](TF_FiltrosSalvos* janela) {
        lista = unnamedControls(janela).join("; ");
        platform::ui::onNextModal([&](QWidget* modal) {
            salvar = unnamedControls(modal).join("; ");
            qobject_cast<QDialog*>(modal)->reject();
        });
        janela->B_Salvar->click();
    });
    EXPECT_EQ(lista.toStdString(), "");
    EXPECT_EQ(salvar.toStdString(), "");
}
