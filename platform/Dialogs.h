#pragma once
// Information dialogue with a single OK button. Tests replace the presenter so that nothing
// blocks on a modal window; the previous presenter is returned so it can be put back.

#include <QString>
#include <functional>

class QWidget;

using TInformationPresenter = std::function<void(QWidget* parent, const QString& message)>;

void ShowInformation(QWidget* parent, const QString& message);
TInformationPresenter SetInformationPresenter(TInformationPresenter presenter);
