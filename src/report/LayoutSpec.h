#pragma once

#include <QString>
#include <vector>

// The ten layouts of the consumption report as data: what each band holds and where, in
// millimetres. LayoutBuilder turns one of these into a report.
namespace layout {

// A detail column: the field, its box and whether it is right-aligned; the caption above it.
struct Column {
    const char* field;
    double left;
    double width;
    bool right;
    const char* caption;
    bool captionLeft = false; // a left-aligned caption over a right-aligned field
    const char* captionName = nullptr;
    // The line of a two-line detail the field prints on, from the band's top.
    double top = 0;
};

// Where a total prints; derived from the detail columns when left at zero.
struct TotalsAt {
    double quantityLeft = 0;
    double quantityWidth = 0;
    double valueLeft = 0;
    double valueWidth = 0;
};

enum class HeaderStyle {
    Bold,  // bold caption at 0, bold value after it
    Plain, // caption right-aligned ending at 19.2, value at 20.1, both regular
    Kind   // bold caption at 0, regular value after it
};
enum class HeaderExtra { None, Captions, Rule };

struct GroupSpec {
    int number;
    const char* breakField;
    const char* caption;
    const char* valueField;
    HeaderStyle style;
    double valueLeft;
    double headerHeight;
    HeaderExtra extra = HeaderExtra::None;
    double footerHeight = 0;
    bool boldTotals = false;
    // One short rule over both totals, or one over each.
    int shortRules = 1;
    bool keepTogether = false;
    TotalsAt totals = {};
};

// Components the report run fills, by the names the window knows them by.
struct Names {
    const char* logo;
    const char* familia;
    const char* grupo;
    const char* material;
    const char* objetos;
    const char* almoxarifado;
    const char* valorUnitario;
    const char* materiais;
    const char* usuario;
};

struct LayoutSpec {
    const char* name;
    int pipeline; // 1: Q_Relatorio, 2: Q_RelatorioObjetoCusto
    bool analytic = false;
    double headerHeight;
    Names names;
    std::vector<GroupSpec> groups = {};
    std::vector<Column> columns;
    double detailHeight;
    bool captionsInPageHeader = false;
    double summaryHeight = 7.4;
    TotalsAt summaryTotals = {};
    // Where a group footer's single short rule begins; 5 mm left of the quantity when zero.
    double shortRuleLeft = 0;
    // The movements behind one line of a summary, laid out as the analytic layout.
    bool lineListing = false;
    // A summary beside the same summary of another period, with the changes.
    bool comparison = false;
    // A summary month by month: the months' columns and a total, on landscape paper; with
    // monthQuantities each line, total and caption shows the quantity above the value.
    int months = 0;
    bool monthQuantities = false;
};

// The printable width of a layout's paper: A4, upright or, month by month, on its side.
double printableWidth(const LayoutSpec& spec);

// The ten layouts, in the order the window creates them.
const std::vector<LayoutSpec>& layoutSpecs();
// The listing of a line's movements: the analytic layout of the same order under another name.
LayoutSpec lineListingSpec(bool familyFirst);
// The eight summaries compared with another period (ppReport_F_Comparativo, …): the summary's
// descriptions narrowed to make room for both periods' figures and the changes.
const std::vector<LayoutSpec>& comparisonSpecs();
// A summary laid out month by month (ppReport_F_Mensal, …), its descriptions narrowed to make
// room for the months (1 to 12) and the total; the months' captions (lblMes01, …) are set when
// the report runs.
LayoutSpec monthlySpec(const QString& summary, int months, bool quantities);
// The summary's descriptive columns, the widest narrowed so that the last ends at end.
std::vector<Column> narrowedTo(const std::vector<Column>& columns, double end);

// Any of the above by name; an unknown name is a programming error (std::logic_error).
const LayoutSpec& layoutSpec(const QString& name);

} // namespace layout
