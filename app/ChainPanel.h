#pragma once
// TChainPanel: the controls of the signal chain around the sampler, a panel of its own for the
// Experiment window: the anti-aliasing filter in front of the sampler (kind, order, cut-off),
// the quantiser behind it (bits, with its resolution and theoretical SQNR as read-outs), the
// weighting window of both spectra (with Kaiser's beta), and the two display options that belong
// to the chain (the filtered signal over the original, the quantisation error over the sampled
// signal). The main window's CreateChainPanel builds one wired to the window.
//
// Texts are translation keys ("BF_..."), shown through a text mapper (by default the marker is
// only removed).

#include "simulation/SignalChain.h"

#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <vector>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QSpinBox;
class TTeachingOptions;

class TChainPanel : public QWidget {
    Q_OBJECT

public:
    // options (may be null: no display check boxes take effect) must outlive the panel or be
    // its parent's; the check boxes follow it both ways.
    explicit TChainPanel(TTeachingOptions* options, QWidget* parent = nullptr);
    ~TChainPanel() override;

    // The chain the controls show.
    TChainSettings Chain() const;
    // Shows chain in the controls without announcing it.
    void SetChain(const TChainSettings& chain);

    void SetTextMapper(std::function<QString(const QString&)> mapper);

    // The controls, for the window's tests.
    QComboBox* FilterKind = nullptr; // Off, Butterworth, Bessel
    QSpinBox* FilterOrder = nullptr;
    QDoubleSpinBox* Cutoff = nullptr; // MHz
    QCheckBox* ShowFiltered = nullptr;
    QComboBox* Bits = nullptr; // Off, 1 .. 16
    QLabel* Resolution = nullptr;
    QLabel* Sqnr = nullptr;
    QCheckBox* ShowError = nullptr;
    QComboBox* Window = nullptr; // in the order of the enumeration
    QDoubleSpinBox* KaiserBeta = nullptr;

signals:
    // After the user changed the chain.
    void ChainChanged();

private:
    void Retranslate();
    void UpdateStates();
    void SyncOptions();
    void UserChange();

    QPointer<TTeachingOptions> fOptions;
    std::function<QString(const QString&)> fMapper;
    bool fQuiet = false;                                  // while the controls are set from outside
    std::vector<std::pair<QWidget*, QString>> fLabelKeys; // labels, group boxes, check boxes
    std::vector<QGroupBox*> fGroups;
    std::vector<std::pair<QLabel*, QLabel*>> fReadoutLabels; // read-out and its label
};
