#pragma once

#include <QPageLayout>
#include <QString>
#include <optional>
#include <vector>

namespace platform::report {

// The papers a user picks by name (A4, Carta, Ofício, Legal, A5) and the sheets built of them.
class PrintPaper {
public:
    struct Named {
        QString key;  // as the command line spells it: a4, carta, oficio, legal, a5
        QString name; // as a user reads it
        QPageSize size;
    };

    static const std::vector<Named>& all();
    // The paper of a key in any letter case; nothing for an unknown key.
    static std::optional<Named> byKey(const QString& key);
    // The paper of that size, when it is one of them.
    static std::optional<Named> bySize(const QPageSize& size);
    // A sheet of that paper without margins.
    static QPageLayout sheet(const QPageSize& size, QPageLayout::Orientation orientation);
};

} // namespace platform::report
