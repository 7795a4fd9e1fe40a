#include "FormFixture.h"
#include "forms/C_Single_Form5.h"
#include "platform/ui/ModalDriver.h"

#include <QLineEdit>
#include <QMenu>
#include <QTimer>
#include <QToolButton>

namespace {

class Listing : public TF_Single_Form5 {
public:
    Listing() {
        field = new QLineEdit(this);
        field->setGeometry(10, 50, 100, 21);
    }
    void B_SairClick(QObject* Sender) override {
        closedBy << Sender;
        TF_Single_Form5::B_SairClick(Sender);
    }

    QLineEdit* field;
    QList<QObject*> closedBy;
};

using SingleForm = FormFixture;

TEST_F(SingleForm, EscClosesTheWindowThroughTheCloseButton) {
    Listing listing;
    auto* sair = listing.findChild<QToolButton*>(QStringLiteral("B_Sair"));
    platform::ui::onNextModal([&](QWidget* modal) {
        QApplication::setActiveWindow(modal);
        EXPECT_TRUE(QTest::qWaitForWindowActive(modal));
        listing.field->setFocus();
        QTest::keyClick(listing.field, Qt::Key_Escape);
    });
    EXPECT_EQ(listing.exec(), QDialog::Rejected);
    EXPECT_EQ(listing.closedBy, QList<QObject*>{sair});
}

TEST_F(SingleForm, CloseButtonClosesTheWindow) {
    Listing listing;
    showActive(listing);
    listing.findChild<QToolButton*>(QStringLiteral("B_Sair"))->click();
    EXPECT_FALSE(listing.isVisible());
}

TEST_F(SingleForm, PendingMessagesAreHandledBeforeTheWindowIsBuilt) {
    bool handled = false;
    QTimer::singleShot(0, [&] { handled = true; });
    Listing listing;
    EXPECT_TRUE(handled);
}

TEST(SingleFormLayout, ComponentsCarryTheirNamesCaptionsAndShortcuts) {
    TF_Single_Form5 form;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("<Inserir um Título>"));
    EXPECT_EQ(form.size(), QSize(398, 210));
    EXPECT_NE(form.minimumSize(), form.maximumSize()); // sizeable
    EXPECT_EQ(form.font().pixelSize(), 11);
    for (const char* name :
         {"Panel_ToolBar", "Panel_TopToolBar", "ToolBar1", "Panel_Separator_1", "Bevel_Panel"})
        EXPECT_TRUE(form.findChild<QWidget*>(QString::fromLatin1(name))) << name;

    const auto* sair = form.findChild<QToolButton*>(QStringLiteral("B_Sair"));
    ASSERT_TRUE(sair);
    EXPECT_EQ(sair->text(), QStringLiteral("&Sair"));
    EXPECT_EQ(sair->toolTip(), QStringLiteral("Fechar a tela"));
    EXPECT_EQ(sair->size(), QSize(65, 26));
    EXPECT_EQ(sair->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);

    const auto* menu = form.findChild<QMenu*>(QStringLiteral("PopupMenu3"));
    ASSERT_TRUE(menu);
    ASSERT_EQ(menu->actions().size(), 1);
    EXPECT_EQ(menu->actions().front()->objectName(), QStringLiteral("Sair1"));
    EXPECT_EQ(menu->actions().front()->shortcut(), QKeySequence(Qt::Key_Escape));
}

} // namespace
