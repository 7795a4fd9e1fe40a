#include "WindowFixture.h"

#include <QDir>
#include <QImage>

using FiltroImagem = WindowFixture;

// The window as a user first sees it, with a family and a material typed, saved beside the test
// for a look by eye (not compared with anything).
TEST_F(FiltroImagem, WindowIsGrabbedIntoAPicture) {
    digita(window->NumEdit3, "1");
    digita(window->NumEdit1, "10");
    window->lcb_Empresa->setFocus();
    const QImage image = window->grab().toImage();
    EXPECT_EQ(image.size(), QSize(525, 575));
    const QString path = QDir(QStringLiteral(KORVA_SCREENSHOT_DIR))
                             .filePath(QStringLiteral("TF_RConsumoObjetoCusto.png"));
    EXPECT_TRUE(image.save(path)) << path.toStdString();
}
