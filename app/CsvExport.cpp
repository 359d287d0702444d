#include "CsvExport.h"
#include "CommandLine.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <array>
#include <memory>

QString WriteRunCsv(const QString& dir, const TRunData& data) {
    const QFileInfo info(dir);
    if (!info.exists() || !info.isDir())
        return QStringLiteral("cannot write to \"%1\": no such directory").arg(ShownValue(dir));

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
        if (!out[i]->open(QIODevice::WriteOnly) ||
            out[i]->write(files[i].second) != files[i].second.size()) {
            const QString why = out[i]->errorString();
            for (auto& f : out)
                if (f) f->cancelWriting();
            return QStringLiteral("cannot write \"%1\": %2").arg(ShownValue(path), why);
        }
    }
    for (auto& f : out)
        if (!f->commit())
            return QStringLiteral("cannot write \"%1\": %2")
                .arg(ShownValue(f->fileName()), f->errorString());
    return QString();
}
