#include "AppTestSupport.h"

std::unique_ptr<TForm1> Drawn(int signal, int period) {
    TFormStart start;
    start.MultiStart = true;
    auto form = std::make_unique<TForm1>(start);
    form->ShowAboutModal = nullptr;
    form->ApplyStartOptions(signal, period, true);
    form->FormShow(form.get());
    return form;
}
