#pragma once

#include <memory>

namespace platform::db {
class Driver;
}

// The test server's driver from its own library (demo package only), never linked into the
// module. Throws DatabaseError naming the file when the library is missing, unloadable or of
// another version.
std::shared_ptr<platform::db::Driver> loadTestServerDriver();
