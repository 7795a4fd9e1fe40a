#pragma once

#include <QString>

namespace server {

// Settings of the test server that have no built-in value.
class ServerSettings {
public:
    // Name of the settings file inside a server folder.
    static QString fileName();
    // The password of the role KORVA_USER: the environment variable KORVA_ROLE_PASSWORD, else
    // the key "role/password" of the settings file in the server folder; empty when neither is
    // set (every SET ROLE then fails).
    static QString rolePassword(const QString& folder);
};

} // namespace server
