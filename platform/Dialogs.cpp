#include "Dialogs.h"

#include <QApplication>
#include <QMessageBox>

namespace {
TInformationPresenter& Presenter() {
    static TInformationPresenter presenter;
    return presenter;
}
} // namespace

void ShowInformation(QWidget* parent, const QString& message) {
    if (Presenter()) {
        Presenter()(parent, message);
        return;
    }
    QMessageBox::information(parent, QApplication::applicationName(), message, QMessageBox::Ok);
}

TInformationPresenter SetInformationPresenter(TInformationPresenter presenter) {
    TInformationPresenter old = std::move(Presenter());
    Presenter() = std::move(presenter);
    return old;
}
