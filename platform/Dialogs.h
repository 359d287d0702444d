#pragma once
// Information dialogue with a single OK button. Tests replace the presenter so that nothing
// blocks on a modal window; the previous presenter is returned so it can be put back.

#include <QString>
#include <functional>

class QWidget;

using TInformationPresenter = std::function<void(QWidget* parent, const QString& message)>;

// The box's title is InformationTitle(parent).
void ShowInformation(QWidget* parent, const QString& message);
// The title of the top-level window that parent's window belongs to (through the windows that
// own it): the program's name as its main window shows it, in the language of its texts. The
// application's name without a parent or a title.
QString InformationTitle(const QWidget* parent);
TInformationPresenter SetInformationPresenter(TInformationPresenter presenter);
