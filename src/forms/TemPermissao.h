#pragma once

#include <QString>

// Whether an action (for example "print") is allowed on the named form. This module grants every
// request without consulting the database.
bool TemPermissao(const QString& acao, const QString& form);
