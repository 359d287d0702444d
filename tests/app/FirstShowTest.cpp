// The program as a user meets it: the window translated by its host link client, the about box
// filled in the dialogue language and shown once before the first drawing, the about button,
// the icon from the work area, and a window whose client has gone.
#include "app/AboutBox.h"
#include "app/MainForm.h"
#include "common/TestSupport.h"
#include "hostlink/DemonClient.h"
#include "numlab/NumLab.h"
#include "rchart/RChart.h"
#include "scale/Scale.h"
#include "translation/Babelfish.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Directory of the shipped language files, fixed at build time; Ship copies from here into the
// test's own program directory.
const QString kLangDir = QStringLiteral(ZOL_APP_LANG_DIR);

// Every text a user can see on a window and everything on it.
QStringList VisibleTexts(QWidget* top) {
    // The title comes first; findChildren is recursive, so nested widgets count too, and each
    // widget adds its tooltip plus the texts of whichever of the kinds below it turns out to be.
    QStringList texts{top->windowTitle()};
    QList<QWidget*> widgets = top->findChildren<QWidget*>();
    for (QWidget* w : widgets) {
        texts << w->toolTip();
        if (auto* l = qobject_cast<QLabel*>(w)) texts << l->text();
        if (auto* b = qobject_cast<QAbstractButton*>(w)) texts << b->text();
        if (auto* c = qobject_cast<QComboBox*>(w))
            for (int i = 0; i < c->count(); ++i) texts << c->itemText(i);
        if (auto* m = qobject_cast<QPlainTextEdit*>(w)) texts << m->toPlainText();
        if (auto* n = qobject_cast<TNumLab*>(w)) texts << n->LeftText() << n->RightText();
        // A chart adds its caption and, for each of layers 1 to 4, the axis settings of X and Y
        // and also the caption its axis engine draws, so text set on one but not the other is
        // still caught.
        if (auto* chart = qobject_cast<TRChart*>(w)) {
            texts << chart->Caption();
            for (int layer = 1; layer <= 4; ++layer) {
                // The casts give both entries one pointer type, which a braced list in a range-for
                // needs to deduce its element type.
                for (TScaleProps* axis : {static_cast<TScaleProps*>(chart->ScaleX(layer)),
                                          static_cast<TScaleProps*>(chart->ScaleY(layer))}) {
                    texts << axis->Caption() << axis->ScaleInscript() << axis->UserTickText();
                }
                // What the axis engines draw agrees with the settings.
                texts << chart->EngineX(layer)->Caption() << chart->EngineY(layer)->Caption();
            }
        }
    }
    return texts;
}

// Keeps only texts still holding the "BF_" marker, which is left on a text that was not
// translated; comparing the result with an empty list prints any leftovers on failure.
QStringList Marked(const QStringList& texts) {
    QStringList marked;
    for (const QString& t : texts)
        if (t.contains(QLatin1String("BF_"))) marked << t;
    return marked;
}

// A program directory of its own: the executable's path points into it, and it holds the
// language files a test puts there. The work area without a host is this directory.
class FirstShowTest : public ::testing::Test {
protected:
    // Creates "bin" under the temporary directory and points the executable path and the command
    // line's program argument into it, so language files and the icon are looked up there.
    void SetUp() override {
        ASSERT_TRUE(top.isValid());
        ASSERT_TRUE(QDir(top.path()).mkdir(QStringLiteral("bin")));
        TkdbCustomDemon::SetExecutablePath(dir.filePath(QStringLiteral("sampling-theorem")));
        TkdbCustomDemon::SetCommandLine({dir.filePath(QStringLiteral("sampling-theorem"))});
    }
    // The language code, executable path, command line and application icon are process-wide, so
    // each is reset here; otherwise one test's German or red icon would leak into the next.
    void TearDown() override {
        about.reset();
        form.reset();
        TkdbCustomDemon::SetExecutablePath(QString());
        TkdbCustomDemon::SetCommandLine({});
        TkdbCustomDemon::SetLanguageCode(QString());
        QApplication::setWindowIcon(QIcon());
    }

    // QFile::copy does not overwrite an existing file, so the loops that reuse the directory
    // delete its files before shipping again.
    void Ship(const QString& name) {
        ASSERT_TRUE(QFile::copy(kLangDir + QLatin1Char('/') + name, dir.filePath(name)))
            << name.toStdString();
    }
    // WriteOnly truncates, so rewriting a name replaces the previous case's content; the file
    // closes when f goes out of scope.
    void WriteFile(const QString& name, const QByteArray& bytes) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // The window and its about box as the program entry builds them; the modal show only
    // records what the box looked like.
    void Start() {
        // The test owns both objects and gives the form only a raw pointer to the box; the lambda
        // replaces the modal show and records, at that moment, how many runs were drawn and which
        // signal was selected.
        form = std::make_unique<TForm1>();
        about = std::make_unique<TFrmAbout>();
        form->FrmAbout = about.get();
        form->ShowAboutModal = [this](TFrmAbout& box) {
            ++modalShows;
            EXPECT_EQ(&box, about.get());
            runsWhenShown << form->RunCount();
            signalWhenShown << form->CBoxSignalForm->currentIndex();
        };
    }

    QTemporaryDir top;
    QDir dir{top.filePath(QStringLiteral("bin"))}; // the program's directory
    std::unique_ptr<TForm1> form;
    std::unique_ptr<TFrmAbout> about;
    // Counts every modal show, from the first show and from the about button alike.
    int modalShows = 0;
    QList<int> runsWhenShown;
    QList<int> signalWhenShown;
};

} // namespace

TEST_F(FirstShowTest, NoMarkedTextIsLeftInAnyLanguage) {
    struct Case {
        const char* name;
        QStringList files;
        const char* code;
        const char* label1;
        const char* timeAxis;
        const char* aboutName;
        const char* website;
        const char* homePage; // the about box's link: a user guide, or the bare key
    };
    // The language code "" selects the default; with no file at all the texts fall back to their
    // keys without the marker, such as the bare link key "HomePageURL".
    const Case cases[] = {
        {"English file",
         {"sampling-theorem.itl"},
         "",
         "&Signal Wave Form",
         "Time [ns]",
         "Sampling Theorem",
         "More information can be found at the following Web sites:",
         "user-guide.html"},
        {"German file",
         {"sampling-theorem.itl", "sampling-theorem.de.itl"},
         "de",
         "&Signalform",
         "Zeit [ns]",
         "Abtasttheorem",
         "Mehr Informationen finden Sie auf den folgenden Webseiten:",
         "user-guide.de.html"},
        {"no file",
         {},
         "",
         "&Signal Wave Form",
         "Time [ns]",
         "Sampling Theorem",
         "More information can be found at the following Web sites:",
         "HomePageURL"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the previous case's files so a German file from one case cannot serve the next,
        // and so Ship can copy again.
        for (const QString& f : QDir(dir.path()).entryList(QDir::Files))
            QFile::remove(dir.filePath(f));
        for (const QString& f : c.files) Ship(f);
        TkdbCustomDemon::SetLanguageCode(QString::fromLatin1(c.code));
        Start();
        // Translated while the window was built, before any show.
        EXPECT_EQ(Marked(VisibleTexts(form.get())), QStringList());
        form->FormShow(form.get());
        EXPECT_EQ(Marked(VisibleTexts(form.get())), QStringList());
        EXPECT_EQ(Marked(VisibleTexts(about.get())), QStringList());

        EXPECT_EQ(form->Label1->text(), QString::fromUtf8(c.label1));
        EXPECT_EQ(form->RCSig->Scale1X()->Caption(), QString::fromUtf8(c.timeAxis));
        EXPECT_EQ(form->RCSig->EngineX(1)->Caption(), QString::fromUtf8(c.timeAxis));
        EXPECT_EQ(about->LblName->text(), QString::fromUtf8(c.aboutName));
        EXPECT_EQ(about->LblVersion->text(), TFrmAbout::VersionText());
        EXPECT_EQ(about->LblWebSite->text(), QString::fromUtf8(c.website));
        EXPECT_EQ(about->HomePageAddress, QString::fromLatin1(c.homePage));
        // Without any language file the memo holds its own key, "MMExplain", as its text.
        if (c.files.isEmpty()) {
            EXPECT_EQ(form->MMExplain->toPlainText(), "MMExplain");
        } else {
            // A real explanation that fits the memo.
            EXPECT_GT(form->MMExplain->toPlainText().size(), 200);
            form->RenderToImage();
            // A vertical maximum of 0 means the explanation needs no scrolling at the memo's
            // rendered size.
            EXPECT_EQ(form->MMExplain->verticalScrollBar()->maximum(), 0);
            EXPECT_FALSE(form->MMExplain->horizontalScrollBar()->isVisibleTo(form->MMExplain));
        }
        about.reset();
        form.reset();
        // Each case builds a new form and box, so the shows are counted from zero again.
        modalShows = 0;
    }
}

TEST_F(FirstShowTest, ShippedFilesAreCompleteAndAgree) {
    // Every key of the English file is in the German one and the other way round.
    TBabelfish2000 en;
    TBabelfish2000 de;
    QFile enFile(kLangDir + "/sampling-theorem.itl");
    QFile deFile(kLangDir + "/sampling-theorem.de.itl");
    ASSERT_TRUE(enFile.open(QIODevice::ReadOnly));
    ASSERT_TRUE(deFile.open(QIODevice::ReadOnly));
    const QByteArray deBytes = deFile.readAll();
    // English is read from the open file and German from its bytes, so both ways of loading are
    // exercised.
    en.LoadFromStream(enFile);
    de.LoadFromStream(deBytes);
    QStringList enKeys = en.Keys();
    QStringList deKeys = de.Keys();
    enKeys.sort();
    deKeys.sort();
    EXPECT_EQ(enKeys, deKeys);
    // removeDuplicates returns how many entries it dropped; 0 means no key appears twice.
    EXPECT_EQ(enKeys.removeDuplicates(), 0);
    EXPECT_EQ(de.Translate("$dlglanguage$"), "lggerman");
    EXPECT_EQ(en.Translate("$dlglanguage$"), "lgenglish");
    // Windows-1252: the umlauts are single bytes, never UTF-8 sequences.
    EXPECT_TRUE(deBytes.contains("\xDC"
                                 "ber"));
    // The literal above is split so the escape ends at DC instead of taking "be" as more hex
    // digits; 0xC3 leads the UTF-8 encoding of every umlaut, so its absence means the file is not
    // UTF-8.
    EXPECT_FALSE(deBytes.contains("\xC3"));
    // The translated text is decoded from Windows-1252 into a QString, so it matches the UTF-8
    // literal in the source.
    EXPECT_EQ(de.Translate("About"), QString::fromUtf8("Über"));
}

TEST_F(FirstShowTest, GermanAboutTextsInAnyLetterCase) {
    struct Case {
        QByteArray entry; // the "$dlglanguage$" entry, or none
        bool german;
    };
    // The key and the value match in any letter case, but a trailing space, another value or no
    // entry at all leave the about box in English.
    const Case cases[] = {
        {"[$dlglanguage$]=lggerman|$$", true},
        {"[$DLGLANGUAGE$]=LGGERMAN|$$", true},
        {"[$dlglanguage$]=LgGeRmAn|$$", true},
        {"[$dlglanguage$]=lgenglish|$$", false},
        {"[$dlglanguage$]=lggerman |$$", false},
        {"[$dlglanguage$]=german|$$", false},
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry.toStdString());
        // The name entry is always present, so LblName is translated in every case while the other
        // texts follow only the language entry.
        WriteFile("sampling-theorem.itl", "[Sampling Theorem]=Abtasttheorem|$$\r\n" + c.entry);
        Start();
        form->FormShow(form.get());
        EXPECT_EQ(about->LblWebSite->text().startsWith("Mehr Informationen"), c.german);
        EXPECT_EQ(about->LblDescription->text().startsWith("Dieses Programm"), c.german);
        EXPECT_EQ(about->LblDescription->text().startsWith("This program shows"), !c.german);
        EXPECT_EQ(about->LblName->text(), "Abtasttheorem");
        about.reset();
        form.reset();
    }
}

TEST_F(FirstShowTest, TheAboutBoxIsShownOnceBeforeTheFirstDrawing) {
    Start();
    EXPECT_EQ(modalShows, 0);
    form->FormShow(form.get());
    EXPECT_EQ(modalShows, 1);
    // The box is shown before the first run, while the signal list still has no selection; the run
    // and the "Sine" choice come after it.
    EXPECT_EQ(runsWhenShown, QList<int>{0});    // nothing drawn while the box is open
    EXPECT_EQ(signalWhenShown, QList<int>{-1}); // no signal selected yet
    EXPECT_EQ(form->RunCount(), 1);
    EXPECT_EQ(form->CBoxSignalForm->currentText(), "Sine");
    EXPECT_GT(form->RCSig->ItemCount(), 0);
}

TEST_F(FirstShowTest, TheRealModalBoxHoldsTheFirstDrawingUntilItCloses) {
    Start();
    form->ShowAboutModal = [](TFrmAbout& box) { box.exec(); };
    int runsWhileOpen = -1;
    bool boxWasVisible = false;
    // show() blocks inside exec, so this zero-delay timer runs inside the box's event loop,
    // records its state and clicks OK to end exec; without the click the test would never return.
    QTimer::singleShot(0, about.get(), [&] {
        boxWasVisible = about->isVisible();
        runsWhileOpen = form->RunCount();
        about->BButOK->click();
    });
    form->show(); // the first show runs the sequence and waits in the box
    EXPECT_TRUE(boxWasVisible);
    EXPECT_EQ(runsWhileOpen, 0);
    EXPECT_EQ(form->RunCount(), 1);
    EXPECT_FALSE(about->isVisible());
}

TEST_F(FirstShowTest, AboutButtonShowsTheSameBoxWithoutTranslatingAgain) {
    Ship("sampling-theorem.itl");
    Ship("sampling-theorem.de.itl");
    TkdbCustomDemon::SetLanguageCode("de");
    Start();
    form->FormShow(form.get());
    ASSERT_EQ(modalShows, 1);
    const QString description = about->LblDescription->text();
    const QString name = about->LblName->text();

    // Counts object walks and text lookups on the client's translation engine from here on; both
    // must stay at zero while the button shows the box twice more.
    int walked = 0;
    int looked = 0;
    TBabelfish2000* engine = form->cliDemon->Babelfish();
    engine->OnTranslateObject = [&](TBabelfish2000*, TObjectRef, bool&) { ++walked; };
    engine->OnTranslate = [&](TBabelfish2000*, const QString&, QString&) { ++looked; };
    form->BButAbout->click();
    form->BButAbout->click();
    EXPECT_EQ(modalShows, 3);
    EXPECT_EQ(walked, 0);
    EXPECT_EQ(looked, 0);
    EXPECT_EQ(about->LblDescription->text(), description);
    EXPECT_EQ(about->LblName->text(), name);
    EXPECT_EQ(form->RunCount(), 1); // the button draws nothing
}

TEST_F(FirstShowTest, IconFromTheWorkArea) {
    const QByteArray entry = "[AppIconName]=app-icon.png|$$\r\n";
    // Cache keys of the application, form and box icons; if they are the same after the show, no
    // icon was set.
    auto iconKeys = [&] {
        return QList<qint64>{QApplication::windowIcon().cacheKey(), form->windowIcon().cacheKey(),
                             about->windowIcon().cacheKey()};
    };
    struct Case {
        const char* name;
        QByteArray entry;
        QByteArray file; // content of app-icon.png; empty: no file
        bool changes;
    };
    // A plain red 32x32 PNG built in memory; the centre pixel at 16,16 later proves the icon in
    // use is this picture.
    QImage red(32, 32, QImage::Format_ARGB32);
    red.fill(Qt::red);
    QByteArray png;
    {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        red.save(&buffer, "PNG");
    }
    const Case cases[] = {
        {"readable", entry, png, true},
        {"missing", entry, QByteArray(), false},
        {"unreadable", entry, QByteArray("\x89PNG\r\n\x1a\n not really a picture"), false},
        {"empty", entry, QByteArray(""), false},
        {"no icon named", QByteArray(), png, false},
        {"outside the work area", "[AppIconName]=../app-icon.png|$$", png, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const QString& f : QDir(dir.path()).entryList(QDir::Files))
            QFile::remove(dir.filePath(f));
        QFile::remove(top.filePath("app-icon.png"));
        WriteFile("sampling-theorem.itl", c.entry);
        // QByteArray() is null and writes no file, while QByteArray("") is non-null and writes an
        // empty one, which is how "missing" and "empty" differ.
        if (!c.file.isNull()) {
            WriteFile("app-icon.png", c.file);
            // Moves the picture one level up into the temporary top directory, where the entry's
            // "../" points outside the program directory.
            if (QByteArray(c.name) == "outside the work area")
                QFile::rename(dir.filePath("app-icon.png"), top.filePath("app-icon.png"));
        }
        // Cleared so a red icon from the previous case cannot pass for this one.
        QApplication::setWindowIcon(QIcon());
        Start();
        const QList<qint64> before = iconKeys();
        form->FormShow(form.get());
        EXPECT_EQ(form->RunCount(), 1); // the start goes on in every case
        EXPECT_EQ(modalShows, 1);
        if (c.changes) {
            for (const QIcon& icon :
                 {QApplication::windowIcon(), form->windowIcon(), about->windowIcon()})
                EXPECT_EQ(icon.pixmap(32, 32).toImage().pixelColor(16, 16), QColor(Qt::red));
        } else {
            EXPECT_EQ(iconKeys(), before);
        }
        about.reset();
        form.reset();
        modalShows = 0;
    }
}

TEST_F(FirstShowTest, TheWindowCopesWithItsClientGone) {
    Ship("sampling-theorem.itl");
    Start();
    // cliDemon is a guarded pointer, so deleting its object leaves it null, as isNull checks.
    delete form->cliDemon.data(); // as after an accepted quit from the host
    EXPECT_TRUE(form->cliDemon.isNull());
    form->FormShow(form.get());
    EXPECT_EQ(modalShows, 1);
    EXPECT_EQ(form->RunCount(), 1);
    // Without the client the box still gets marker-free texts and the English name.
    EXPECT_EQ(Marked(VisibleTexts(about.get())), QStringList());
    EXPECT_EQ(about->LblName->text(), "Sampling Theorem");
    form->BButAbout->click();
    EXPECT_EQ(modalShows, 2);
    // The handler is called with the form as sender, not with the absent client.
    form->cliDemonParamsChange(form.get());
}

TEST_F(FirstShowTest, ParametersFromAnotherStartDoNotShowAHiddenWindow) {
    Start();
    // A parameter change while the window is hidden neither shows it nor draws.
    form->cliDemonParamsChange(form->cliDemon);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->RunCount(), 0);
    // Checks that the form installed its handler on the client, which is then fired the way the
    // client fires it.
    ASSERT_TRUE(form->cliDemon->OnParamsChange);
    form->show();
    form->cliDemon->OnParamsChange(form->cliDemon); // the client's event reaches the handler
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->RunCount(), 1);
}
