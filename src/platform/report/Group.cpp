#include "Group.h"

#include "Band.h"
#include "Report.h"

namespace platform::report {

Group::Group(Report* report, const QString& breakField)
    : QObject(report), m_breakField(breakField), m_header(new Band(Band::Kind::GroupHeader, this)),
      m_footer(new Band(Band::Kind::GroupFooter, this)) {}

} // namespace platform::report
