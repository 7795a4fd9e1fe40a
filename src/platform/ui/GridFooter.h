#pragma once

#include <QWidget>
#include <functional>

class QTableView;

namespace platform::ui {

// The footer band under a grid's rows: one text under each summarised column.
class GridFooter : public QWidget {
    Q_OBJECT
public:
    using TextOf = std::function<QString(int column)>;

    GridFooter(QTableView* view, TextOf textOf);
    int bandHeight() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QTableView* m_view;
    TextOf m_textOf;
};

} // namespace platform::ui
