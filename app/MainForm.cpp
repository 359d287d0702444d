#include "MainForm.h"

#include "AboutBox.h"
#include "ButtonGlyphs.h"
#include "ChainPanel.h"
#include "ChartTools.h"
#include "ChartToolsOverlay.h"
#include "ChartTranslators.h"
#include "CommandLine.h"
#include "CsvExport.h"
#include "ExperimentWindow.h"
#include "PresentationMode.h"
#include "SoundMenus.h"
#include "SoundPanel.h"
#include "SoundPlayer.h"
#include "SpectrumPresenter.h"
#include "StartOptions.h"
#include "TeachingOptions.h"
#include "fourier/FastFourier.h"
#include "hostlink/DemonClient.h"
#include "numlab/NumLab.h"
#include "platform/FocusMark.h"
#include "platform/MnemonicCues.h"
#include "platform/SliderKeys.h"
#include "rchart/RChart.h"
#include "simulation/SignalModel.h"
#include "simulation/Signals.h"
#include "simulation/Simulation.h"
#include "translation/Babelfish.h"
#include "translation/TextRules.h"
#include "zolbase/ZolError.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QImageReader>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QScreen>
#include <QScrollBar>
#include <QShowEvent>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace {

constexpr int kClientWidth = 850;
constexpr int kClientHeight = 616;
constexpr TColor kSignalWindowColor = 0xB4DDE9;   // light beige
constexpr TColor kSpectrumWindowColor = 0xCFB7B1; // greyish blue

QFrame* MakePanel(QWidget* parent, const char* name, int x, int y, int w, int h) {
    auto* p = new QFrame(parent);
    p->setObjectName(QString::fromLatin1(name));
    p->setFrameShape(QFrame::NoFrame);
    p->setGeometry(x, y, w, h);
    p->setAutoFillBackground(true);
    return p;
}

TRChart* MakeChart(QWidget* panel, const char* name) {
    auto* c = new TRChart(panel);
    c->setObjectName(QString::fromLatin1(name));
    c->BeginLoading();
    c->SetBounds(0, 0, panel->width(), panel->height());
    return c;
}

// The settings the four charts share, written in the order a stored chart lists them.
void ApplyCommonChartSettings(TRChart* c, int lRim, const QString& caption, TColor windColor) {
    c->SetAllocSize(1000);
    c->SetAutoRedraw(true);
    c->SetLRim(lRim);
    c->SetRRim(20);
    c->SetTRim(20);
    c->SetBRim(40);
    c->BackGroundImg().SetFillMode(bfStretch);
    c->BackGroundImg().SetIncludePath(false);
    c->SetClassDefault(0);
    c->SetIsometric(false);
    c->SetWindColor(windColor);
    c->SetCaption(caption);
    c->SetCaptionPosX(0);
    c->SetCaptionPosY(-16);
    c->SetCaptionAlignment(taRightJustify);
    c->SetCaptionAnchorHoriz(cahChartRight);
    c->SetCaptionAnchorVert(cavChartTop);
    for (int i = 1; i <= 4; ++i) {
        TCrossHair* h = c->CrossHair(i);
        h->SetMode(chOff);
        h->SetColor(clBlack);
        h->SetLineType(psSolid);
        h->SetLineWid(1);
        h->SetLayer(i);
    }
    c->SetMouseAction(maNone);
    c->SetMouseCursorFixed(true);
}

void ApplyAxis(TScaleProps* s, const QString& caption, int captionPosY, TScaleUnitAnchor anchor,
               TAlignment alignment, double low, double high, bool visible) {
    s->SetRangeLow(low);
    s->SetRangeHigh(high);
    s->SetVisible(visible);
    s->SetCaption(caption);
    s->SetCaptionPosX(0);
    s->SetCaptionPosY(captionPosY);
    s->SetCaptionAlignment(alignment);
    s->SetCaptionAnchor(anchor);
    s->SetColorScale(clBlack);
    s->SetDecPlaces(-2);
    s->SetLogarithmic(false);
    s->SetLabelType(ftNum);
    s->SetShortTicks(true);
    s->SetMinTicks(3);
    s->SetMinRange(1e-10);
    TFont f = s->Font();
    f.SetName(QStringLiteral("MS Sans Serif"));
    f.SetSize(13);
    s->SetFont(f);
}

void ApplyShadowAndText(TRChart* c) {
    c->SetShadowStyle(ssFlying);
    c->SetShadowColor(clGrayText);
    c->SetShadowBakColor(clBtnFace);
    c->SetTextFontStyle(0);
    c->SetTextBkStyle(tbClear);
    c->SetTextBkColor(clWhite);
    c->SetTextAlignment(taCenter);
}

void ApplySignalChart(TRChart* c, const QString& caption) {
    ApplyCommonChartSettings(c, 50, caption, kSignalWindowColor);
    c->SetGridStyle(gsDotLines);
    c->SetGridDx(100);
    c->SetGridDy(2);
    c->SetGridColor(clSilver);
    ApplyAxis(c->Scale1X(), QStringLiteral("BF_Time [ns]"), 22, uaSclCenter, taCenter, 0, 1000,
              true);
    ApplyAxis(c->Scale1Y(), QStringLiteral("BF_Amplitude [V]"), -16, uaSclTopLft, taLeftJustify, -5,
              5, true);
    ApplyShadowAndText(c);
}

void ApplySpectrumChart(TRChart* c, const QString& caption, const QString& yCaption, double yHigh) {
    ApplyCommonChartSettings(c, 20, caption, kSpectrumWindowColor);
    c->SetGridStyle(gsNone);
    ApplyAxis(c->Scale1X(), QStringLiteral("BF_Frequency [MHz]"), 22, uaSclCenter, taCenter, 0, 100,
              true);
    ApplyAxis(c->Scale1Y(), yCaption, -16, uaSclTopLft, taLeftJustify, 0, yHigh, false);
    ApplyShadowAndText(c);
}

void ApplyReadout(TNumLab* n, const QString& leftText, const QString& rightText, int precision,
                  double value) {
    n->SetAlignment(taCenter);
    n->SetColorLabBakG(clBtnFace);
    n->SetColorLabText(clBlack);
    n->SetColorOutBakG(clBtnFace);
    n->SetColorOutText(clBlack);
    n->SetColorScheme(csBWG);
    n->SetComma(false);
    n->SetDisplayType(dtFixP);
    n->SetDTFormat(QStringLiteral("mmm-dd, yyyy"));
    n->SetEmpty(false);
    n->SetForcePlusSign(false);
    n->SetFrameStyle(fsLowered);
    n->SetLabelWidth(80);
    n->SetLeftSpace(80);
    n->SetLeftText(leftText);
    n->SetLeftTextAlignment(taRightJustify);
    n->SetOverflowIndicator(QStringLiteral("*********"));
    n->SetPrecision(precision);
    n->SetRightText(rightText);
    n->SetRightTextAlignment(taLeftJustify);
    n->SetStateText(QStringLiteral("undefined"));
    n->SetValue(value);
}

// An icon name from the language file or the host names a file in the work area, nothing else:
// no directory part, so that it cannot reach or overwrite a file elsewhere.
bool IsPlainFileName(const QString& name) {
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) &&
           !name.contains(QLatin1Char('\\')) && name != QLatin1String(".") &&
           name != QLatin1String("..");
}

// What the charts show, in words, for screen readers. tr gives a text's translation with its
// placeholders filled.
using TFillText = std::function<QString(const char* key, const QStringList& args)>;

QString VoltsText(double v) {
    return QString::number(std::abs(v) < 0.005 ? 0.0 : v, 'f', 2); // never "-0.00"
}

// The strongest line and how many lines reach more than 1 % of its power.
QString SpectrumDescription(const std::vector<TPowerLine>& lines,
                            const std::optional<TPowerLine>& strongest, const TFillText& tr) {
    if (!strongest) return tr("No line: the spectrum is empty", {});
    const auto above = std::count_if(lines.begin(), lines.end(), [&](const TPowerLine& l) {
        return l.Power > 0.01 * strongest->Power;
    });
    return tr("Strongest line at <%1%> MHz; lines above 1 % of it: <%2%>",
              {QString::number(strongest->MHz, 'g', 6), QString::number(above)});
}

// The range of a curve; the original signal also counts its sampling markers, the sampled one
// names the holding time.
QString CurveDescription(const std::vector<double>& values, const QString& signal, int period,
                         bool sampled, int markers, const TFillText& tr) {
    if (values.empty()) return QString(); // nothing drawn yet
    const auto [low, high] = std::minmax_element(values.begin(), values.end());
    const QStringList args{signal, VoltsText(*low), VoltsText(*high), QString::number(period)};
    if (sampled) return tr("<%1%> held for <%4%> ns at each sample, from <%2%> V to <%3%> V", args);
    if (markers > 0)
        return tr("<%1%> from <%2%> V to <%3%> V; sampling instants marked: <%5%>",
                  args + QStringList{QString::number(markers)});
    return tr("<%1%> from <%2%> V to <%3%> V", args);
}

} // namespace

TForm1::TForm1(QWidget* parent) : TForm1(TFormStart{}, parent) {}

TForm1::TForm1(const TFormStart& start, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Form1"));
    // The walk of the language file reaches the charts' axis captions through these.
    RegisterChartTranslators();
    ShowAboutModal = [](TFrmAbout& box) { box.exec(); };
    // Underlined mnemonics only while Alt is held: without it the window looks as designed.
    InstallMnemonicCues();
    BeginLoading();
    CreateControls();
    ApplyStoredLayout();
    // Before the language file is read, so that the walk translates the alias read-out.
    CreateTeachingTools();
    SetUpKeyboardAndScreenReaders();
    cliDemon->SetMultiStart(start.MultiStart);
    cliDemon->SetUseQuorvelServer(start.UseQuorvelServer);
    cliDemon->SetAutoCreateItlFile(start.AutoCreateItlFile);
    TComponent::Loaded();
    // Last of all: connect, load the language file and translate the finished window, then the
    // single-instance check.
    cliDemon->Loaded();
    // The chart menus show their texts through the language file just read.
    for (TChartTools* tools : AllChartTools())
        tools->SetTextMapper([this](const QString& key) {
            return Translate(key.startsWith(QLatin1String("BF_")) ? key.mid(3) : key);
        });
    Sound->SetTextMapper([this](const QString& key) {
        return Translate(key.startsWith(QLatin1String("BF_")) ? key.mid(3) : key);
    });
    ActExperiment->setText(Translate(QStringLiteral("Experiment...")));
}

TForm1::~TForm1() {
    // The program ends with the window: the Experiment window is remembered as it is now.
    // Whether it is open is what the user last did with it: the window system may already
    // have hidden it together with this one.
    if (fExperiment) {
        fExperiment->StopSweep();
        TakeExperimentState();
        SaveExperimentState();
    }
}

void TForm1::CreateControls() {
    QFont font(TFont::MapFaceName(QStringLiteral("MS Sans Serif")));
    font.setPixelSize(13);
    setFont(font);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, ColorToQColor(clBtnFace));
    pal.setColor(QPalette::Button, ColorToQColor(clBtnFace));
    setPalette(pal);
    setAutoFillBackground(true);

    // Bands from top to bottom; the lower chart band takes what the others leave.
    const int bandTop = 41 + 224 + 55;
    const int memoHeight = 74;
    const int lowerHeight = kClientHeight - bandTop - memoHeight; // 222

    Panel1 = MakePanel(this, "Panel1", 0, 0, kClientWidth, 41);
    CBoxSignalForm = new QComboBox(Panel1);
    FFT1 = new TFastFourier(this);
    Panel4 = MakePanel(this, "Panel4", 425, bandTop, kClientWidth - 425, lowerHeight);
    Panel5 = MakePanel(this, "Panel5", 0, bandTop, 425, lowerHeight);
    Panel6 = MakePanel(this, "Panel6", 0, 41, kClientWidth, 224);
    Panel2 = MakePanel(Panel6, "Panel2", 0, 0, 424, 224);
    Panel3 = MakePanel(Panel6, "Panel3", 424, 0, kClientWidth - 424, 224);
    Panel7 = MakePanel(this, "Panel7", 0, 41 + 224, kClientWidth, 55);
    SBarSampleFreq = new QScrollBar(Qt::Horizontal, Panel7);
    NLabSampleFreq = new TNumLab(Panel7);
    MMExplain = new QPlainTextEdit(this);
    NLabSampleTime = new TNumLab(Panel7);
    BButAbout = new QPushButton(Panel1);
    BButExit = new QPushButton(Panel1);
    CBoxShowSamples = new QCheckBox(Panel7);
    Label1 = new QLabel(Panel1);
    cliDemon = new TkdbDemonClient(this);
    cliDemon->BeginLoading();

    CBoxSignalForm->setObjectName(QStringLiteral("CBoxSignalForm"));
    FFT1->setObjectName(QStringLiteral("FFT1"));
    SBarSampleFreq->setObjectName(QStringLiteral("SBarSampleFreq"));
    NLabSampleFreq->setObjectName(QStringLiteral("NLabSampleFreq"));
    MMExplain->setObjectName(QStringLiteral("MMExplain"));
    NLabSampleTime->setObjectName(QStringLiteral("NLabSampleTime"));
    BButAbout->setObjectName(QStringLiteral("BButAbout"));
    BButExit->setObjectName(QStringLiteral("BButExit"));
    CBoxShowSamples->setObjectName(QStringLiteral("CBoxShowSamples"));
    Label1->setObjectName(QStringLiteral("Label1"));
    cliDemon->setObjectName(QStringLiteral("cliDemon"));

    // The charts come last in creation so they sit on their panels.
    RCSpecSample = MakeChart(Panel4, "RCSpecSample");
    RCSample = MakeChart(Panel5, "RCSample");
    RCSpecSig = MakeChart(Panel3, "RCSpecSig");
    RCSig = MakeChart(Panel2, "RCSig");
}

void TForm1::ApplyStoredLayout() {
    setWindowTitle(QStringLiteral("BF_Sampling Theorem"));
    setFixedSize(kClientWidth, kClientHeight);

    Label1->setGeometry(8, 13, 113, 16);
    Label1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label1->setText(QStringLiteral("BF_&Signal Wave Form"));
    Label1->setBuddy(CBoxSignalForm);

    CBoxSignalForm->setGeometry(128, 9, 177, 24);
    CBoxSignalForm->setEditable(false);
    CBoxSignalForm->addItems(SignalNames());
    CBoxSignalForm->setCurrentIndex(-1); // no signal until the first show

    BButAbout->setGeometry(552, 5, 137, 29);
    BButAbout->setText(QStringLiteral("BF_&About"));
    BButAbout->setIcon(AboutGlyph());
    BButExit->setGeometry(697, 5, 137, 29);
    BButExit->setText(QStringLiteral("BF_E&xit"));
    BButExit->setIcon(ExitGlyph());

    SBarSampleFreq->setGeometry(8, 8, 241, 21);
    SBarSampleFreq->setRange(1, 200);
    SBarSampleFreq->setSingleStep(1);
    // The design's PageSize 0 is the thumb size; a click in the trough or PageUp/PageDown moves
    // the period by one step.
    SBarSampleFreq->setPageStep(1);
    SBarSampleFreq->setValue(10);

    CBoxShowSamples->setGeometry(8, 34, 209, 17);
    CBoxShowSamples->setText(QStringLiteral("BF_Show Sampling &Points"));
    CBoxShowSamples->setChecked(true);

    NLabSampleFreq->setGeometry(263, 4, 209, 23);
    NLabSampleTime->setGeometry(263, 28, 209, 23);
    ApplyReadout(NLabSampleFreq, QStringLiteral("BF_f(sample) = "), QStringLiteral("MHz"), 2, 100);
    ApplyReadout(NLabSampleTime, QStringLiteral("BF_t(sample) = "), QStringLiteral("ns"), 1, 10);

    MMExplain->setGeometry(0, kClientHeight - 74, kClientWidth, 74);
    MMExplain->setPlainText(QStringLiteral("BF_MMExplain"));
    MMExplain->setReadOnly(true);
    // The explanation wraps at the memo's width; a longer one scrolls down, never sideways.
    MMExplain->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    MMExplain->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QPalette memo = MMExplain->palette();
    memo.setColor(QPalette::Base, ColorToQColor(clCream));
    MMExplain->setPalette(memo);

    FFT1->BeginLoading();
    FFT1->SetSpectrumSize(4096);
    FFT1->SetWeightingWindow(fwRectangle);
    FFT1->Loaded();

    ApplySignalChart(RCSig, QStringLiteral("BF_Original Signal"));
    ApplySpectrumChart(RCSpecSig, QStringLiteral("BF_Power Spectrum of Original Signal"), QString(),
                       10000);
    ApplySignalChart(RCSample, QStringLiteral("BF_Sampled Signal"));
    ApplySpectrumChart(RCSpecSample, QStringLiteral("BF_Power Spectrum of Sampled Signal"),
                       QStringLiteral("Power Spectrum"), 1);
    for (TRChart* c : {RCSpecSample, RCSample, RCSpecSig, RCSig}) c->Loaded();

    cliDemon->SetAutoTranslate(true);
    cliDemon->SetAutoCreateItlFile(false);
    cliDemon->SetMultiStart(false);
    cliDemon->SetUseQuorvelServer(false);
    cliDemon->OnParamsChange = [this](QObject* sender) { cliDemonParamsChange(sender); };

    connect(CBoxSignalForm, &QComboBox::currentIndexChanged, this,
            [this] { CBoxSignalFormChange(CBoxSignalForm); });
    connect(SBarSampleFreq, &QScrollBar::valueChanged, this,
            [this] { SBarSampleFreqChange(SBarSampleFreq); });
    connect(CBoxShowSamples, &QCheckBox::toggled, this,
            [this] { CBoxShowSamplesClick(CBoxShowSamples); });
    connect(BButExit, &QPushButton::clicked, this, [this] { BButExitClick(BButExit); });
    connect(BButAbout, &QPushButton::clicked, this, [this] { BButAboutClick(BButAbout); });
}

void TForm1::SetUpKeyboardAndScreenReaders() {
    // The scroll bar takes the focus (Tab and click), shows it, and steps by 1 ns with the
    // arrows, 10 ns with PageUp and PageDown; Home and End go to 1 and 200 ns.
    SBarSampleFreq->setFocusPolicy(Qt::StrongFocus);
    InstallScrollBarKeys(SBarSampleFreq, 10);
    InstallFocusMark(SBarSampleFreq);
    SBarSampleFreq->setAccessibleName(QStringLiteral("BF_Sampling period"));
    SBarSampleFreq->setAccessibleDescription(QStringLiteral("BF_Time between two samples in ns"));
    // Tab: the controls of the band, the charts in reading order, the buttons, the explanation.
    QWidget* const order[] = {CBoxSignalForm, SBarSampleFreq, CBoxShowSamples, RCSig,    RCSpecSig,
                              RCSample,       RCSpecSample,   BButAbout,       BButExit, MMExplain};
    for (std::size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);
    // The explanation is read-only: the focus shows only through a mark.
    InstallFocusMark(MMExplain);
    // The charts describe what they show when a screen reader asks.
    const TFillText tr = [this](const char* key, const QStringList& args) {
        return SubstituteArgs(Translate(QString::fromUtf8(key)), args);
    };
    // Each describes the run it shows (nothing before the first run).
    auto markers = [this] {
        const int p = LastRun().Settings.Period;
        if (!CBoxShowSamples->isChecked() || p < 1) return 0;
        return int(std::ceil(RCSig->Scale1X()->RangeHigh() / p));
    };
    RCSig->SetAccessibleDescriptionSource([this, tr, markers] {
        if (fRunCount == 0) return QString();
        return CurveDescription(LastRun().Signal, CBoxSignalForm->currentText(),
                                LastRun().Settings.Period, false, markers(), tr);
    });
    RCSample->SetAccessibleDescriptionSource([this, tr] {
        if (fRunCount == 0) return QString();
        return CurveDescription(LastRun().Held, CBoxSignalForm->currentText(),
                                LastRun().Settings.Period, true, 0, tr);
    });
    RCSpecSig->SetAccessibleDescriptionSource([this, tr] {
        if (fRunCount == 0) return QString();
        return SpectrumDescription(LastRun().Spectrum, LastRun().Strongest, tr);
    });
    RCSpecSample->SetAccessibleDescriptionSource([this, tr] {
        if (fRunCount == 0) return QString();
        return SpectrumDescription(LastRun().SampledSpectrum, LastRun().SampledStrongest, tr);
    });
}

void TForm1::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (fShown || event->spontaneous()) return;
    fShown = true;
    if (QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());
    FormShow(this);
}

void TForm1::FormShow(QObject* /*Sender*/) {
    FirstShowSequence();
    // Selecting the signal in code is not a user's change: the list's handler stays quiet and the
    // first run happens exactly once, below.
    const QSignalBlocker block(CBoxSignalForm);
    // A signal the list does not hold leaves it without a selection.
    CBoxSignalForm->setCurrentIndex(fStartSignal < kSignalCount ? fStartSignal : -1);
    fExtraSignal = fStartSignal < kSignalCount ? -1 : fStartSignal;
    RecalcAndShow();
    // The Experiment window comes back where it was when the program last ended with it open.
    if (fExperimentState.Open) ShowExperiment();
}

QString TForm1::Translate(const QString& key, const QStringList& args) {
    if (cliDemon && cliDemon->Babelfish()) return cliDemon->Babelfish()->Translate(key, args);
    return SubstituteArgs(key, args);
}

void TForm1::FirstShowSequence() {
    const QString iconName = Translate(QStringLiteral("AppIconName"));
    QString workArea;
    if (cliDemon) {
        try {
            workArea = cliDemon->GetEnvValue(QStringLiteral("QuorvelWorkArea"));
        } catch (const EZOLError&) {
            // A host that does not answer leaves the work area unknown: no icon is loaded.
        }
    }
    if (iconName != QLatin1String("AppIconName")) LoadIcons(iconName, workArea);

    if (!FrmAbout) return;
    FrmAbout->LblName->setText(Translate(QStringLiteral("Sampling Theorem")));
    FrmAbout->LblVersion->setText(TFrmAbout::VersionText());
    FrmAbout->HomePageAddress = Translate(QStringLiteral("HomePageURL"));
    fLanguage = AsciiLower(Translate(QStringLiteral("$dlglanguage$")));
    if (cliDemon && cliDemon->Babelfish()) {
        cliDemon->Babelfish()->TranslateComponent(FrmAbout);
    } else {
        // Without the client (the host ended it) the marked texts still lose their marker.
        TBabelfish2000 plain;
        plain.TranslateComponent(FrmAbout);
    }
    const bool german = fLanguage == QLatin1String("lggerman");
    FrmAbout->LblWebSite->setText(TFrmAbout::WebSiteText(german));
    FrmAbout->LblDescription->setText(TFrmAbout::DescriptionText(german));
    // The user may have turned the box at start off; the About button still shows it.
    if (ShowAboutModal && Options->AboutAtStart() && !SkipAboutAtStart) ShowAboutModal(*FrmAbout);
}

void TForm1::LoadIcons(const QString& iconName, const QString& workArea) {
    if (!IsPlainFileName(iconName) || workArea.isEmpty()) return;
    QString dir = workArea;
    if (!dir.endsWith(QLatin1Char('/')) && !dir.endsWith(QLatin1Char('\\')))
        dir += QLatin1Char('/');
    const QString path = dir + iconName;

    if (cliDemon && cliDemon->UseQuorvelServer()) {
        try {
            const std::unique_ptr<TMemoryStream> stream = cliDemon->GetFileStream(iconName);
            if (stream && stream->Size() > 0) {
                // Written whole or not at all: an icon file is never left half-written.
                QSaveFile file(path);
                if (file.open(QIODevice::WriteOnly) &&
                    file.write(stream->Bytes()) == stream->Size())
                    file.commit();
            }
        } catch (const EZOLError&) {
            // No reply from the host: as if it had no such file.
        }
    }
    if (!QFileInfo(path).isFile()) return;
    // Every picture of the file (an icon file may hold several sizes). A file that cannot be
    // read as a picture leaves all icons as they are.
    QIcon icon;
    QImageReader reader(path);
    do {
        const QImage image = reader.read();
        if (image.isNull()) break;
        icon.addPixmap(QPixmap::fromImage(image));
    } while (reader.jumpToNextImage());
    if (icon.isNull()) return;
    QApplication::setWindowIcon(icon);
    setWindowIcon(icon);
    if (FrmAbout) FrmAbout->setWindowIcon(icon);
}

void TForm1::BButAboutClick(QObject* /*Sender*/) {
    // The box keeps what the first show put into it.
    if (FrmAbout && ShowAboutModal) ShowAboutModal(*FrmAbout);
}

void TForm1::cliDemonParamsChange(QObject* /*Sender*/) {
    // Another start handed its parameters to this one: its options apply here, read as a start
    // reads them (a command line with a mistake changes nothing), and the window comes to the
    // front.
    if (cliDemon)
        if (const TCommandLine cl = ParseCommandLine(cliDemon->Params); cl.Error.isEmpty())
            ApplyCommandLine(*this, cl, fSaveOptions);
    if (!isVisible()) return;
    if (isMinimized()) setWindowState(windowState() & ~Qt::WindowMinimized);
    raise();
    activateWindow();
    if (FrmAbout && FrmAbout->isVisible()) {
        // The modal about box stays in front of the window.
        FrmAbout->raise();
        FrmAbout->activateWindow();
    }
}

void TForm1::ApplyStartOptions(int signal, int period, bool showMarkers) {
    if (signal >= 0 && signal < kAllSignalCount) fStartSignal = signal;
    const QSignalBlocker blockBar(SBarSampleFreq);
    const QSignalBlocker blockBox(CBoxShowSamples);
    SBarSampleFreq->setValue(period);
    CBoxShowSamples->setChecked(showMarkers);
    const int p = SBarSampleFreq->value();
    NLabSampleFreq->SetValue(1000.0 / p);
    NLabSampleTime->SetValue(p);
}

void TForm1::ApplyStartSignal(double frequency, double amplitude, const QString& formula) {
    fFrequency = frequency;
    fAmplitude = amplitude;
    fFormula = formula;
}

void TForm1::SetSignal(int signal, double frequency, double amplitude, const QString& formula) {
    if (signal < 0 || signal >= kAllSignalCount) return;
    fExtraSignal = signal < kSignalCount ? -1 : signal;
    fFrequency = frequency;
    fAmplitude = amplitude;
    if (signal == sfFormula) fFormula = formula;
    {
        const QSignalBlocker block(CBoxSignalForm);
        CBoxSignalForm->setCurrentIndex(signal < kSignalCount ? signal : -1);
    }
    // Before the first show the charts stay empty; the first show draws the signal.
    if (fRunCount > 0) RecalcAndShow();
    emit SignalChanged();
}

void TForm1::BButExitClick(QObject* /*Sender*/) {
    close();
}

void TForm1::CBoxSignalFormChange(QObject* /*Sender*/) {
    // A signal from the list is the designed one.
    fExtraSignal = -1;
    fFrequency = fAmplitude = 0;
    RecalcAndShow();
    emit SignalChanged();
}

void TForm1::CBoxShowSamplesClick(QObject* /*Sender*/) {
    RecalcAndShow();
}

void TForm1::SBarSampleFreqChange(QObject* /*Sender*/) {
    const int p = SBarSampleFreq->value();
    NLabSampleFreq->SetValue(1000.0 / p);
    NLabSampleTime->SetValue(p);
    RecalcAndShow();
}

QImage TForm1::RenderToImage() {
    return RenderWindowImage(*this);
}

// --- Teaching extras ---

void TForm1::CreateTeachingTools() {
    Options = new TTeachingOptions(this);
    Options->setObjectName(QStringLiteral("Options"));

    // The third read-out, right of the other two and set up like them, with room for the line
    // it folds in its right text; hidden while off.
    NLabAlias = new TNumLab(Panel7);
    NLabAlias->setObjectName(QStringLiteral("NLabAlias"));
    NLabAlias->setGeometry(481, 4, 360, 23);
    ApplyReadout(NLabAlias, QStringLiteral("BF_f(alias) = "), QStringLiteral("MHz"), 2, 0);
    NLabAlias->SetEmpty(true);
    NLabAlias->setVisible(false);

    ToolsSig = new TChartTools(RCSig, cdkCurve, Options);
    ToolsSpecSig = new TChartTools(RCSpecSig, cdkSpectrum, Options);
    ToolsSample = new TChartTools(RCSample, cdkCurve, Options);
    ToolsSpecSample = new TChartTools(RCSpecSample, cdkSpectrum, Options);
    ToolsSig->SetFileBaseName(QStringLiteral("signal"));
    ToolsSpecSig->SetFileBaseName(QStringLiteral("spectrum"));
    ToolsSample->SetFileBaseName(QStringLiteral("sampled"));
    ToolsSpecSample->SetFileBaseName(QStringLiteral("sampled-spectrum"));
    for (TChartTools* tools : {ToolsSig, ToolsSample}) tools->SetHomeView({0, 1000, -5, 5});
    // Matching charts zoom and pan together while the option is on; a keyboard zoom of a
    // spectrum centres on its strongest line.
    ToolsSig->LinkWith(ToolsSample, true);
    ToolsSample->LinkWith(ToolsSig, true);
    ToolsSpecSig->LinkWith(ToolsSpecSample, false);
    ToolsSpecSample->LinkWith(ToolsSpecSig, false);
    ToolsSpecSig->KeyboardZoomCentre = [this]() -> std::optional<double> {
        if (fRunCount == 0 || !LastRun().Strongest) return std::nullopt;
        return LastRun().Strongest->MHz;
    };
    ToolsSpecSample->KeyboardZoomCentre = [this]() -> std::optional<double> {
        if (fRunCount == 0 || !LastRun().SampledStrongest) return std::nullopt;
        return LastRun().SampledStrongest->MHz;
    };
    // The charts' CSV data are the run's own numbers: the linear powers also while the spectra
    // show decibels.
    ToolsSig->CurveSource = [this] { return DrawnData().Signal; };
    ToolsSample->CurveSource = [this] { return DrawnData().Sampled; };
    ToolsSpecSig->SpectrumSource = [this] { return DrawnData().Spectrum; };
    ToolsSpecSample->SpectrumSource = [this] { return DrawnData().SampledSpectrum; };

    OverlaySig = new TChartOverlay(RCSig);
    OverlaySample = new TChartOverlay(RCSample);
    OverlaySpecSig = new TChartOverlay(RCSpecSig);
    OverlaySpecSample = new TChartOverlay(RCSpecSample);

    fSimulation = std::make_unique<TSimulation>(FFT1);
    fPresentSpecSig =
        std::make_unique<TSpectrumPresenter>(RCSpecSig, ToolsSpecSig, OverlaySpecSig, Options);
    fPresentSpecSample = std::make_unique<TSpectrumPresenter>(RCSpecSample, ToolsSpecSample,
                                                              OverlaySpecSample, Options);
    fPresentSpecSample->SetAliasReadout(NLabAlias);
    fPresentSpecSample->SetShowsImages(true);

    connect(Options, &TTeachingOptions::Changed, this, [this] { TeachingOptionsChanged(); });
    Sound = AttachSound(this);

    // The Experiment window, from every chart's menu and by its key anywhere in the window.
    ActExperiment = new QAction(QStringLiteral("BF_Experiment..."), this);
    ActExperiment->setObjectName(QStringLiteral("ActExperiment"));
    ActExperiment->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E));
    ActExperiment->setShortcutContext(Qt::WindowShortcut);
    addAction(ActExperiment);
    connect(ActExperiment, &QAction::triggered, this, [this] { ShowExperiment(); });
    for (TChartTools* tools : AllChartTools()) {
        tools->Menu()->addSeparator();
        tools->Menu()->addAction(ActExperiment);
    }
    // Presentation mode: F11 and an entry at the end of every chart's menu.
    Presentation = new TPresentationMode(this);
}

void TForm1::SetSpectrumFrequencyTop(double mhz) {
    fPresentSpecSig->SetFrequencyTop(mhz);
    fPresentSpecSample->SetFrequencyTop(mhz);
    if (fRunCount > 0) RecalcAndShow();
}

TExperimentWindow* TForm1::Experiment() {
    if (!fExperiment) {
        fExperiment = new TExperimentWindow(this, [this](const QString& key) {
            return Translate(key.startsWith(QLatin1String("BF_")) ? key.mid(3) : key);
        });
        fExperiment->SetState(fExperimentState);
        // The chain around the sampler: filter, quantiser, weighting window, and how it is shown.
        fExperiment->AddPanel(QStringLiteral("BF_Signal Chain"), CreateChainPanel());
        // The sound of the signal: play and stop, what is heard, its volume, a WAV file.
        fExperiment->AddPanel(QStringLiteral("BF_Sound"), new TSoundPanel(Sound));
        connect(fExperiment, &TExperimentWindow::StateChanged, this, [this] {
            TakeExperimentState();
            SaveExperimentState();
        });
        connect(fExperiment, &TExperimentWindow::Closed, this, [this] {
            TakeExperimentState();
            fExperimentState.Open = false;
            SaveExperimentState();
        });
    }
    return fExperiment;
}

void TForm1::ShowExperiment() {
    TExperimentWindow* w = Experiment();
    if (!w->isVisible()) {
        w->adjustSize();
        const QScreen* s = screen();
        const QRect avail = s ? s->availableGeometry() : QRect();
        const std::optional<QPoint> stored = fExperimentState.Position;
        if (stored && avail.contains(*stored)) {
            w->move(*stored);
        } else {
            // Beside the main window, on the side where the screen has room.
            const QRect main = frameGeometry();
            QPoint p(main.right() + 8, main.top());
            if (!avail.isEmpty() && p.x() + w->width() > avail.right())
                p.setX(std::max(avail.left(), main.left() - 8 - w->width()));
            w->move(p);
        }
        w->show();
    } else {
        w->raise();
        w->activateWindow();
    }
    fExperimentState.Open = true;
    fExperimentState.Position = w->pos();
    SaveExperimentState();
}

void TForm1::TakeExperimentState() {
    TExperimentState s = fExperiment->State();
    s.Open = fExperimentState.Open;
    // A window not shown yet has no place of its own.
    if (!s.Position) s.Position = fExperimentState.Position;
    fExperimentState = s;
}

void TForm1::SaveExperimentState() {
    if (!fSaveOptions) return;
    QString message;
    if (!fExperimentState.SaveToUserSettings(
            &message, [this](const QString& k, const QStringList& a) { return Translate(k, a); }))
        std::fprintf(stderr, "sampling-theorem: %s\n", qPrintable(message));
}

std::vector<TChartTools*> TForm1::AllChartTools() const {
    return {ToolsSig, ToolsSpecSig, ToolsSample, ToolsSpecSample};
}

void TForm1::LoadTeachingOptions() {
    Options->LoadFromUserSettings();
    fExperimentState.LoadFromUserSettings();
    if (fExperiment) fExperiment->SetState(fExperimentState);
}

void TForm1::TeachingOptionsChanged() {
    if (fSaveOptions) {
        QString message;
        if (!Options->SaveToUserSettings(&message, [this](const QString& k, const QStringList& a) {
                return Translate(k, a);
            }))
            std::fprintf(stderr, "sampling-theorem: %s\n", qPrintable(message));
    }
    NLabAlias->setVisible(Options->AliasReadout());
    // In decibels the spectra show their power axis, with room for its labels; back in the
    // linear mode they get the designed layout again.
    const QString dbCaption = ToolsSpecSig->Tr(QStringLiteral("BF_Power [dB]"));
    fPresentSpecSig->SetPowerAxisInDb(Options->PowerInDb(), dbCaption);
    fPresentSpecSample->SetPowerAxisInDb(Options->PowerInDb(), dbCaption);
    // Before the first run there is nothing to redraw: the first show draws with the options.
    if (fRunCount > 0) RecalcAndShow();
}
