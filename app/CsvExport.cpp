/*
 * Builds the five CSV texts of a run in memory and writes each through a QSaveFile into an
 * existing directory. Commits happen only once every write has succeeded. Messages quote their
 * values in escaped form and use the caller's texts, or English keys when there are none.
 */
#include "CsvExport.h"
#include "CommandLine.h"
#include "translation/TextRules.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <array>
#include <memory>

QString WriteRunCsv(const QString& dir, const TRunData& data, const TMessageTexts& texts) {
    // Escapes each value with ShownValue so the message stays on one line, then translates the key
    // with texts, or fills the values into the English key.
    const auto say = [&texts](const char* key, const QStringList& args) {
        QStringList shown;
        for (const QString& a : args) shown << ShownValue(a);
        const QString k = QString::fromLatin1(key);
        return texts ? texts(k, shown) : SubstituteArgs(k, shown);
    };
    const QFileInfo info(dir);
    // A missing path and a path naming a file both report that the directory does not exist.
    if (!info.exists() || !info.isDir()) return say(kNoSuchDirectoryMessage, {dir});

    const std::array<std::pair<const char*, QByteArray>, 5> files = {{
        {"signal.csv", CurveCsv(data.Signal)},
        {"sampled.csv", CurveCsv(data.Sampled)},
        {"spectrum.csv", SpectrumCsv(data.Spectrum)},
        {"sampled-spectrum.csv", SpectrumCsv(data.SampledSpectrum)},
        {"parameters.csv", ParametersCsv(data.Parameters)},
    }};
    // Each file goes to a temporary beside its target; only when all are written are they
    // renamed into place, so a failure leaves no half-written file behind.
    std::array<std::unique_ptr<QSaveFile>, 5> out;
    for (size_t i = 0; i < files.size(); ++i) {
        const QString path = QDir(dir).filePath(QString::fromLatin1(files[i].first));
        out[i] = std::make_unique<QSaveFile>(path);
        // A short write counts as a failure. The reason is read before cancelWriting discards the
        // temporaries of every file opened so far.
        if (!out[i]->open(QIODevice::WriteOnly) ||
            out[i]->write(files[i].second) != files[i].second.size()) {
            const QString why = out[i]->errorString();
            for (auto& f : out)
                if (f) f->cancelWriting();
            return say(kCannotWriteMessage, {path, why});
        }
    }
    // Commits run in file order; the first that fails ends the loop with its file and reason.
    for (auto& f : out)
        if (!f->commit()) return say(kCannotWriteMessage, {f->fileName(), f->errorString()});
    return QString();
}
