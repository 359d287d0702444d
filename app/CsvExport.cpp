#include "CsvExport.h"
#include "CommandLine.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <array>
#include <memory>

namespace {

// 17 significant digits give back the same double when read.
QByteArray Num(double v) {
    return QByteArray::number(v, 'g', 17);
}

QByteArray CurveCsv(const std::vector<TCurvePoint>& pts) {
    QByteArray b("t_ns,volts\n");
    b.reserve(pts.size() * 40 + 16);
    for (const TCurvePoint& p : pts) b += Num(p.T) + ',' + Num(p.Volts) + '\n';
    return b;
}

QByteArray SpectrumCsv(const std::vector<TSpectrumLine>& lines) {
    QByteArray b("line,MHz,power\n");
    b.reserve(lines.size() * 48 + 16);
    for (const TSpectrumLine& l : lines)
        b += QByteArray::number(l.Line) + ',' + Num(l.MHz) + ',' + Num(l.Power) + '\n';
    return b;
}

} // namespace

QString WriteRunCsv(const QString& dir, const TRunData& data) {
    const QFileInfo info(dir);
    if (!info.exists() || !info.isDir())
        return QStringLiteral("cannot write to \"%1\": no such directory").arg(ShownValue(dir));

    const std::array<std::pair<const char*, QByteArray>, 4> files = {{
        {"signal.csv", CurveCsv(data.Signal)},
        {"sampled.csv", CurveCsv(data.Sampled)},
        {"spectrum.csv", SpectrumCsv(data.Spectrum)},
        {"sampled-spectrum.csv", SpectrumCsv(data.SampledSpectrum)},
    }};
    // Each file goes to a temporary beside its target; only when all four are written are they
    // renamed into place, so a failure leaves no half-written file behind.
    std::array<std::unique_ptr<QSaveFile>, 4> out;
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
