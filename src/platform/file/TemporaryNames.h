#pragma once

#include <QString>

namespace platform::file {

// The named temporary files this process writes beside their targets, removed when a signal
// ends the process (the ones whose default action ends it and that nobody else handles). Their
// names carry the writer's process id, so that what a killed run left (SIGKILL cannot be caught)
// is recognised and swept by the next run that writes into the folder.
class TemporaryNames {
public:
    // A new name beside target, for this process: ".korva-<pid>-<16 hex digits>.tmp".
    static QString besideOf(const QString& target);

    // Kept for removal on a signal until forget.
    static void remember(const QString& path);
    static void forget(const QString& path);

    // Removes from folder the temporary files of this user's processes that no longer run.
    static void sweep(const QString& folder);
};

} // namespace platform::file
