#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

class MessageCatcher;
class QCommandLineParser;
class QWidget;

// Drives the real report window without a screen: sets its filters, presses "&Imprime" with the
// printer writing a PDF file or an XLSX spreadsheet, and reports what the window said. Asked for
// a line, it presses "&Visualiza" instead, opens the movements behind the first line of the
// preview that holds the text, and writes that listing into the file.
class HeadlessRun {
public:
    struct Filters {
        // The PDF, or the spreadsheet when it ends in .xlsx.
        QString outputFile;
        int empresa = 0;
        QString inicio;
        QString fim;
        int familia = 0;
        int grupo = 0;
        int material = 0;
        int almoxarifado = 0;
        QStringList objetos;
        bool filhos = true;
        int resumo = 0;
        bool segundoNivel = false;
        bool materiais = false;
        bool detalhes = false;
        int valor = 0;
        bool estoque = true;
        bool aplicacaoMateriais = true;
        bool aplicacaoServicos = true;
        // The text of the summary's line whose movements go to the file; empty: the report.
        QString linha;
        // A filter set the database user saved, applied in place of the filter options, its
        // relative period resolved on hoje.
        QString filtroSalvo;
        QDate hoje;
        // "Comparar com": 0 nothing, 1 the period before, 2 a year earlier, 3 the two dates.
        int comparar = 0;
        QString comparacaoInicio;
        QString comparacaoFim;
        // Month by month: the months ending with the final date (0: not), with quantities.
        int mensal = 0;
        bool mensalQuantidade = false;
    };

    static void addOptions(QCommandLineParser& parser);
    static Filters fromOptions(const QCommandLineParser& parser);

    // messages: the catcher that closes the windows the run opens besides the report's.
    HeadlessRun(Filters filters, const MessageCatcher& messages)
        : m_filters(std::move(filters)), m_messages(messages) {}

    // The period used where the command line named none: the data's first to last day; with
    // --comparar ano-anterior, the year ending on the final day.
    void setPeriod(const QDate& first, const QDate& last);

    // Arms the driver for the report window the next export call opens.
    void arm();
    // What the window showed instead of printing; empty when the run wrote the file.
    QString refusal() const;
    bool ran() const { return m_ran; }

private:
    void drive(QWidget* window);
    void fill(QWidget* window) const;
    void fillComparison(QWidget* window) const;
    void openLine(QWidget* window);

    Filters m_filters;
    const MessageCatcher& m_messages;
    QString m_refusal;
    bool m_ran = false;
};
