// The main window inside a course, with the courseware host in the same process: the icon the
// language file names, fetched into the work area or taken from there, and the parameters of
// another start bringing the window to the front.
#include "app/AboutBox.h"
#include "app/MainForm.h"
#include "hostlink/DemonClient.h"
#include "hostlink/DidactoHost.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace {

QByteArray Png(Qt::GlobalColor colour) {
    QImage image(32, 32, QImage::Format_ARGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QColor CentreOf(const QIcon& icon) {
    return icon.pixmap(32, 32).toImage().pixelColor(16, 16);
}

// A program directory of its own (the executable's path points into it), a directory the host
// serves, and a work area.
class CoursewareWiringTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(top.isValid());
        for (const char* sub : {"bin", "served", "work", "current"})
            ASSERT_TRUE(QDir(top.path()).mkdir(sub));
        exe = top.filePath("bin/sampling-theorem");
        TkdbCustomDemon::SetExecutablePath(exe);
        TkdbCustomDemon::SetCommandLine({exe, "/serverhandle=wiring"});
    }
    void TearDown() override {
        about.reset();
        form.reset();
        host.reset();
        TkdbCustomDemon::SetExecutablePath(QString());
        TkdbCustomDemon::SetCommandLine({});
        QApplication::setWindowIcon(QIcon());
    }
    void WriteFile(const QString& path, const QByteArray& bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
        f.write(bytes);
    }
    QByteArray ReadFile(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The host, serving `served/` and answering the work area.
    void StartHost(const QString& workArea) {
        host = std::make_unique<TDidactoHost>("wiring");
        host->FilesDirectory = top.filePath("served");
        host->Environment.insert("QuorvelWorkArea", workArea);
        QObject::connect(host.get(), &TDidactoHost::Event,
                         [this](const QString& line) { events << line; });
    }
    // The window and its about box as the program entry builds them.
    void Start(bool withHost) {
        TFormStart start;
        start.UseQuorvelServer = withHost;
        form = std::make_unique<TForm1>(start);
        about = std::make_unique<TFrmAbout>();
        form->FrmAbout = about.get();
        form->ShowAboutModal = [](TFrmAbout&) {};
    }

    QTemporaryDir top;
    QString exe;
    std::unique_ptr<TDidactoHost> host;
    std::unique_ptr<TForm1> form;
    std::unique_ptr<TFrmAbout> about;
    QStringList events;
};

} // namespace

TEST_F(CoursewareWiringTest, IconFromTheHostOrAlreadyInTheWorkArea) {
    const QByteArray red = Png(Qt::red), blue = Png(Qt::blue);
    struct Case {
        const char* name;
        std::optional<QByteArray> served; // what the host has as app-icon.png
        std::optional<QByteArray> inWork; // what the work area holds before the start
        bool workArea;                    // false: the host answers an empty work area
        std::optional<QColor> icon;       // none: every icon stays as it was
        std::optional<QByteArray> after;  // the work area's file after the start
    };
    const Case cases[] = {
        {"the host has none: the file in the work area is loaded", std::nullopt, red, true,
         QColor(Qt::red), red},
        {"the host's file is empty: the file in the work area is kept and loaded", QByteArray(""),
         red, true, QColor(Qt::red), red},
        {"the host's file replaces the work area's", blue, red, true, QColor(Qt::blue), blue},
        {"neither has one", std::nullopt, std::nullopt, true, std::nullopt, std::nullopt},
        {"an empty work area: nothing is fetched, written or loaded", blue, std::nullopt, false,
         std::nullopt, std::nullopt},
    };
    WriteFile(top.filePath("served/sampling-theorem.itl"), "[AppIconName]=app-icon.png|$$\r\n");
    const QString work = top.filePath("work/app-icon.png");
    const QString saved = QDir::currentPath();
    // A relative path would land here: the program's current directory.
    ASSERT_TRUE(QDir::setCurrent(top.filePath("current")));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(top.filePath("served/app-icon.png"));
        QFile::remove(work);
        if (c.served) WriteFile(top.filePath("served/app-icon.png"), *c.served);
        if (c.inWork) WriteFile(work, *c.inWork);
        events.clear();
        StartHost(c.workArea ? top.filePath("work") + "/" : QString());
        QApplication::setWindowIcon(QIcon());
        Start(true);
        const qint64 before = form->windowIcon().cacheKey();
        form->FormShow(form.get());
        EXPECT_EQ(form->RunCount(), 1);
        if (c.icon) {
            for (const QIcon& icon :
                 {QApplication::windowIcon(), form->windowIcon(), about->windowIcon()})
                EXPECT_EQ(CentreOf(icon), *c.icon);
        } else {
            EXPECT_EQ(form->windowIcon().cacheKey(), before);
            EXPECT_TRUE(QApplication::windowIcon().isNull());
        }
        EXPECT_EQ(QFile::exists(work), c.after.has_value());
        if (c.after) {
            EXPECT_EQ(ReadFile(work), *c.after);
        }
        EXPECT_EQ(events.filter("get-file app-icon.png").size(), c.workArea ? 1 : 0);
        EXPECT_TRUE(QDir(top.filePath("current")).isEmpty());
        about.reset();
        form.reset();
        host.reset();
    }
    QDir::setCurrent(saved);
}

TEST_F(CoursewareWiringTest, ParametersOfAnotherStartBringTheWindowToTheFront) {
    TkdbCustomDemon::SetCommandLine({exe});
    Start(false);
    form->show();
    QWidget other;
    other.show();
    other.activateWindow();
    form->setWindowState(form->windowState() | Qt::WindowMinimized);
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &other; }, 2000));
    ASSERT_TRUE(form->isMinimized());

    // What a second start sends: its parameters, to this instance's message window.
    TDidactoLink second(kClientWindowClass, "");
    TDidactoMessageStream msg;
    msg.MsgID = MSG_PARAMS;
    msg.WriteBytes(EncodeParamList({exe, "--signal", "Chirp"}));
    ASSERT_TRUE(second.SendMessage(form->cliDemon->OwnEntity.Handle, msg));
    EXPECT_EQ(form->cliDemon->ParamStr(2), "Chirp");
    EXPECT_FALSE(form->isMinimized());
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == form.get(); }, 2000));
}
