// Times the library's PNG writer (into memory, as the helpers write) and encodePng at libdeflate levels
// 1 to 9 on each picture named on the command line, as the library reads it. Prints one line per picture
// and writer (milliseconds, the best of the repetitions; bytes), then the medians over the pictures.
#include "jobs/freeimagelibrary.h"
#include "jobs/imageprep.h"
#include "jobs/pngencoder.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <vector>

namespace {

// Each writer runs this many times on each picture and only the fastest run is kept, so one slow
// run does not set the figure.
constexpr int kRepetitions = 3;
constexpr int kLevels = 9;

struct Measure {
    double ms = 0;
    qsizetype bytes = 0;
};

Measure best(const std::function<QByteArray()>& encode) {
    // The time starts huge so that the first repetition always replaces it; the byte count is
    // simply that of the last repetition's output.
    Measure m{1e30, 0};
    for (int i = 0; i < kRepetitions; ++i) {
        QElapsedTimer timer;
        timer.start();
        m.bytes = encode().size();
        // Nanoseconds over 1e6 give milliseconds with fractions, e.g. 2 500 000 ns gives 2.5 ms.
        m.ms = std::min(m.ms, timer.nsecsElapsed() / 1e6);
    }
    return m;
}

// Takes the values by copy, so sorting leaves the caller's vector in its order. For example, {3,
// 1, 2} sorts to 1, 2, 3 and gives the middle 2; {4, 1, 3, 2} has no middle and gives (2 + 3) / 2
// = 2.5.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const auto library = FreeImageLibrary::bind(FreeImageLibrary::defaultCandidates({}));
    if (!library || argc < 2) {
        std::fprintf(stderr, "usage: vantorix-pngbench PICTURE... (needs libfreeimage.so.3)\n");
        return 2;
    }
    const FreeImageApi& api = library->api();
    std::map<QString, std::vector<double>> times;
    std::map<QString, std::vector<double>> sizes;
    std::printf("picture\twriter\tms\tbytes\tbytes/library\n");
    for (const QString& path : app.arguments().mid(1)) {
        const QByteArray name = QFile::encodeName(path);
        // The type is read from the file itself; FiUnload frees the bitmap through the same api
        // that loaded it.
        FiBitmap image(api.Load(api.GetFileType(name.constData(), 0), name.constData(), 0), FiUnload{&api});
        if (!image) {
            std::fprintf(stderr, "skipped, the library cannot read it: %s\n", name.constData());
            continue;
        }
        // "library" comes first in the list, so libraryBytes is set before any level's ratio is
        // worked out; the library's own ratio is 1.
        std::vector<std::pair<QString, std::function<QByteArray()>>> writers{
            {QStringLiteral("library"), [&] { return encodeInMemory(api, image.get(), FIF_PNG, 0); }}};
        for (int level = 1; level <= kLevels; ++level)
            writers.push_back({QStringLiteral("level %1").arg(level),
                               [&api, &image, level] { return encodePngAtLevel(api, image.get(), level); }});
        double libraryBytes = 0;
        for (const auto& [writer, encode] : writers) {
            const Measure m = best(encode);
            if (writer == QLatin1String("library"))
                libraryBytes = double(m.bytes);
            times[writer].push_back(m.ms);
            sizes[writer].push_back(double(m.bytes) / libraryBytes);
            std::printf("%s\t%s\t%.1f\t%lld\t%.4f\n", name.constData(), qPrintable(writer), m.ms,
                        static_cast<long long>(m.bytes), double(m.bytes) / libraryBytes);
        }
    }
    std::printf("\nwriter\tmedian ms\tmedian bytes/library\n");
    // std::map walks the writers in string order, so "level 1" to "level 9" print before
    // "library".
    for (const auto& [writer, ms] : times)
        std::printf("%s\t%.1f\t%.4f\n", qPrintable(writer), median(ms), median(sizes[writer]));
    return 0;
}
