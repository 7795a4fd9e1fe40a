#pragma once

#include <QString>
#include <QStringList>

namespace platform::report {
class Label;
}

// The header's list of cost objects in the width of its label: the codes joined by " - ", cut
// only between two codes, the ones left out counted at the end ("… e mais 4").
QString legendaObjetosCusto(const QStringList& codigos, const platform::report::Label& rotulo);
