#include "MnemonicCues.h"

#include <QApplication>
#include <QKeyEvent>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QWidget>

namespace {

bool gShown = false;

void SetShown(bool shown) {
    if (gShown == shown) return;
    gShown = shown;
    // The underlines are drawn by the labels and buttons themselves: repaint what is on screen.
    for (QWidget* w : QApplication::allWidgets())
        if (w->isVisible()) w->update();
}

class TMnemonicCueStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == SH_UnderlineShortcut && !gShown) return 0;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

// Shows the cues while Alt is held; anything that takes the keyboard away hides them.
class TAltWatcher : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease: {
            // A key event passes the window and each widget on its way up: the first one
            // decides, the others change nothing.
            const auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Alt) SetShown(event->type() == QEvent::KeyPress);
            break;
        }
        case QEvent::ApplicationDeactivate:
        case QEvent::WindowDeactivate:
            SetShown(false);
            break;
        default:
            break;
        }
        return false;
    }
};

} // namespace

void InstallMnemonicCues() {
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!app || dynamic_cast<TMnemonicCueStyle*>(QApplication::style())) return;
    // A fresh instance of the style in use (the platform's or the one chosen with -style) under
    // the wrapper; the wrapper owns it.
    QStyle* base = QStyleFactory::create(QApplication::style()->name());
    QApplication::setStyle(new TMnemonicCueStyle(base));
    app->installEventFilter(new TAltWatcher(app));
}

bool MnemonicCuesShown() {
    return gShown;
}
