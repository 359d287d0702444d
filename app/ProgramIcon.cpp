#include "ProgramIcon.h"

// The icon set lives in a resource of the program's static library, which registers it only
// when asked to.
static void InitIconResources() {
    Q_INIT_RESOURCE(icons);
}

QIcon ProgramIcon() {
    InitIconResources();
    QIcon icon;
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icons/sampling-theorem-%1.png").arg(size),
                     QSize(size, size));
    return icon;
}
