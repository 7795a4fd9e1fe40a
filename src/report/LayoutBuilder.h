#pragma once

#include "LayoutComponents.h"
#include "LayoutSpec.h"

namespace platform::report {
class Pipeline;
class Report;
} // namespace platform::report

namespace layout {

// Lays out one report from its description: page header and footer, the groups, the detail and
// the summary. Returns the components the report run fills.
RunTimeComponents build(platform::report::Report& report, const LayoutSpec& spec,
                        platform::report::Pipeline* own, platform::report::Pipeline* empresa);

} // namespace layout
