#include "Component.h"

QString ComponentName(const QObject* component) {
    return component ? component->objectName() : QString();
}
