#include "SliderKeys.h"

#include <QAbstractSlider>
#include <QEvent>
#include <QKeyEvent>
#include <algorithm>

namespace {

class TPageKeyStep : public QObject {
public:
    TPageKeyStep(QAbstractSlider* slider, int step)
        : QObject(slider), fSlider(slider), fStep(step) {
        slider->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != fSlider || event->type() != QEvent::KeyPress) return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->modifiers() & ~Qt::KeypadModifier) return false;
        int direction = 0;
        if (key->key() == Qt::Key_PageUp)
            direction = 1;
        else if (key->key() == Qt::Key_PageDown)
            direction = -1;
        else
            return false;
        if (fSlider->invertedControls()) direction = -direction;
        const qint64 target = qint64(fSlider->value()) + qint64(direction) * fStep;
        fSlider->setValue(int(std::clamp<qint64>(target, fSlider->minimum(), fSlider->maximum())));
        event->accept();
        return true;
    }

private:
    QAbstractSlider* fSlider;
    int fStep;
};

} // namespace

void InstallPageKeyStep(QAbstractSlider* slider, int step) {
    if (slider) new TPageKeyStep(slider, step);
}
