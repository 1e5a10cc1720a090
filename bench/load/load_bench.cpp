// The full load at start-up on a large device, beside a plain SQLite scan of the same
// rows, and the peak memory of a process that does only the full load.
//   cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DZV_BENCH=ON -DZV_TESTS=OFF
//   cmake --build build-bench --target load_bench && build-bench/bench/load/load_bench
//
// The device: 2,000 contacts with three numbers each, and 50,000 messages in 1,000
// conversations (35,000 received, 15,000 sent, each with one recipient); 800 of the
// conversations' numbers belong to a contact, written with a country code in the
// messages and without one in the contacts.
// BM_PlainSqliteScan: the rows and values the load reads, with prepared statements.
// BM_FullLoad: store reading, grouping, contact lookup and sorting, as at start-up.
// Peak memory: a child process runs one full load and reports its peak resident size.
#include "largedevice.h"

#include <QApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <sys/resource.h>

using namespace zv;
using zvbench::FullLoad;

namespace {

struct TheDevice {
    QTemporaryDir dir;
    DeviceFolder device{dir.filePath(QStringLiteral("device"))};
    TheDevice() { zvbench::MakeLargeDevice(device); }
};

DeviceFolder &Device()
{
    static TheDevice once;
    return once.device;
}

void BM_PlainSqliteScan(benchmark::State &state)
{
    const QString path = Device().StorePath();
    int64_t rows = 0;
    for (auto _ : state)
        rows = zvbench::PlainSqliteScan(path);
    state.counters["rows"] = double(rows);
}
BENCHMARK(BM_PlainSqliteScan)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FullLoad(benchmark::State &state)
{
    const DeviceFolder &device = Device();
    int conversations = 0;
    for (auto _ : state)
        conversations = FullLoad(device);
    state.counters["conversations"] = conversations;
}
BENCHMARK(BM_FullLoad)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_FullLoadPeakMemory(benchmark::State &state)
{
    double peakMb = 0;
    for (auto _ : state) {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--load-only"), Device().Path()});
        child.waitForFinished(-1);
        peakMb = QString::fromLatin1(child.readAllStandardOutput()).trimmed().toDouble();
    }
    state.counters["peak_MB"] = peakMb;
}
BENCHMARK(BM_FullLoadPeakMemory)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc == 3 && QByteArray(argv[1]) == "--load-only") {
        FullLoad(DeviceFolder(QString::fromLocal8Bit(argv[2])));
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        std::printf("%.1f\n", double(usage.ru_maxrss) / 1024.0);
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
