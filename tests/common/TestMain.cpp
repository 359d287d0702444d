// Test entry point: a headless QApplication around GoogleTest. Month and day names come from the
// default locale, and the tests expect the English ones, so every test program runs in the C
// locale whatever the machine's settings; a test that wants another language sets it for its
// own scope (LocaleScope in TestSupport.h).
#include <QApplication>
#include <QLocale>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale::c());
    ::testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
