/*
 * Builds the chain's controls in three group boxes, writes a TChainSettings into them with
 * SetChain and reads one back with Chain. Every label, group box and check box is stored with its
 * translation key in fLabelKeys, so Retranslate can rebuild all texts whenever the mapper changes.
 * Each edit of a control goes through UserChange, which refreshes the enabled states and the
 * quantiser read-outs and emits ChainChanged unless fQuiet is set. The two display check boxes
 * mirror TTeachingOptions both ways: a toggle writes to the options, and the options' Changed
 * signal sets the boxes back with their signals blocked.
 */
#include "ChainPanel.h"

#include "TeachingOptions.h"
#include "simulation/Quantiser.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

const QString kMarker = QStringLiteral("BF_");

} // namespace

TChainPanel::TChainPanel(TTeachingOptions* options, QWidget* parent)
    : QWidget(parent), fOptions(options) {
    setObjectName(QStringLiteral("ChainPanel"));
    // The default mapper only strips the marker: "BF_Bits" becomes "Bits", and text without the
    // marker is returned unchanged.
    fMapper = [](const QString& text) {
        return text.startsWith(kMarker) ? text.mid(kMarker.size()) : text;
    };
    auto* column = new QVBoxLayout(this);
    // Records the box's title key and returns the grid that lays out the box's contents.
    auto group = [&](const char* key) {
        auto* box = new QGroupBox(this);
        fLabelKeys.emplace_back(box, QString::fromLatin1(key));
        fGroups.push_back(box);
        column->addWidget(box);
        return new QGridLayout(box);
    };
    auto label = [&](QGridLayout* grid, const char* key, int row, int col) {
        auto* l = new QLabel(this);
        fLabelKeys.emplace_back(l, QString::fromLatin1(key));
        grid->addWidget(l, row, col);
        return l;
    };
    auto check = [&](QGridLayout* grid, const char* key, int row) {
        auto* c = new QCheckBox(this);
        fLabelKeys.emplace_back(c, QString::fromLatin1(key));
        // The check box spans all four columns of the grid's two label and field pairs.
        grid->addWidget(c, row, 0, 1, 4);
        return c;
    };

    // The filter in front of the sampler.
    QGridLayout* f = group("BF_Anti-aliasing Filter");
    QLabel* kindLabel = label(f, "BF_Kind", 0, 0);
    FilterKind = new QComboBox(this);
    // The items start empty and Retranslate fills them. Their order has to match the TFilterKind
    // values, because Chain and SetChain use the index as the kind.
    FilterKind->addItems({QString(), QString(), QString()}); // Off, Butterworth, Bessel
    f->addWidget(FilterKind, 0, 1);
    QLabel* orderLabel = label(f, "BF_Order", 0, 2);
    FilterOrder = new QSpinBox(this);
    FilterOrder->setRange(kMinFilterOrder, kMaxFilterOrder);
    f->addWidget(FilterOrder, 0, 3);
    QLabel* cutoffLabel = label(f, "BF_Cut-off", 1, 0);
    Cutoff = new QDoubleSpinBox(this);
    Cutoff->setRange(kMinCutoffMHz, kMaxCutoffMHz);
    Cutoff->setDecimals(1);
    Cutoff->setStepType(QAbstractSpinBox::AdaptiveDecimalStepType);
    Cutoff->setSuffix(QStringLiteral(" MHz"));
    f->addWidget(Cutoff, 1, 1);
    ShowFiltered = check(f, "BF_Show the filtered signal", 2);

    // The converter behind it.
    QGridLayout* q = group("BF_Quantiser (-5 V .. +5 V)");
    QLabel* bitsLabel = label(q, "BF_Bits", 0, 0);
    Bits = new QComboBox(this);
    Bits->addItem(QString()); // Off
    // Chain and SetChain treat the item index as the bit count, so item b must hold b bits: Off at
    // index 0, then one item for each count from kMinBits to kMaxBits.
    for (int b = kMinBits; b <= kMaxBits; ++b) Bits->addItem(QString::number(b));
    q->addWidget(Bits, 0, 1);
    QLabel* resolutionLabel = label(q, "BF_Resolution", 1, 0);
    Resolution = new QLabel(this);
    q->addWidget(Resolution, 1, 1);
    QLabel* sqnrLabel = label(q, "BF_SQNR (theoretical)", 1, 2);
    Sqnr = new QLabel(this);
    q->addWidget(Sqnr, 1, 3);
    ShowError = check(q, "BF_Show the quantisation error", 2);

    // The window of both spectra.
    QGridLayout* w = group("BF_Weighting Window of Both Spectra");
    QLabel* windowLabel = label(w, "BF_Window", 0, 0);
    Window = new QComboBox(this);
    // One item for each window from 0 to kLastWeightingWindow; the index is the enumeration value.
    for (int i = 0; i <= kLastWeightingWindow; ++i) Window->addItem(QString());
    w->addWidget(Window, 0, 1);
    QLabel* betaLabel = label(w, "BF_Kaiser beta", 0, 2);
    KaiserBeta = new QDoubleSpinBox(this);
    KaiserBeta->setRange(0, kMaxKaiserBeta);
    KaiserBeta->setDecimals(1);
    KaiserBeta->setSingleStep(0.5);
    w->addWidget(KaiserBeta, 0, 3);
    column->addStretch(1);
    // Each field is named by its label, for screen readers and for the label's access key.
    kindLabel->setBuddy(FilterKind);
    orderLabel->setBuddy(FilterOrder);
    cutoffLabel->setBuddy(Cutoff);
    bitsLabel->setBuddy(Bits);
    windowLabel->setBuddy(Window);
    betaLabel->setBuddy(KaiserBeta);
    // The two read-outs are plain texts; a screen reader names them as their labels do.
    fReadoutLabels = {{Resolution, resolutionLabel}, {Sqnr, sqnrLabel}};

    // Defaults are set before any signal is connected, so building the panel emits no
    // ChainChanged. Retranslate then fills the empty item texts, and SyncOptions sets the check
    // boxes.
    SetChain(TChainSettings{});
    Retranslate();
    SyncOptions();

    connect(FilterKind, &QComboBox::currentIndexChanged, this, &TChainPanel::UserChange);
    connect(FilterOrder, &QSpinBox::valueChanged, this, &TChainPanel::UserChange);
    connect(Cutoff, &QDoubleSpinBox::valueChanged, this, &TChainPanel::UserChange);
    connect(Bits, &QComboBox::currentIndexChanged, this, &TChainPanel::UserChange);
    connect(Window, &QComboBox::currentIndexChanged, this, &TChainPanel::UserChange);
    connect(KaiserBeta, &QDoubleSpinBox::valueChanged, this, &TChainPanel::UserChange);
    // Without options the two check boxes stay unconnected and change nothing.
    if (fOptions) {
        connect(ShowFiltered, &QCheckBox::toggled, this, [this](bool on) {
            // The QPointer becomes null if the options object is destroyed before the panel, so it
            // is checked again on every toggle.
            if (fOptions) fOptions->SetFilteredCurve(on);
        });
        connect(ShowError, &QCheckBox::toggled, this, [this](bool on) {
            if (fOptions) fOptions->SetQuantisationError(on);
        });
        connect(fOptions, &TTeachingOptions::Changed, this, &TChainPanel::SyncOptions);
    }
}

TChainPanel::~TChainPanel() = default;

TChainSettings TChainPanel::Chain() const {
    TChainSettings c;
    // currentIndex is -1 when a box has no current item; max(0, ...) reads that as item 0, which
    // is Off here.
    c.Filter.Kind = TFilterKind(std::max(0, FilterKind->currentIndex()));
    c.Filter.Order = FilterOrder->value();
    c.Filter.CutoffMHz = Cutoff->value();
    c.Bits = std::max(0, Bits->currentIndex()); // item 0 is Off, item b is b bits
    c.Window = TFastFourierWgtWin(std::max(0, Window->currentIndex()));
    c.KaiserBeta = KaiserBeta->value();
    return c;
}

void TChainPanel::SetChain(const TChainSettings& chain) {
    // Each setter below fires its change signal into UserChange; fQuiet keeps those calls from
    // emitting, and the states are updated once at the end.
    fQuiet = true;
    // A value outside the list falls back to item 0. For example, Bits 20 shows Off instead of
    // leaving the previous selection in place.
    FilterKind->setCurrentIndex(chain.Filter.Kind <= fkBessel ? int(chain.Filter.Kind) : 0);
    // The spin boxes clamp values outside their ranges, so Chain can read back something different
    // from what was passed in.
    FilterOrder->setValue(chain.Filter.Order);
    Cutoff->setValue(chain.Filter.CutoffMHz);
    Bits->setCurrentIndex(chain.Bits >= kMinBits && chain.Bits <= kMaxBits ? chain.Bits : 0);
    Window->setCurrentIndex(chain.Window <= kLastWeightingWindow ? int(chain.Window) : 0);
    KaiserBeta->setValue(chain.KaiserBeta);
    fQuiet = false;
    UpdateStates();
}

void TChainPanel::SetTextMapper(std::function<QString(const QString&)> mapper) {
    if (!mapper) return;
    fMapper = std::move(mapper);
    Retranslate();
}

// Runs on every control change, also while fQuiet is set, so the enabled states and read-outs
// always match the controls.
void TChainPanel::UserChange() {
    UpdateStates();
    if (!fQuiet) emit ChainChanged();
}

void TChainPanel::UpdateStates() {
    const TChainSettings c = Chain();
    // Order, cut-off and the filtered-signal display only matter while a filter is active, so they
    // are greyed otherwise.
    const bool filter = c.Filter.Active();
    FilterOrder->setEnabled(filter);
    Cutoff->setEnabled(filter);
    ShowFiltered->setEnabled(filter);
    const bool quantiser = c.Bits > 0;
    ShowError->setEnabled(quantiser);
    // The read-outs of the quantiser: one step, and the SQNR of a full-scale sine.
    Resolution->setText(QuantiserStepText(c.Bits));
    // With Bits at Off (0) the SQNR reads "-"; otherwise it shows the value with two decimals
    // followed by " dB".
    Sqnr->setText(quantiser ? QStringLiteral("%1 dB").arg(TheoreticalSqnrDb(c.Bits), 0, 'f', 2)
                            : QStringLiteral("-"));
    KaiserBeta->setEnabled(c.Window == fwKaiser);
}

void TChainPanel::SyncOptions() {
    if (!fOptions) return;
    // Without the blockers, setChecked would fire toggled and write each value straight back into
    // the options.
    const QSignalBlocker a(ShowFiltered), b(ShowError);
    ShowFiltered->setChecked(fOptions->FilteredCurve());
    ShowError->setChecked(fOptions->QuantisationError());
}

void TChainPanel::Retranslate() {
    // Labels, group boxes and check boxes each set their text through a different call, so the
    // widget's type chooses which one is used.
    for (const auto& [widget, key] : fLabelKeys) {
        const QString text = fMapper(key);
        if (auto* l = qobject_cast<QLabel*>(widget))
            l->setText(text);
        else if (auto* g = qobject_cast<QGroupBox*>(widget))
            g->setTitle(text);
        else if (auto* c = qobject_cast<QCheckBox*>(widget))
            c->setText(text);
    }
    // One "Off" text serves both the filter kind and the bits box.
    const QString off = fMapper(QStringLiteral("BF_Off"));
    FilterKind->setItemText(0, off);
    FilterKind->setItemText(1, fMapper(QStringLiteral("BF_Butterworth")));
    FilterKind->setItemText(2, fMapper(QStringLiteral("BF_Bessel")));
    Bits->setItemText(0, off);
    for (int i = 0; i <= kLastWeightingWindow; ++i)
        Window->setItemText(i, fMapper(WindowTitleKey(TFastFourierWgtWin(i))));
    // This has to come after the loop above so that it picks up the label texts that were just
    // translated.
    for (const auto& [value, label] : fReadoutLabels) value->setAccessibleName(label->text());
}
