#include "Dialogs.h"

#include <QApplication>
#include <QMessageBox>

namespace {
TInformationPresenter& Presenter() {
    static TInformationPresenter presenter;
    return presenter;
}
} // namespace

QString InformationTitle(const QWidget* parent) {
    // The title of the program's main window, which carries the program's name in the language
    // of its texts; the window a box belongs to may be a dialogue or a tool window of it.
    const QWidget* top = parent ? parent->window() : nullptr;
    while (top && top->parentWidget()) top = top->parentWidget()->window();
    if (top && !top->windowTitle().isEmpty()) return top->windowTitle();
    return QApplication::applicationName();
}

void ShowInformation(QWidget* parent, const QString& message) {
    if (Presenter()) {
        Presenter()(parent, message);
        return;
    }
    QMessageBox::information(parent, InformationTitle(parent), message, QMessageBox::Ok);
}

TInformationPresenter SetInformationPresenter(TInformationPresenter presenter) {
    TInformationPresenter old = std::move(Presenter());
    Presenter() = std::move(presenter);
    return old;
}
