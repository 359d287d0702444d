#pragma once
// EZOLError: base of the exceptions the component library raises. A component's message names
// it: Component "<Name>": <reason>.

#include <QString>
#include <stdexcept>

class EZOLError : public std::runtime_error {
public:
    explicit EZOLError(const QString& message)
        : std::runtime_error(message.toStdString()), fMessage(message) {}
    const QString& Message() const { return fMessage; }

    // The conventional text of a component's error.
    static QString ComponentMessage(const QString& componentName, const QString& reason) {
        return QStringLiteral("Component \"%1\": %2").arg(componentName, reason);
    }

private:
    QString fMessage;
};
