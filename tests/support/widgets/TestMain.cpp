// Runs GoogleTest inside a QApplication (offscreen unless the environment says otherwise).
#include "platform/ui/Desktop.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/ModalReturn.h"
#include "platform/ui/ModalStaysShown.h"
#include "platform/ui/MsgBox.h"
#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    kw::ui::installFontSubstitutes();
    // Boxes a test does not script are real dialogs, boxes give the focus back, a closed modal window
    // the activation, and a minimised one comes back, as in the program.
    kw::ui::installMessageBoxes();
    kw::ui::installModalReturn();
    kw::ui::installModalStaysShown();
    // Alt keys type nothing in the text boxes, as in the program.
    kw::ui::installAltKeysTypeNothing();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
