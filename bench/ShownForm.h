#pragma once
// The main window as a measuring run builds it: it takes no single-instance lock, shows no about
// box, and has had its first show (the first run drawn).
#include "app/MainForm.h"

#include <memory>

inline std::unique_ptr<TForm1> ShownForm() {
    TFormStart start;
    start.MultiStart = true;
    auto form = std::make_unique<TForm1>(start);
    form->ShowAboutModal = nullptr;
    form->FormShow(form.get());
    return form;
}
