// Mnemonic cues: a window with mnemonics looks exactly like one without until Alt is held, and
// Alt+letter works all the same.
#include "platform/MnemonicCues.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

// A label with its list, a check box and a button, with or without mnemonics in their texts.
struct Panel {
    explicit Panel(bool mnemonics) {
        const auto text = [mnemonics](const char* withAmp) {
            QString t = QString::fromLatin1(withAmp);
            return mnemonics ? t : t.remove(QLatin1Char('&'));
        };
        window.setFixedSize(320, 90);
        label = new QLabel(text("&Signal Wave Form"), &window);
        label->setGeometry(8, 8, 113, 16);
        combo = new QComboBox(&window);
        combo->setGeometry(128, 4, 177, 24);
        combo->addItems({QStringLiteral("Sine"), QStringLiteral("Chirp")});
        label->setBuddy(combo);
        check = new QCheckBox(text("Show Sampling &Points"), &window);
        check->setGeometry(8, 34, 209, 17);
        button = new QPushButton(text("E&xit"), &window);
        button->setGeometry(8, 56, 137, 29);
    }
    QImage Picture() { return window.grab().toImage(); }

    QWidget window;
    QLabel* label;
    QComboBox* combo;
    QCheckBox* check;
    QPushButton* button;
};

} // namespace

TEST(MnemonicCues, UnderlinesOnlyWhileAltIsHeld) {
    Panel marked(true);
    Panel plain(false);
    // The style on its own underlines the mnemonics.
    const QImage styleOwn = marked.Picture();
    ASSERT_NE(styleOwn, plain.Picture());

    InstallMnemonicCues();
    QStyle* wrapper = QApplication::style();
    InstallMnemonicCues(); // once only
    EXPECT_EQ(QApplication::style(), wrapper);
    EXPECT_FALSE(MnemonicCuesShown());
    EXPECT_EQ(marked.Picture(), plain.Picture());

    marked.window.show();
    marked.window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&marked.window));
    marked.check->setFocus();
    QTest::keyPress(marked.check, Qt::Key_Alt);
    EXPECT_TRUE(MnemonicCuesShown());
    EXPECT_EQ(marked.Picture(), styleOwn);
    QTest::keyRelease(marked.check, Qt::Key_Alt, Qt::AltModifier);
    EXPECT_FALSE(MnemonicCuesShown());
    EXPECT_EQ(marked.Picture(), plain.Picture());

    // The mnemonics work without the underlines.
    QTest::keyClick(&marked.window, Qt::Key_S, Qt::AltModifier);
    EXPECT_TRUE(marked.combo->hasFocus());
    QSignalSpy clicks(marked.button, &QPushButton::clicked);
    QTest::keyClick(&marked.window, Qt::Key_X, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return clicks.count() == 1; })); // an animated click

    // Another window taking the keyboard while Alt is down hides the cues.
    QTest::keyPress(marked.combo, Qt::Key_Alt);
    ASSERT_TRUE(MnemonicCuesShown());
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    EXPECT_FALSE(MnemonicCuesShown());
}
