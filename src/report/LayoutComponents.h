#pragma once

#include <QObject>

namespace platform::report {
class Image;
class Label;
} // namespace platform::report

namespace layout {

// The components of one layout that the report run fills.
struct RunTimeComponents {
    platform::report::Image* logo;
    platform::report::Label* familia;
    platform::report::Label* grupo;
    platform::report::Label* material;
    platform::report::Label* objetosCusto;
    platform::report::Label* almoxarifado;
    platform::report::Label* valorUnitario;
    platform::report::Label* materiais;
    platform::report::Label* usuario;
    // The comparison period, in the comparison layouts only.
    platform::report::Label* comparacao = nullptr;
    // What the month by month layouts say of their columns, in those layouts only.
    platform::report::Label* mensal = nullptr;
};

// The components as the builder made them, kept on the report they belong to.
class RecordedComponents : public QObject {
    Q_OBJECT
public:
    RecordedComponents(QObject* report, const RunTimeComponents& components)
        : QObject(report), m_components(components) {}

    const RunTimeComponents& components() const { return m_components; }

private:
    RunTimeComponents m_components;
};

} // namespace layout
