#pragma once
// The component model shared by every control of the library.
//
// A component is a QObject (or QWidget) that also derives from TComponent. Its owner is its
// QObject parent and its Name is the objectName. Published properties are Q_PROPERTYs, so the
// translation walk and a stored-layout loader can reach them by name. Sub-objects that are not
// components (fonts, axis settings, labels, cross-hairs) are plain C++ objects and never appear
// among the QObject children.
//
// Creating a component from its stored layout means: construct it, call BeginLoading(), apply the
// stored property values in the stored order, then call Loaded(). While loading, components
// suppress painting and scaling; Loaded() is where they compute what depends on all settings.

#include <QImage>
#include <QObject>
#include <QString>
#include <functional>

class QWidget;

// Event handler types: the first argument is always the sending component.
using TNotifyEvent = std::function<void(QObject* Sender)>;

class TComponent {
public:
    virtual ~TComponent() = default;

    bool Loading() const { return fLoading; }
    bool Designing() const { return fDesigning; }
    void SetDesigning(bool designing) { fDesigning = designing; }

    void BeginLoading() { fLoading = true; }
    // Ends the loading phase. Overrides call the base first and then do their own work.
    virtual void Loaded() { fLoading = false; }

private:
    bool fLoading = false;
    bool fDesigning = false;
};

// The component's Name (its objectName) as a component's error messages show it.
QString ComponentName(const QObject* component);

// A window as it looks now, rendered off-screen at its size on the button-face colour, for
// pictures written without showing the window.
QImage RenderWindowImage(QWidget& window);

// Runs BeginLoading on construction and Loaded at the end of the scope, for code that applies a
// stored layout to a component.
class TLoadingScope {
public:
    explicit TLoadingScope(TComponent& c) : fComponent(c) { fComponent.BeginLoading(); }
    ~TLoadingScope() { fComponent.Loaded(); }
    TLoadingScope(const TLoadingScope&) = delete;
    TLoadingScope& operator=(const TLoadingScope&) = delete;

private:
    TComponent& fComponent;
};
