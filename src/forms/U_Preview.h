#pragma once

#include <QDialog>
#include <QVariantMap>

class QComboBox;
class QGroupBox;
class QLabel;
class QMenu;
class QToolButton;
class TNumEdit;

namespace forms {
class PreviewSearchBar;
}

namespace platform::report {
class Report;
class ReportChart;
class ReportOutline;
class ReportThumbnails;
class ReportViewer;
} // namespace platform::report

// The report preview: the viewer with paging, zoom and printing around it.
class TF_Preview : public QDialog {
    Q_OBJECT
public:
    explicit TF_Preview(QWidget* owner);

    // Shows the report modally; returns when the window closes.
    void Execute(platform::report::Report& report);

    // For hosts and tests that drive the window without a user. abreLinha chooses the first
    // line of the report whose text contains texto, as a double click would (generating the
    // pages as needed); false when no line does. gravaArquivo writes the whole report into a
    // file (PDF, or XLSX or CSV by the name's ending); false when its generation was stopped.
    Q_INVOKABLE bool abreLinha(const QString& texto);
    Q_INVOKABLE bool gravaArquivo(const QString& arquivo);

    bool Executed = false;

    platform::report::ReportViewer* ppViewer1;
    QLabel* L_Status;
    // Beside the page: the outline, the page pictures and the chart of the first level (its
    // barDoubleClicked carries a bar's key); in the tool bar: the text search.
    platform::report::ReportOutline* Estrutura;
    platform::report::ReportThumbnails* Miniaturas;
    platform::report::ReportChart* Grafico;
    forms::PreviewSearchBar* PanelLocalizar;
    QWidget* ToolBar1;
    QToolButton* B_Sair;
    QToolButton* B_Imprime;
    QGroupBox* Panel2;
    QToolButton* SpeedButton3;
    QToolButton* SpeedButton4;
    TNumEdit* NumEdit1;
    QToolButton* SpeedButton5;
    QToolButton* SpeedButton6;
    QGroupBox* Panel3;
    QComboBox* AdrockComboBox1;
    QMenu* PopupMenu1;

    void FormShow();
    void NumEdit1Enter();
    void NumEdit1Exit();
    void NumEdit1KeyDown(int& key, Qt::KeyboardModifiers shift);
    void ppViewer1PageChange();
    void ppViewer1StatusChange();
    void AdrockComboBox1Change();
    void B_ImprimeClick();
    void B_SairClick();

public slots:
    // A line of the report was chosen (a double click or Enter on a line of the page, or any
    // other view of the report such as a chart): emits linhaEscolhida with its keys.
    void escolheLinha(const QVariantMap& chaves);

signals:
    // The keys the report gave the chosen line; the report's owner opens what they stand for.
    void linhaEscolhida(const QVariantMap& chaves);

protected:
    void showEvent(QShowEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildToolBar();
    void buildPaging();
    void buildZoom();
    QWidget* buildReading();
    void showChartTab();
    void showStatus();
    void buildMenu();
    void teclasDosPaineis();
    QToolButton* addButton(const QString& name, const QString& caption, const QString& hint);
    QToolButton* pageButton(const QString& name, const QString& hint, const QString& glyph);
    void scrollVertically(int position);
};
