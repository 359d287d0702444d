// The window walk: marked texts of a component tree replaced through the components' properties.
#include "translation/ComponentWalk.h"
#include "platform/Component.h"
#include "rchart/RChart.h"
#include "scale/Scale.h"
#include "translation/Babelfish.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolBox>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

namespace {

// A component with the kinds of published properties the walk looks at.
class TTestComponent : public QObject, public TComponent {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(QString Name READ Name WRITE SetName)
    Q_PROPERTY(QString Fixed READ Fixed)
    Q_PROPERTY(int Count READ Count WRITE SetCount)
    Q_PROPERTY(QStringList Lines READ Lines WRITE SetLines)
    Q_PROPERTY(QObjectList Items READ Items)
    Q_PROPERTY(QObject* Other READ Other)

public:
    // Components placed on a window have a Name.
    explicit TTestComponent(QObject* parent = nullptr, const char* name = "Component1")
        : QObject(parent) {
        // The walk uses the object name as the component's Name. A component owned by another
        // component with an empty name is skipped (see OnlyComponentsAreOwnedComponents).
        setObjectName(QString::fromLatin1(name));
    }

    QString Caption() const { return fCaption; }
    // Counts every write so a test can prove a second walk leaves unmarked captions untouched.
    void SetCaption(const QString& v) {
        fCaption = v;
        ++CaptionWrites;
    }
    QString Name() const { return fName; }
    void SetName(const QString& v) { fName = v; }
    // Fixed is published without WRITE, so the walk has to leave it unchanged even when it is
    // marked.
    QString Fixed() const { return fFixed; }
    // Count is an int property and is ignored by the walk.
    int Count() const { return 0; }
    void SetCount(int) {}
    QStringList Lines() const { return fLines; }
    void SetLines(const QStringList& v) { fLines = v; }
    // Published as a QObjectList: the walk translates the string properties of each listed object
    // and skips null entries.
    QObjectList Items() const { return fItems; }
    // A single object reference: the walk does not enter it.
    QObject* Other() const { return OtherObject; }

    void AddItem(QObject* item) { fItems.append(item); }

    // Public so tests can set these directly. fFixed has no setter, and OtherObject is what Other
    // returns.
    QString fFixed;
    int CaptionWrites = 0;
    QObject* OtherObject = nullptr;

private:
    QString fCaption;
    QString fName;
    QStringList fLines;
    QObjectList fItems;
};

// A collection item, or a helper object that is no component.
class TTestItem : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString Text READ Text WRITE SetText)

public:
    using QObject::QObject;
    // TTestItem is no TComponent. Its Text is translated when listed in a component's Items, but
    // not when it merely sits as a child of a window.
    QString Text() const { return fText; }
    void SetText(const QString& v) { fText = v; }

private:
    QString fText;
};

// The key "Time [ns]" contains brackets of its own. The key "f(sample) = " ends in a space. The
// MMExplain value holds an escaped line break, and three entries share one line.
const QByteArray kDictionary = "[Exit]=Beenden|$$\r\n"
                               "[Signal Wave Form]=Signalform|$$\r\n"
                               "[MMExplain]=Erste Zeile\\nzweite Zeile|$$\r\n"
                               "[Chirp]=Zirpen|$$\r\n"
                               "[Sampling Theorem]=Abtasttheorem|$$\r\n"
                               "[f(sample) = ]=f(Abtastung) = |$$\r\n"
                               "[One]=Eins|$$[Two]=Zwei|$$[Three]=Drei|$$\r\n"
                               "[Original Signal]=Originalsignal|$$\r\n"
                               "[Time [ns]]=Zeit [ns]|$$\r\n";

// Each test gets its own engine with the default AppName, loaded from kDictionary.
std::unique_ptr<TBabelfish2000> MakeEngine() {
    auto engine = std::make_unique<TBabelfish2000>();
    engine->LoadFromStream(kDictionary);
    return engine;
}

// A window like the program's main window: controls on panels, a non-visual component.
struct TestWindow {
    // Marked texts start with "BF_". The check box uses "bf_", which is not the marker and stays
    // as it is. The button's object name is marked to show that the Name is never translated. Item
    // 1 is selected to check that the selection survives translation.
    TestWindow() {
        window.setObjectName(QStringLiteral("Form1"));
        window.setWindowTitle(QStringLiteral("BF_Sampling Theorem"));
        label = new QLabel(QStringLiteral("BF_Signal Wave Form"), panel);
        combo = new QComboBox(panel);
        combo->addItems({QStringLiteral("Sine"), QStringLiteral("BF_Chirp"),
                         QStringLiteral("BF_Sinc"), QStringLiteral("Sawtooth")});
        combo->setCurrentIndex(1);
        exitButton = new QPushButton(QStringLiteral("BF_Exit"), panel);
        exitButton->setObjectName(QStringLiteral("BF_Exit"));
        exitButton->setToolTip(QStringLiteral("BF_Exit"));
        check = new QCheckBox(QStringLiteral("bf_Show Sampling Points"), &window);
        memo = new QPlainTextEdit(&window);
        memo->setPlainText(QStringLiteral("BF_MMExplain"));
        component = new TTestComponent(&window);
        component->SetCaption(QStringLiteral("BF_f(sample) = "));
    }
    QWidget window;
    // This default member initializer runs before the constructor body; window is declared
    // earlier, so it already exists as the parent.
    QFrame* panel = new QFrame(&window);
    QLabel* label;
    QComboBox* combo;
    QPushButton* exitButton;
    QCheckBox* check;
    QPlainTextEdit* memo;
    TTestComponent* component;
};

TEST(ComponentWalk, TranslatesMarkedTextsOfAWindowAndEverythingItOwns) {
    auto engine = MakeEngine();
    TestWindow w;
    // TranslateComponent walks the window and everything it owns, directly or through panels.
    engine->TranslateComponent(&w.window);

    EXPECT_EQ(w.window.windowTitle(), "Abtasttheorem");
    EXPECT_EQ(w.label->text(), "Signalform"); // on a panel: reached through the panel
    EXPECT_EQ(w.exitButton->text(), "Beenden");
    EXPECT_EQ(w.exitButton->toolTip(), "Beenden");
    EXPECT_EQ(w.exitButton->objectName(), "BF_Exit");      // the Name is never a text
    EXPECT_EQ(w.check->text(), "bf_Show Sampling Points"); // marker in lower case
    // Items through the model: unmarked ones stay, the selection stays on its item.
    ASSERT_EQ(w.combo->count(), 4);
    EXPECT_EQ(w.combo->itemText(0), "Sine");
    EXPECT_EQ(w.combo->itemText(1), "Zirpen");
    EXPECT_EQ(w.combo->itemText(2), "Sinc"); // missing key: the marker goes
    EXPECT_EQ(w.combo->itemText(3), "Sawtooth");
    EXPECT_EQ(w.combo->currentIndex(), 1);
    EXPECT_EQ(w.combo->currentText(), "Zirpen");
    // A translation with a line break goes in unchanged.
    EXPECT_EQ(w.memo->toPlainText(), "Erste Zeile\nzweite Zeile");
    // The key keeps its trailing space.
    EXPECT_EQ(w.component->Caption(), "f(Abtastung) = ");
}

// After the first walk no marked text remains, so the second walk looks nothing up. It collects no
// new entries and writes no property again.
TEST(ComponentWalk, SecondWalkChangesNothing) {
    auto engine = MakeEngine();
    engine->SetAutoCreateItlFile(true);
    TestWindow w;
    engine->TranslateComponent(&w.window);
    // A copy taken before the second walk, to compare with afterwards.
    const QStringList missing = engine->NewEntries();
    const int writes = w.component->CaptionWrites;
    engine->TranslateComponent(&w.window);
    EXPECT_EQ(w.window.windowTitle(), "Abtasttheorem");
    EXPECT_EQ(w.memo->toPlainText(), "Erste Zeile\nzweite Zeile");
    EXPECT_EQ(w.component->CaptionWrites, writes); // unmarked texts are not written again
    EXPECT_EQ(engine->NewEntries(), missing);
}

// TranslateObject handles one object. The marker is case-sensitive and must be at the very start,
// and only one marker is stripped. "BF_" alone leaves the empty key, which is missing, so the
// result is empty. "BF_BF_Exit" looks up "BF_Exit", which is missing, so that text comes back. In
// Lines each element is handled separately, so "BF_One BF_Two" looks up "One BF_Two".
TEST(ComponentWalk, PropertiesOfAComponent) {
    auto engine = MakeEngine();
    TTestComponent c;
    c.SetName(QStringLiteral("BF_Exit"));
    c.fFixed = QStringLiteral("BF_Exit"); // no setter
    c.SetLines({QStringLiteral("BF_One"), QStringLiteral("plain"), QStringLiteral("BF_Two"),
                QStringLiteral("BF_One BF_Two"), QStringLiteral("BF_Three")});
    TTestItem first;
    TTestItem second;
    first.SetText(QStringLiteral("BF_One"));
    second.SetText(QStringLiteral("Two"));
    c.AddItem(&first);
    // A null entry in Items must be passed over without effect.
    c.AddItem(nullptr);
    c.AddItem(&second);
    TTestItem other;
    other.SetText(QStringLiteral("BF_Exit"));
    c.OtherObject = &other;

    struct Case {
        const char* caption;
        const char* expected;
    };
    for (const Case& k : {Case{"BF_", ""}, Case{"BF_Exit", "Beenden"}, Case{"BF_EXIT", "Beenden"},
                          Case{"Bf_Exit", "Bf_Exit"}, Case{" BF_Exit", " BF_Exit"},
                          Case{"BF_BF_Exit", "BF_Exit"}}) {
        c.SetCaption(QString::fromLatin1(k.caption));
        // TObjectRef::Of wraps the component so TranslateObject can reach its published
        // properties.
        engine->TranslateObject(TObjectRef::Of(&c));
        EXPECT_EQ(c.Caption(), QString::fromLatin1(k.expected)) << k.caption;
    }
    EXPECT_EQ(c.Name(), "BF_Exit");
    EXPECT_EQ(c.Fixed(), "BF_Exit");
    EXPECT_EQ(c.Lines(), QStringList({"Eins", "plain", "Zwei", "One BF_Two", "Drei"}));
    EXPECT_EQ(first.Text(), "Eins");
    EXPECT_EQ(second.Text(), "Two");
    EXPECT_EQ(other.Text(), "BF_Exit"); // a reference to another object is not entered
}

// Owned components are TComponent children, including nested named ones. Unnamed components under
// a component and plain QObject helpers are skipped, while a widget is walked even without a name.
TEST(ComponentWalk, OnlyComponentsAreOwnedComponents) {
    auto engine = MakeEngine();
    QWidget window;
    TTestComponent* nonVisual = new TTestComponent(&window); // like a Fourier component
    nonVisual->SetCaption(QStringLiteral("BF_Exit"));
    TTestItem* helper = new TTestItem(&window); // a helper object, no component
    helper->SetText(QStringLiteral("BF_Exit"));
    TTestComponent* nested = new TTestComponent(nonVisual, "Nested");
    nested->SetCaption(QStringLiteral("BF_Chirp"));
    TTestComponent* internal = new TTestComponent(nonVisual, ""); // an internal engine
    internal->SetCaption(QStringLiteral("BF_Exit"));
    QWidget* unnamedWidget = new QWidget(&window);
    unnamedWidget->setToolTip(QStringLiteral("BF_Exit"));
    engine->TranslateComponent(&window);
    EXPECT_EQ(nonVisual->Caption(), "Beenden");
    EXPECT_EQ(nested->Caption(), "Zirpen");
    EXPECT_EQ(helper->Text(), "BF_Exit");
    EXPECT_EQ(internal->Caption(), "BF_Exit");
    EXPECT_EQ(unnamedWidget->toolTip(), "Beenden");
}

// Setting doTranslate to false keeps only that object's own texts: tooltip, caption, lines and
// listed items. The walk still goes on into the components it owns, so the label and child are
// translated.
TEST(ComponentWalk, VetoedObjectKeepsItsTextsButItsComponentsAreWalked) {
    auto engine = MakeEngine();
    TestWindow w;
    w.panel->setToolTip(QStringLiteral("BF_Exit"));
    w.component->SetLines({QStringLiteral("BF_One")});
    TTestItem item;
    item.SetText(QStringLiteral("BF_Two"));
    w.component->AddItem(&item);
    TTestComponent* child = new TTestComponent(w.component, "Child");
    child->SetCaption(QStringLiteral("BF_Exit"));

    QList<QObject*> asked;
    engine->OnTranslateObject = [&](TBabelfish2000* sender, TObjectRef obj, bool& doTranslate) {
        EXPECT_EQ(sender, engine.get());
        asked.append(obj.AsQObject());
        // Only the panel and the component are vetoed; every other object asked is translated as
        // usual.
        if (obj.AsQObject() == w.component || obj.AsQObject() == w.panel) doTranslate = false;
    };
    engine->TranslateComponent(&w.window);

    EXPECT_EQ(w.panel->toolTip(), "BF_Exit");
    EXPECT_EQ(w.label->text(), "Signalform"); // owned by the vetoed panel
    EXPECT_EQ(w.component->Caption(), "BF_f(sample) = ");
    EXPECT_EQ(w.component->Lines(), QStringList({"BF_One"}));
    EXPECT_EQ(item.Text(), "BF_Two");
    EXPECT_EQ(child->Caption(), "Beenden");
    // Parent before the components it owns, in the owner's order.
    ASSERT_GE(asked.size(), 4);
    EXPECT_EQ(asked[0], &w.window);
    EXPECT_EQ(asked[1], w.panel);
    EXPECT_LT(asked.indexOf(w.label), asked.indexOf(w.component));
    EXPECT_LT(asked.indexOf(w.component), asked.indexOf(child));
}

// Missing keys are collected in walk order and only once. Exit is both a button text and a tooltip
// but yields one line, and the unmarked "Chirp" is never looked up. Every marked text loses its
// marker even when its key is missing.
TEST(ComponentWalk, MissingKeysAreCollectedOnceInWalkOrder) {
    TBabelfish2000 engine;
    engine.SetAutoCreateItlFile(true);
    QWidget window;
    window.setWindowTitle(QStringLiteral("BF_Sampling Theorem"));
    QPushButton* about = new QPushButton(QStringLiteral("BF_About"), &window);
    QPushButton* exit = new QPushButton(QStringLiteral("BF_Exit"), &window);
    exit->setToolTip(QStringLiteral("BF_Exit"));
    QComboBox* combo = new QComboBox(&window);
    combo->addItems({QStringLiteral("BF_Sine"), QStringLiteral("Chirp")});
    engine.TranslateComponent(&window);

    EXPECT_EQ(engine.NewEntries(),
              QStringList({"[Sampling Theorem]=Sampling Theorem|$$", "[About]=About|$$",
                           "[Exit]=Exit|$$", "[Sine]=Sine|$$"}));
    EXPECT_EQ(about->text(), "About");
    EXPECT_EQ(exit->toolTip(), "Exit");
    EXPECT_EQ(combo->itemText(0), "Sine");
}

// The walk has to reach widgets that containers keep on their own internal children. Item texts
// and tooltips that containers hold in their own lists are translated too.
TEST(ComponentWalk, ReachesIntoContainerWidgets) {
    auto engine = MakeEngine();
    QWidget window;
    // Tab pages sit in the tab widget's own page stack.
    auto* tabs = new QTabWidget(&window);
    auto* page1 = new QWidget;
    auto* onPage = new QLabel(QStringLiteral("BF_Signal Wave Form"), page1);
    tabs->addTab(page1, QStringLiteral("BF_One"));
    tabs->addTab(new QWidget, QStringLiteral("Sine"));
    tabs->setTabToolTip(0, QStringLiteral("BF_Two"));
    // A scroll area's contents sit in its viewport.
    auto* scroll = new QScrollArea(&window);
    auto* contents = new QWidget;
    auto* inScroll = new QCheckBox(QStringLiteral("BF_Exit"), contents);
    scroll->setWidget(contents);
    // A tool box's pages sit in scroll areas of their own.
    auto* toolBox = new QToolBox(&window);
    auto* boxPage = new QWidget;
    auto* inBox = new QPushButton(QStringLiteral("BF_Chirp"), boxPage);
    toolBox->addItem(boxPage, QStringLiteral("BF_Three"));
    toolBox->setItemToolTip(0, QStringLiteral("BF_Exit"));
    // A spin box's own helper (its line edit) is no control of the window.
    auto* spin = new QSpinBox(&window);
    spin->setSpecialValueText(QStringLiteral("BF_Exit"));
    // Setting the minimum makes the spin box show its special value text, so its line edit's text
    // can be checked.
    spin->setValue(spin->minimum());

    engine->TranslateComponent(&window);
    EXPECT_EQ(onPage->text(), "Signalform");
    EXPECT_EQ(tabs->tabText(0), "Eins");
    EXPECT_EQ(tabs->tabText(1), "Sine");
    EXPECT_EQ(tabs->tabToolTip(0), "Zwei");
    EXPECT_EQ(inScroll->text(), "Beenden");
    EXPECT_EQ(inBox->text(), "Zirpen");
    EXPECT_EQ(toolBox->itemText(0), "Drei");
    EXPECT_EQ(toolBox->itemToolTip(0), "Beenden");
    EXPECT_EQ(spin->specialValueText(), "Beenden");
    EXPECT_EQ(spin->text(), "Beenden"); // the line edit shows the translated text once
    // A second walk changes nothing.
    engine->SetAutoCreateItlFile(true);
    engine->TranslateComponent(&window);
    EXPECT_TRUE(engine->NewEntries().isEmpty());
    EXPECT_EQ(tabs->tabText(0), "Eins");
}

// Each test builds a window holding one chart with marked captions on several axes. TearDown
// removes the axis translators, so a registration never carries over into another test.
class ComponentWalkChart : public ::testing::Test {
protected:
    void TearDown() override {
        // Translators are keyed by the QMetaType of the axis pointer type, one per axis class.
        UnregisterSubObjectTranslator(QMetaType::fromType<TScalePropsHoriz*>());
        UnregisterSubObjectTranslator(QMetaType::fromType<TScalePropsVert*>());
    }
    static void RegisterAxes() {
        // One callback serves both axis classes, receiving the axis through the shared base
        // TScaleProps. map turns a marked text into its translation and returns an unmarked text
        // unchanged. Each of the three texts is mapped and set back.
        RegisterSubObjectTranslator<TScaleProps, TScalePropsHoriz, TScalePropsVert>(
            [](TScaleProps* axis, const TTextMapper& map) {
                axis->SetCaption(map(axis->Caption()));
                axis->SetScaleInscript(map(axis->ScaleInscript()));
                axis->SetUserTickText(map(axis->UserTickText()));
            });
    }
    // Members are built in declaration order, so window exists before the chart it owns. SetUp
    // runs after construction.
    std::unique_ptr<TBabelfish2000> engine = MakeEngine();
    QWidget window;
    TRChart* chart = new TRChart(&window);

    void SetUp() override {
        chart->setObjectName(QStringLiteral("RCSig"));
        chart->SetCaption(QStringLiteral("BF_Original Signal"));
        chart->Scale1X()->SetCaption(QStringLiteral("BF_Time [ns]"));
        chart->Scale1Y()->SetCaption(QStringLiteral("BF_Amplitude [V]"));
        chart->Scale4Y()->SetScaleInscript(QStringLiteral("BF_Exit"));
        chart->ScaleX(5)->SetCaption(QStringLiteral("BF_Exit")); // no published property
    }
};

TEST_F(ComponentWalkChart, AxisTextsThroughTheRegisteredTranslator) {
    // Registration is needed in each test because TearDown removes it.
    RegisterAxes();
    chart->Scale2X()->SetUserTickText(QStringLiteral("BF_One"));
    chart->Scale3Y()->SetUserTickText(QStringLiteral("One|Two")); // unmarked: stays
    engine->TranslateComponent(&window);
    EXPECT_EQ(chart->Caption(), "Originalsignal");
    EXPECT_EQ(chart->Scale1X()->Caption(), "Zeit [ns]");
    // Setting the scale caption also updates the engine that draws the axis.
    EXPECT_EQ(chart->EngineX(1)->Caption(), "Zeit [ns]"); // the drawn caption agrees
    // "Amplitude [V]" is not in kDictionary, so the marker is removed and the key is kept.
    EXPECT_EQ(chart->Scale1Y()->Caption(), "Amplitude [V]");
    EXPECT_EQ(chart->EngineY(1)->Caption(), "Amplitude [V]");
    EXPECT_EQ(chart->Scale4Y()->ScaleInscript(), "Beenden");
    EXPECT_EQ(chart->Scale2X()->UserTickText(), "Eins");
    EXPECT_EQ(chart->Scale3Y()->UserTickText(), "One|Two");
    // Only the published axes (layers 1 to 4) are reached.
    EXPECT_EQ(chart->ScaleX(5)->Caption(), "BF_Exit");
}

// The chart's own caption is translated even with no axis translator registered.
TEST_F(ComponentWalkChart, AnUnregisteredSubObjectIsNotEntered) {
    // Without a translator for the axis type the walk cannot see into the axis settings: it
    // leaves them alone rather than guessing.
    UnregisterSubObjectTranslator(QMetaType::fromType<TScalePropsHoriz*>());
    UnregisterSubObjectTranslator(QMetaType::fromType<TScalePropsVert*>());
    engine->TranslateComponent(&window);
    EXPECT_EQ(chart->Caption(), "Originalsignal");
    EXPECT_EQ(chart->Scale1X()->Caption(), "BF_Time [ns]");
    // The first walk left the axis markers in place, so after registering, the next walk still
    // finds them.
    RegisterAxes();
    engine->TranslateComponent(&window);
    EXPECT_EQ(chart->Scale1X()->Caption(), "Zeit [ns]");
}

// OnTranslateObject is also asked about each axis sub-object, with the raw pointer in Instance.
// Vetoing Scale1Y keeps only its caption. Vetoing the chart keeps its axis captions too, unlike
// components under a vetoed owner, which are still walked.
TEST_F(ComponentWalkChart, AxisSettingsGoThroughTheObjectHook) {
    RegisterAxes();
    QList<void*> seen;
    engine->OnTranslateObject = [&](TBabelfish2000*, TObjectRef obj, bool& doTranslate) {
        seen.append(obj.Instance);
        if (obj.Instance == chart->Scale1Y()) doTranslate = false;
    };
    engine->TranslateComponent(&window);
    EXPECT_TRUE(seen.contains(chart->Scale1X()));
    EXPECT_EQ(chart->Scale1X()->Caption(), "Zeit [ns]");
    EXPECT_EQ(chart->Scale1Y()->Caption(), "BF_Amplitude [V]");

    // A vetoed chart keeps its axis captions too.
    chart->Scale1X()->SetCaption(QStringLiteral("BF_Time [ns]"));
    engine->OnTranslateObject = [&](TBabelfish2000*, TObjectRef obj, bool& doTranslate) {
        if (obj.AsQObject() == chart) doTranslate = false;
    };
    engine->TranslateComponent(&window);
    EXPECT_EQ(chart->Scale1X()->Caption(), "BF_Time [ns]");
    EXPECT_EQ(chart->EngineX(1)->Caption(), "BF_Time [ns]");
}

} // namespace

#include "ComponentWalkTest.moc"
