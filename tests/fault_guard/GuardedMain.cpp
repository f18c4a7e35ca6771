// Runs GoogleTest inside the programs' own application object, so that a fault leaving an event
// handler meets the guard the programs have.
#include "core/ui/GuardedApplication.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/MsgBox.h"
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    kw::ui::GuardedApplication app(argc, argv);
    kw::ui::installFontSubstitutes();
    kw::ui::installMessageBoxes();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
