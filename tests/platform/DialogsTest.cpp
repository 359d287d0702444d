// The information box: its title is the program's name as the main window shows it (in the
// language of the program's texts), whichever of its windows the box comes from.
#include "platform/Dialogs.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

// The expected title comes from the outermost window above the widget, past the dialogue's and the
// tool window's own titles; with no parent, or an outermost window without a title, it is the
// application's name.
TEST(InformationBox, TitleIsTheMainWindowsWhereverTheBoxComesFrom) {
    QWidget main;
    main.setWindowTitle("Abtasttheorem");
    auto* chart = new QWidget(&main);
    auto* about = new QDialog(&main);
    about->setWindowTitle(QString::fromUtf8("\u00dcber"));
    auto* tool = new QWidget(&main, Qt::Tool);
    tool->setWindowTitle("Experiment");
    auto* panel = new QWidget(tool);
    QWidget untitled;
    auto* inUntitled = new QWidget(&untitled);
    // The fallback title for the last two cases.
    const QString program = QApplication::applicationName();

    struct Case {
        const char* what;
        const QWidget* parent;
        QString title;
    };
    const Case cases[] = {
        {"a control of the main window", chart, "Abtasttheorem"},
        {"the main window", &main, "Abtasttheorem"},
        {"a dialogue it owns", about, "Abtasttheorem"},
        {"a control of its tool window", panel, "Abtasttheorem"},
        {"no window", nullptr, program},
        {"a window without a title", inUntitled, program},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(InformationTitle(c.parent), c.title);
    }
}

TEST(InformationBox, TheShownBoxCarriesThatTitleAndTheMessage) {
    QWidget main;
    main.setWindowTitle("Abtasttheorem");
    auto* tool = new QWidget(&main, Qt::Tool);
    tool->setWindowTitle("Experiment");
    // With an empty presenter the test expects ShowInformation to open a real QMessageBox; the old
    // presenter is kept so it can be put back afterwards.
    const TInformationPresenter previous = SetInformationPresenter({});
    QString title;
    QString text;
    // The zero-delay timer fires inside the box's modal event loop, reads the title and text of
    // the active modal widget and accepts it, which lets ShowInformation return.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        title = box->windowTitle();
        text = box->text();
        box->accept();
    });
    // Shown from the tool window, whose own title differs, the box must still carry the main
    // window's title.
    ShowInformation(tool, "Der Ton konnte nicht gespeichert werden.");
    SetInformationPresenter(previous);
    EXPECT_EQ(title, "Abtasttheorem");
    EXPECT_EQ(text, "Der Ton konnte nicht gespeichert werden.");
}
