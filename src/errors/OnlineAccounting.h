#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// The failed online accounting: the server records its inconsistencies, the listing shows them
// and the server's records are cleared afterwards.
namespace errors {

// The server's online accounting failed: its message holds "CTB_ONLINE" (exact case).
bool isAccountingFailure(const QString& message);

// Has the server record the inconsistencies, shows the listing (owned by owner) modally when
// there are any and releases it, then clears the inconsistencies on the server, also when an
// earlier step failed. Returns the messages of the steps that failed, in order.
QStringList handleAccountingFailure(QWidget* owner);

} // namespace errors
