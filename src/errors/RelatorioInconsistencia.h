#pragma once

namespace platform::report {
class Pipeline;
class Report;
} // namespace platform::report

namespace errors {

// Lays out the printed inconsistency listing on A4 portrait: the header with the title, the
// company (`pplbEmpresa`), the period (`pplbPeriodo`) and the column captions; one detail line
// per inconsistency with its whole description; the footer with the print date and page.
void buildInconsistencyReport(platform::report::Report& report,
                              platform::report::Pipeline* pipeline);

} // namespace errors
