// The about box: layout, hover highlight of the links, opening an address with a busy cursor
// (by mouse or keyboard) and a message where that fails, closing, and its picture.
#include "app/AboutBox.h"
#include "common/TestSupport.h"
#include "hostlink/DemonClient.h"
#include "platform/Colors.h"
#include "platform/Dialogs.h"
#include "translation/Babelfish.h"

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <gtest/gtest.h>
#include <optional>

namespace {

// Reads the WindowText role of the label's palette, which the box changes to colour its captions
// and links.
QColor TextColor(const QLabel* l) {
    return l->palette().color(QPalette::WindowText);
}

// Sends a synthetic left-button event at a label-local point; the default (3,3) lies inside even
// the small labels. A press carries the left button in its button state, and a release carries
// none, as a real release does.
void SendMouse(QWidget* w, QEvent::Type type, QPoint at = QPoint(3, 3)) {
    QMouseEvent e(type, QPointF(at), w->mapToGlobal(QPointF(at)), Qt::LeftButton,
                  type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                  Qt::NoModifier);
    // A move is rebuilt with no buttons at all, so it reads as hovering rather than dragging.
    if (type == QEvent::MouseMove) {
        QMouseEvent move(type, QPointF(at), w->mapToGlobal(QPointF(at)), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(w, &move);
        return;
    }
    QApplication::sendEvent(w, &e);
}

// Records what the box asks the desktop to open, and the cursor while it does.
class AboutBoxTest : public ::testing::Test {
protected:
    // Swaps in recording hooks for the URL opener and the information message, and keeps the
    // previous hooks for TearDown. The opener notes the address and the override cursor at the
    // moment of opening, then answers canOpen.
    void SetUp() override {
        previous = TFrmAbout::SetUrlOpener([this](const QUrl& url) {
            opened.append(url);
            const QCursor* c = QGuiApplication::overrideCursor();
            // nullopt when no override cursor is set, so a test can tell "no busy cursor" from a
            // wrong shape.
            cursorWhileOpening = c ? std::optional<Qt::CursorShape>(c->shape()) : std::nullopt;
            return canOpen;
        });
        previousPresenter = SetInformationPresenter(
            [this](QWidget*, const QString& message) { messages << message; });
    }
    void TearDown() override {
        TFrmAbout::SetUrlOpener(previous);
        SetInformationPresenter(previousPresenter);
        // Clears any executable path a test set for address resolution, so later tests resolve
        // against the default.
        TkdbCustomDemon::SetExecutablePath(QString());
    }
    TFrmAbout::TUrlOpener previous;
    TInformationPresenter previousPresenter;
    QList<QUrl> opened;
    std::optional<Qt::CursorShape> cursorWhileOpening;
    // A test sets this to false to make every open fail and so produce a message.
    bool canOpen = true; // what the desktop answers
    QStringList messages;
};

// Both press and release are sent, because key handling may act on either one.
void SendKey(QWidget* w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, key, mods);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods);
    QApplication::sendEvent(w, &release);
}

} // namespace

// Checks the fixed size, and each child's parent and rectangle against the design. It also checks
// the untranslated keys as captions, the fonts and colours, and the icon.
TEST_F(AboutBoxTest, LayoutAsDesigned) {
    TFrmAbout box;
    EXPECT_EQ(box.size(), QSize(543, 332));
    EXPECT_EQ(box.minimumSize(), box.maximumSize()); // fixed border
    EXPECT_EQ(box.windowTitle(), "BF_About");
    struct Placement {
        QWidget* w;
        QWidget* parent;
        QRect rect;
    };
    // Each rectangle is relative to the listed parent, so the children of the panels are checked
    // in panel coordinates.
    for (const Placement& p : {Placement{box.Panel1, &box, {8, 10, 529, 127}},
                               Placement{box.LblName, box.Panel1, {8, 12, 513, 34}},
                               Placement{box.LblVersion, box.Panel1, {8, 50, 513, 16}},
                               Placement{box.LblAuthor, box.Panel1, {8, 74, 513, 16}},
                               Placement{box.LblCopyright, box.Panel1, {8, 100, 513, 16}},
                               Placement{box.LblDescription, &box, {8, 152, 529, 65}},
                               Placement{box.Panel2, &box, {8, 224, 529, 65}},
                               Placement{box.LblWebSite, box.Panel2, {8, 8, 137, 49}},
                               Placement{box.LblHomePage, box.Panel2, {152, 12, 369, 16}},
                               Placement{box.LblSimus, box.Panel2, {152, 36, 369, 16}},
                               Placement{box.BButOK, &box, {424, 296, 113, 33}}}) {
        EXPECT_EQ(p.w->parentWidget(), p.parent) << p.w->objectName().toStdString();
        EXPECT_EQ(p.w->geometry(), p.rect) << p.w->objectName().toStdString();
    }
    EXPECT_EQ(box.LblName->text(), "App. name");
    EXPECT_EQ(box.LblVersion->text(), "App. version");
    EXPECT_TRUE(box.LblAuthor->text().isEmpty());
    EXPECT_FALSE(box.LblCopyright->text().isEmpty());
    EXPECT_EQ(box.LblHomePage->text(), "BF_HomePage");
    EXPECT_EQ(box.BButOK->text(), "BF_OK");
    // The caption is the address, shortened in the middle when the installation path is long;
    // the whole address is the tool tip.
    const QString simus = TFrmAbout::SimulationsAddress();
    EXPECT_EQ(box.LblSimus->toolTip(), simus);
    const QString shown = box.LblSimus->text();
    EXPECT_LE(QFontMetrics(box.LblSimus->font()).horizontalAdvance(shown), box.LblSimus->width());
    // When shortened, the caption is the start of the address, an ellipsis character and the end
    // of the address; a caption equal to the address needs no further check.
    if (shown != simus) {
        const qsizetype dots = shown.indexOf(QChar(0x2026));
        // An assertion here, because left() and mid() below rely on an ellipsis found after the
        // first character.
        ASSERT_GT(dots, 0) << shown.toStdString();
        EXPECT_TRUE(simus.startsWith(shown.left(dots))) << shown.toStdString();
        EXPECT_TRUE(simus.endsWith(shown.mid(dots + 1))) << shown.toStdString();
    }
    EXPECT_EQ(box.LblName->font().pixelSize(), 30);
    EXPECT_TRUE(box.LblName->font().bold() && box.LblName->font().italic());
    EXPECT_EQ(TextColor(box.LblName), ColorToQColor(clMaroon));
    EXPECT_EQ(TextColor(box.LblDescription), ColorToQColor(clMaroon));
    EXPECT_TRUE(box.LblDescription->wordWrap());
    for (QLabel* link : {box.LblHomePage, box.LblSimus}) {
        EXPECT_TRUE(link->font().bold() && link->font().underline());
        EXPECT_EQ(link->font().family(), "Liberation Mono");
        EXPECT_EQ(TextColor(link), ColorToQColor(clBlue));
        EXPECT_EQ(link->cursor().shape(), Qt::PointingHandCursor);
    }
    // Its own icon, 32 x 32.
    ASSERT_FALSE(box.windowIcon().isNull());
    EXPECT_TRUE(box.windowIcon().availableSizes().contains(QSize(32, 32)));
}

// The home page link starts hidden and is made visible on each showing, even after code hid it.
TEST_F(AboutBoxTest, HomePageLinkAppearsWhenShown) {
    TFrmAbout box;
    EXPECT_TRUE(box.LblHomePage->isHidden());
    EXPECT_FALSE(box.LblSimus->isHidden());
    box.show();
    EXPECT_TRUE(box.LblHomePage->isVisible());
    box.hide();
    box.LblHomePage->hide();
    box.show(); // each showing makes it visible again
    EXPECT_TRUE(box.LblHomePage->isVisible());
}

TEST_F(AboutBoxTest, LinksTurnRedUnderTheMouseAndBlueOnThePanel) {
    TFrmAbout box;
    box.show();
    const QColor red = ColorToQColor(clRed);
    const QColor blue = ColorToQColor(clBlue);
    // Moving onto one link turns only that link red; moving over the surrounding panel returns the
    // links to blue.
    SendMouse(box.LblHomePage, QEvent::MouseMove);
    EXPECT_EQ(TextColor(box.LblHomePage), red);
    EXPECT_EQ(TextColor(box.LblSimus), blue);
    SendMouse(box.Panel2, QEvent::MouseMove);
    EXPECT_EQ(TextColor(box.LblHomePage), blue);
    SendMouse(box.LblSimus, QEvent::MouseMove);
    EXPECT_EQ(TextColor(box.LblSimus), red);
    EXPECT_EQ(TextColor(box.LblHomePage), blue);
    // Leaving the link straight out of the box ends the highlight too.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(box.LblSimus, &leave);
    EXPECT_EQ(TextColor(box.LblSimus), blue);
}

// Press then release opens the address. The busy override cursor is in place while the opener runs
// and gone afterwards.
TEST_F(AboutBoxTest, ClickingALinkOpensItsAddressUnderABusyCursor) {
    TFrmAbout box;
    box.show();
    box.HomePageAddress = QStringLiteral("https://example.invalid/guide");
    SendMouse(box.LblHomePage, QEvent::MouseButtonPress);
    SendMouse(box.LblHomePage, QEvent::MouseButtonRelease);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0], QUrl("https://example.invalid/guide"));
    EXPECT_EQ(cursorWhileOpening, Qt::BusyCursor);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr); // restored

    // A release without a preceding press also opens, so the box acts on releases inside the
    // label.
    SendMouse(box.LblSimus, QEvent::MouseButtonRelease);
    ASSERT_EQ(opened.size(), 2);
    EXPECT_EQ(opened[1], QUrl(TFrmAbout::SimulationsAddress()));
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

    // A release outside the link (the press was dragged away) opens nothing.
    SendMouse(box.LblHomePage, QEvent::MouseButtonRelease, QPoint(-5, -5));
    EXPECT_EQ(opened.size(), 2);
}

// With the executable at prefix/bin, shipped files resolve under prefix/share/sampling-theorem. A
// file found there becomes a local-file URL, and an address that is not found passes through
// unchanged.
TEST_F(AboutBoxTest, AddressesOfShippedFiles) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // An installed layout: <prefix>/bin/NAME and <prefix>/share/NAME/.
    ASSERT_TRUE(QDir(dir.path()).mkpath("bin"));
    ASSERT_TRUE(QDir(dir.path()).mkpath("share/sampling-theorem"));
    QFile guide(dir.path() + "/share/sampling-theorem/user-guide.html");
    ASSERT_TRUE(guide.open(QIODevice::WriteOnly));
    guide.close();
    TkdbCustomDemon::SetExecutablePath(dir.path() + "/bin/sampling-theorem");

    EXPECT_EQ(TFrmAbout::ResolveAddress("user-guide.html"),
              QUrl::fromLocalFile(dir.path() + "/share/sampling-theorem/user-guide.html"));
    EXPECT_EQ(TFrmAbout::SimulationsAddress(),
              QUrl::fromLocalFile(dir.path() + "/share/sampling-theorem/").toString());
    // A program that is not installed names the folder its installation fills, not its own.
    TkdbCustomDemon::SetExecutablePath(dir.path() + "/build/app/sampling-theorem");
    EXPECT_FALSE(TFrmAbout::SimulationsAddress().contains(dir.path()));
    EXPECT_TRUE(TFrmAbout::SimulationsAddress().endsWith("/share/sampling-theorem/"));
    // Restored so that the remaining checks run against the installed layout.
    TkdbCustomDemon::SetExecutablePath(dir.path() + "/bin/sampling-theorem");
    // Anything else is taken as written: a web address, a missing file, the bare key.
    EXPECT_EQ(TFrmAbout::ResolveAddress("https://example.invalid/x"),
              QUrl("https://example.invalid/x"));
    EXPECT_EQ(TFrmAbout::ResolveAddress("HomePageURL"), QUrl("HomePageURL"));
    EXPECT_EQ(TFrmAbout::ResolveAddress("../share/sampling-theorem/user-guide.html"),
              QUrl("../share/sampling-theorem/user-guide.html"));
}

// Covers the language fallback. When the file with a two-letter language suffix is missing, the
// English name is used. Both bin and share are searched, and a translated file anywhere wins over
// an English one anywhere. Nothing falls back from English, and a non-two-letter suffix or a
// folder resolves to nothing.
TEST_F(AboutBoxTest, ATranslatedGuideThatIsMissingGivesWayToTheEnglishOne) {
    // Files in an installed layout (bin/ beside the executable, share/ the data folder); the
    // address the link is given; the file it opens, or the address as written when empty.
    struct Case {
        const char* what;
        QStringList files;
        const char* address;
        const char* opens;
    };
    const Case cases[] = {
        {"both installed",
         {"share/user-guide.html", "share/user-guide.de.html"},
         "user-guide.de.html",
         "share/user-guide.de.html"},
        {"only the English one",
         {"share/user-guide.html"},
         "user-guide.de.html",
         "share/user-guide.html"},
        {"the translation anywhere before the English one",
         {"bin/user-guide.html", "share/user-guide.de.html"},
         "user-guide.de.html",
         "share/user-guide.de.html"},
        {"the English one beside the program",
         {"bin/user-guide.html"},
         "user-guide.de.html",
         "bin/user-guide.html"},
        {"neither", {"share/other.html"}, "user-guide.de.html", ""},
        {"no way back from English", {"share/user-guide.de.html"}, "user-guide.html", ""},
        {"not a language code", {"share/user-guide.html"}, "user-guide.deu.html", ""},
        {"a folder is no guide", {"share/user-guide.html/"}, "user-guide.de.html", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString bin = dir.path() + "/bin/";
        const QString share = dir.path() + "/share/sampling-theorem/";
        ASSERT_TRUE(QDir().mkpath(bin));
        ASSERT_TRUE(QDir().mkpath(share));
        // Maps the "bin/" and "share/" prefixes of the table onto the real temporary folders;
        // replace changes only the copy taken by value.
        const auto place = [&](QString name) {
            return name.replace("bin/", bin).replace("share/", share);
        };
        for (const QString& f : c.files) {
            // A trailing slash in the table stands for a folder of that name, not a file.
            if (f.endsWith('/')) {
                ASSERT_TRUE(QDir().mkpath(place(f)));
                continue;
            }
            // Opening for writing creates an empty file; its contents do not matter.
            QFile file(place(f));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        TkdbCustomDemon::SetExecutablePath(bin + "sampling-theorem");
        // An empty opens entry means the address should come back exactly as written.
        const QUrl expected = *c.opens ? QUrl::fromLocalFile(place(QString::fromLatin1(c.opens)))
                                       : QUrl(QString::fromLatin1(c.address));
        EXPECT_EQ(TFrmAbout::ResolveAddress(QString::fromLatin1(c.address)), expected);
    }
}

// Uses the real built program, whose data folder beside it holds both guides; the executable path
// is put back at the end.
TEST_F(AboutBoxTest, TheUserGuidesOfTheBuildTreeAreFound) {
    // The built program keeps its documents in data/ beside it, the German guide among them.
    const QString before = TkdbCustomDemon::ExecutablePath();
    TkdbCustomDemon::SetExecutablePath(QStringLiteral(ZOL_PROGRAM_EXE));
    for (const char* name : {"user-guide.html", "user-guide.de.html"}) {
        SCOPED_TRACE(name);
        const QUrl guide = TFrmAbout::ResolveAddress(QString::fromLatin1(name));
        EXPECT_EQ(guide,
                  QUrl::fromLocalFile(QFileInfo(QStringLiteral(ZOL_PROGRAM_EXE)).absolutePath() +
                                      "/data/" + name));
        EXPECT_TRUE(QFileInfo(guide.toLocalFile()).isFile());
    }
    TkdbCustomDemon::SetExecutablePath(before);
}

TEST_F(AboutBoxTest, OkClosesTheModalBox) {
    TFrmAbout box;
    bool wasVisible = false;
    // The zero-delay timer fires once exec has started its event loop, so the box is already
    // visible when OK is clicked.
    QTimer::singleShot(0, &box, [&] {
        wasVisible = box.isVisible();
        box.BButOK->click();
    });
    EXPECT_EQ(box.exec(), QDialog::Accepted);
    EXPECT_TRUE(wasVisible);
    EXPECT_FALSE(box.isVisible());
}

// Draws the box off screen after FormShow and counts the pixels of each expected colour inside the
// label areas. Those areas are offset by the panel positions: 8+8=16, 10+12=22, 152+8=160 and
// 224+12=236. The thresholds of 100 and 50 only require that some text was drawn.
TEST_F(AboutBoxTest, RendersItsPicture) {
    TFrmAbout box;
    box.LblName->setText(QStringLiteral("Sampling Theorem"));
    box.FormShow(&box);
    const QImage img = box.RenderToImage();
    ASSERT_EQ(img.size(), QSize(543, 332));
    // The name in maroon inside the upper panel, the links in blue inside the lower one.
    const auto maroon = PixelsOfColor(img.copy(16, 22, 513, 34), clMaroon);
    EXPECT_GT(maroon.size(), 100u);
    const auto blue = PixelsOfColor(img.copy(160, 236, 369, 40), clBlue);
    EXPECT_GT(blue.size(), 50u);
}

// Needs an active window for keyboard focus; the tab chain runs from OK to the home page, then the
// simulations link, then back to OK.
TEST_F(AboutBoxTest, TabReachesTheLinksAndReturnOrSpaceOpensThem) {
    TFrmAbout box;
    box.HomePageAddress = QStringLiteral("https://example.invalid/guide");
    box.show();
    box.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&box));
    // The box opens on OK; Tab goes on to the two links in reading order and back to OK.
    EXPECT_EQ(box.focusWidget(), box.BButOK);
    QWidget* order[] = {box.LblHomePage, box.LblSimus, box.BButOK};
    for (QWidget* expected : order) {
        // Each Tab goes to the widget that holds focus at that moment, as a real key press would.
        SendKey(box.focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(box.focusWidget(), expected) << expected->objectName().toStdString();
    }
    struct Case {
        QLabel* link;
        int key;
        Qt::KeyboardModifiers mods;
        bool opens;
    };
    const QUrl home("https://example.invalid/guide");
    const QUrl simus(TFrmAbout::SimulationsAddress());
    // Return, keypad Enter and Space open a focused link; Return with Control and a plain letter
    // open nothing.
    const Case cases[] = {
        {box.LblHomePage, Qt::Key_Return, Qt::NoModifier, true},
        {box.LblHomePage, Qt::Key_Space, Qt::NoModifier, true},
        {box.LblSimus, Qt::Key_Enter, Qt::KeypadModifier, true},
        {box.LblSimus, Qt::Key_Space, Qt::NoModifier, true},
        {box.LblSimus, Qt::Key_Return, Qt::ControlModifier, false},
        {box.LblHomePage, Qt::Key_A, Qt::NoModifier, false},
    };
    for (const Case& c : cases) {
        opened.clear();
        c.link->setFocus();
        SendKey(c.link, c.key, c.mods);
        const std::string what =
            c.link->objectName().toStdString() + " key " + std::to_string(c.key);
        ASSERT_EQ(opened.size(), c.opens ? 1 : 0) << what;
        if (c.opens) {
            EXPECT_EQ(opened[0], c.link == box.LblHomePage ? home : simus) << what;
        }
        // Return on a link opens it and does not reach OK: the box stays open.
        EXPECT_TRUE(box.isVisible()) << what;
    }
    EXPECT_TRUE(messages.isEmpty());
}

// Compares grabbed images of the link. Focus adds a dotted blue frame, counted as extra blue
// pixels of at least half the text width. Losing focus restores the plain image pixel for pixel.
TEST_F(AboutBoxTest, AFocusedLinkShowsAFrame) {
    TFrmAbout box;
    box.show();
    box.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&box));
    auto blue = [](const QImage& image) { return PixelsOfColor(image, clBlue).size(); };
    const QImage plain = box.LblSimus->grab().toImage();
    box.LblSimus->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(box.LblSimus->hasFocus());
    const QImage focused = box.LblSimus->grab().toImage();
    // A dotted frame in the link's blue around its text: about half of the frame's pixels.
    const int textWidth = box.LblSimus->fontMetrics().horizontalAdvance(box.LblSimus->text());
    // A dotted line sets about every other pixel, so the top edge alone adds about textWidth/2.
    EXPECT_GT(blue(focused), blue(plain) + std::size_t(textWidth) / 2);
    box.BButOK->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(box.LblSimus->grab().toImage(), plain);
}

// When the opener reports failure, the box removes the busy cursor and shows one message that ends
// with a newline and the address. A later successful open adds no message.
TEST_F(AboutBoxTest, AnAddressNothingCanOpenGivesAMessageWithTheAddress) {
    TFrmAbout box;
    box.show();
    box.HomePageAddress = QStringLiteral("https://example.invalid/guide");
    canOpen = false;
    SendMouse(box.LblHomePage, QEvent::MouseButtonRelease);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith("The address could not be opened"))
        << messages[0].toStdString();
    EXPECT_TRUE(messages[0].endsWith("\nhttps://example.invalid/guide"))
        << messages[0].toStdString();
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr); // no busy cursor behind the message
    canOpen = true;
    SendMouse(box.LblSimus, QEvent::MouseButtonRelease);
    EXPECT_EQ(messages.size(), 1); // opened: nothing to say

    // The text comes through the language file with the rest of the box.
    QFile file(QStringLiteral(ZOL_APP_LANG_DIR) + "/sampling-theorem.de.itl");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    TBabelfish2000 german;
    german.LoadFromStream(file);
    TFrmAbout translated;
    german.TranslateComponent(&translated);
    translated.show();
    canOpen = false;
    SendMouse(translated.LblSimus, QEvent::MouseButtonRelease);
    ASSERT_EQ(messages.size(), 2);
    EXPECT_TRUE(messages[1].startsWith(QString::fromUtf8("Die Adresse konnte nicht ge\xc3\xb6"
                                                         "ffnet")))
        << messages[1].toStdString();
}
