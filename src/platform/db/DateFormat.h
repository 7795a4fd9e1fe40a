#pragma once

#include <QString>

namespace platform::db {

// How the module writes a date for its users, and reads one they type: "31/12/2024".
inline QString dateFormat() {
    return QStringLiteral("dd/MM/yyyy");
}

} // namespace platform::db
