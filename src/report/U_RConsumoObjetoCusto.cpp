#include "U_RConsumoObjetoCusto.h"

TF_RConsumoObjetoCusto::TF_RConsumoObjetoCusto(QWidget* owner) : QDialog(owner, Qt::Window) {
    setObjectName(QStringLiteral("F_RConsumoObjetoCusto"));
    setWindowTitle(QStringLiteral("Consumo por Objeto de Custo"));
    resize(525, 515);
}
