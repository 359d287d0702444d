/*
 * Installs a key filter on a scroll bar or slider that catches unmodified arrow, page, Home and
 * End presses and sets the value itself, clamped to the slider's range. Other keys and events go
 * on to Qt. The filter object is a child of the slider, so it is deleted with it.
 */
#include "SliderKeys.h"

#include <QAbstractSlider>
#include <QEvent>
#include <QKeyEvent>
#include <algorithm>

namespace {

class TScrollBarKeys : public QObject {
public:
    TScrollBarKeys(QAbstractSlider* slider, int pageStep)
        : QObject(slider), fSlider(slider), fPageStep(pageStep) {
        slider->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != fSlider || event->type() != QEvent::KeyPress) return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->modifiers() & ~Qt::KeypadModifier) return false;
        // True when both flags are false, or both are true and cancel each other out.
        const bool rightIsMax = fSlider->invertedAppearance() == fSlider->isRightToLeft();
        const int single = fSlider->singleStep();
        // Held as a 64-bit value so that adding a step to a value near the int limits cannot
        // overflow before the clamp.
        qint64 target = fSlider->value();
        switch (key->key()) {
        case Qt::Key_Left:
            target += rightIsMax ? -single : single;
            break;
        case Qt::Key_Right:
            target += rightIsMax ? single : -single;
            break;
        case Qt::Key_Up:
            target -= single;
            break;
        case Qt::Key_Down:
            target += single;
            break;
        case Qt::Key_PageUp:
            target -= fPageStep;
            break;
        case Qt::Key_PageDown:
            target += fPageStep;
            break;
        case Qt::Key_Home:
            target = fSlider->minimum();
            break;
        case Qt::Key_End:
            target = fSlider->maximum();
            break;
        default:
            return false;
        }
        // Example: a value of 95, a maximum of 100 and a page step of 20 give a target of 115 for
        // PageDown, which is clamped to 100.
        fSlider->setValue(int(std::clamp<qint64>(target, fSlider->minimum(), fSlider->maximum())));
        event->accept();
        return true;
    }

private:
    QAbstractSlider* fSlider;
    int fPageStep;
};

} // namespace

void InstallScrollBarKeys(QAbstractSlider* slider, int pageStep) {
    if (slider) new TScrollBarKeys(slider, pageStep);
}
