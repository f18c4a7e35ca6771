// Runs GoogleTest inside a QApplication on a desktop of its own: Xvfb with openbox (VirtualDesktop),
// Qt on the xcb platform. Both programs are stopped when the tests end. KW_DESKTOP_SCREEN ("1024x768")
// sets the size of the screen; 1600x1000 without it.
#include "desktop/VirtualDesktop.h"
#include "platform/ui/Desktop.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/ModalReturn.h"
#include "platform/ui/ModalStaysShown.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/TypeAhead.h"
#include <QApplication>
#include <cstdio>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    kwtest::VirtualDesktop desktop;
    QString error;
    const QString size = qEnvironmentVariable("KW_DESKTOP_SCREEN", QStringLiteral("1600x1000"));
    if (!desktop.start(&error, size)) {
        std::fprintf(stderr, "no desktop for the tests: %s\n", qPrintable(error));
        return 1;
    }
    qputenv("DISPLAY", desktop.display().toLocal8Bit());
    qputenv("QT_QPA_PLATFORM", "xcb");
    int result = 1;
    {
        QApplication app(argc, argv);
        kw::ui::installFontSubstitutes();
        kw::ui::installMessageBoxes();
        kw::ui::installModalReturn();
        kw::ui::installModalStaysShown();
        kw::ui::installAltKeysTypeNothing();
        kw::ui::installTypeAhead();
        result = RUN_ALL_TESTS();
    }
    desktop.stop();
    return result;
}
