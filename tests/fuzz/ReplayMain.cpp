// Replays saved inputs through the fuzz targets without libFuzzer, so that the ordinary test
// build keeps every corpus file and every past crash input fixed:
//
//   fuzz_replay TARGET DIR_OR_FILE...
//
// Every file under the given directories (recursively) goes through the target's entry point
// once. A directory that does not exist is an error, except for the optional crash folder
// (given after "--optional"). A broken property or a sanitizer report ends the program with a
// failure, naming the target and the file.
#include "FuzzSupport.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <cstring>

namespace {

QStringList FilesUnder(const QString& path) {
    if (QFileInfo(path).isFile()) return {path};
    QStringList files;
    QDirIterator it(path, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) files << it.next();
    files.sort();
    return files;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: fuzz_replay TARGET DIR_OR_FILE... [--optional DIR...]\n");
        return 2;
    }
    const TFuzzTarget* target = nullptr;
    for (const TFuzzTarget& t : FuzzTargets())
        if (std::strcmp(t.Name, argv[1]) == 0) target = &t;
    if (!target) {
        std::fprintf(stderr, "fuzz_replay: no target named \"%s\"\n", argv[1]);
        return 2;
    }
    int replayed = 0;
    bool optional = false;
    for (int i = 2; i < argc; ++i) {
        if (std::strcmp(argv[i], "--optional") == 0) {
            optional = true;
            continue;
        }
        const QString path = QString::fromLocal8Bit(argv[i]);
        if (!QFileInfo::exists(path)) {
            if (optional) continue;
            std::fprintf(stderr, "fuzz_replay: %s does not exist\n", argv[i]);
            return 2;
        }
        for (const QString& file : FilesUnder(path)) {
            QFile f(file);
            if (!f.open(QIODevice::ReadOnly)) {
                std::fprintf(stderr, "fuzz_replay: cannot read %s\n", qPrintable(file));
                return 2;
            }
            const QByteArray bytes = f.readAll();
            std::fprintf(stderr, "%s: %s (%lld bytes)\n", target->Name, qPrintable(file),
                         (long long)bytes.size());
            target->Run(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                        std::size_t(bytes.size()));
            ++replayed;
        }
    }
    if (replayed == 0) {
        std::fprintf(stderr, "fuzz_replay: no inputs for %s\n", target->Name);
        return 2;
    }
    std::printf("%s: %d inputs replayed\n", target->Name, replayed);
    return 0;
}
