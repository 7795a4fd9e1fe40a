#pragma once

#include <QDialog>

// The report window "Consumo por Objeto de Custo".
class TF_RConsumoObjetoCusto : public QDialog {
    Q_OBJECT
public:
    explicit TF_RConsumoObjetoCusto(QWidget* owner);
};
