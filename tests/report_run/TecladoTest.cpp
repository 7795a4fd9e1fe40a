// The windows by the keyboard alone: Tab walks the filter window and a pick list without a trap,
// the arrows in the search text move the list, F6 and Ctrl+Tab reach the preview's panes and
// Shift+F10 opens its menu.

#include "RunFixture.h"
#include "forms/U_Preview.h"
#include "platform/report/ReportViewer.h"
#include "platform/ui/GridView.h"
#include "platform/ui/ModalDriver.h"

#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>
#include <QToolButton>

namespace {
QWidget* focused() {
    return QApplication::focusWidget();
}

// Presses a key where the focus is and says where it went.
QString press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(focused(), Qt::Key(key), modifiers);
    return focused() ? focused()->objectName() : QString();
}
} // namespace

using Teclado = RunFixture;

TEST_F(Teclado, TabWalksTheFilterWindowInReadingOrderAndComesBack) {
    window->lcb_Empresa->setFocus();
    QStringList walked{focused()->objectName()};
    for (int i = 0; i < 40 && (walked.size() == 1 || walked.last() != walked.first()); ++i)
        walked << press(Qt::Key_Tab);
    ASSERT_EQ(walked.last(), walked.first()) << walked.join(" ").toStdString();
    const QStringList fields{"lcb_Empresa", "cxDateEdit1", "cxDateEdit2", "NumEdit3",
                             "NumEdit4",    "NumEdit1",    "NumEdit2",    "Memo1"};
    EXPECT_EQ(walked.mid(0, fields.size()).join(" ").toStdString(), fields.join(" ").toStdString());
    EXPECT_GT(walked.indexOf("ckServico"), walked.indexOf("cbFamilia"));
}

TEST_F(Teclado, APickListHasNoTrapAndItsSearchTextMovesTheList) {
    QStringList walked;
    int rowBefore = -1;
    int rowAfter = -1;
    bool leftGrid = false;
    bool escClosed = false;
    QPoint offCentre;
    platform::ui::onNextModal([&](QWidget* modal) {
        offCentre = modal->frameGeometry().center() - window->frameGeometry().center();
        QApplication::setActiveWindow(modal);
        auto* grid = modal->findChild<platform::ui::GridView*>(QStringLiteral("DBGrid1"));
        auto* search = modal->findChild<QLineEdit*>(QStringLiteral("Word_Search"));
        search->setFocus();
        rowBefore = grid->currentIndex().row();
        QTest::keyClick(search, Qt::Key_Down);
        rowAfter = grid->currentIndex().row();
        walked << focused()->objectName();
        for (int i = 0; i < 8 && focused() != grid; ++i)
            walked << press(Qt::Key_Tab);
        press(Qt::Key_Tab);
        leftGrid = focused() != grid;
        QTest::keyClick(focused(), Qt::Key_Escape);
        escClosed = !modal->isVisible();
        if (!escClosed)
            modal->close();
    });
    window->NumEdit3->setFocus();
    QTest::keyClick(window->NumEdit3, Qt::Key_F3);
    EXPECT_EQ(rowAfter, rowBefore + 1);
    EXPECT_EQ(walked.mid(0, 4).join(" ").toStdString(),
              "Word_Search ComboBox1 ComboBox2 RadioMaiuscula");
    EXPECT_EQ(walked.last(), "DBGrid1") << walked.join(" ").toStdString();
    EXPECT_TRUE(leftGrid);
    EXPECT_TRUE(escClosed);
    EXPECT_LE(offCentre.manhattanLength(), 4) << "over the window that opened it";
}

TEST_F(Teclado, F6AndCtrlTabReachThePreviewsPanesAndShiftF10ItsMenu) {
    QStringList panes;
    QStringList tabs;
    bool menu = false;
    platform::ui::onNextModal([&](QWidget* modal) {
        auto* preview = qobject_cast<TF_Preview*>(modal);
        QApplication::setActiveWindow(preview);
        preview->NumEdit1->setFocus();
        for (int i = 0; i < 3; ++i) {
            QTest::keyClick(focused(), Qt::Key_F6);
            panes << focused()->objectName();
        }
        auto* side = preview->findChild<QTabWidget*>(QStringLiteral("PanelEstrutura"));
        for (int i = 0; i < 2; ++i) {
            QTest::keyClick(focused(), Qt::Key_Tab, Qt::ControlModifier);
            tabs << side->tabText(side->currentIndex());
        }
        preview->ppViewer1->setFocus();
        auto* popup = preview->findChild<QMenu*>(QStringLiteral("PopupMenu1"));
        QTest::keyClick(focused(), Qt::Key_F10, Qt::ShiftModifier);
        menu = popup->isVisible();
        popup->close();
        preview->close();
    });
    window->findChild<QToolButton*>(QStringLiteral("B_Visualiza"))->click();
    EXPECT_EQ(panes.join(" ").toStdString(), "Estrutura ppViewer1 NumEdit1");
    EXPECT_EQ(tabs.join(" ").toStdString(), "Miniaturas Gráfico");
    EXPECT_TRUE(menu);
}
