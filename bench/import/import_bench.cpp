// What reading a hostile vCard file costs: one card whose ORG value is 40 MB of ';'
// (each separator once made a string of its own) and one with an oversized photo,
// beside an ordinary export of 2,000 cards. Reports the time and the process's peak
// resident memory after the runs (counter peak_rss_mb). Run on demand:
//   cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DZV_BENCH=ON
//   cmake --build build-bench --target import_bench && build-bench/bench/import/import_bench
#include "vcardreader.h"

#include <benchmark/benchmark.h>
#include <sys/resource.h>

namespace {

double PeakResidentMb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // Linux reports kilobytes
}

void Read(benchmark::State &state, const QByteArray &file)
{
    for (auto _ : state) {
        zvdev::VcardFile cards = zvdev::ReadVcards(file);
        benchmark::DoNotOptimize(cards);
    }
    state.SetBytesProcessed(state.iterations() * file.size());
    state.counters["file_mb"] = static_cast<double>(file.size()) / (1024.0 * 1024.0);
    state.counters["peak_rss_mb"] = PeakResidentMb();
}

void BM_HugeOrgValue(benchmark::State &state)
{
    const QByteArray file = "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Ann Doe\r\nORG:" + QByteArray(40 * 1000 * 1000, ';')
        + "\r\nTEL;TYPE=CELL:+15550001\r\nEND:VCARD\r\n";
    Read(state, file);
}
BENCHMARK(BM_HugeOrgValue)->Unit(benchmark::kMillisecond);

void BM_OversizedPhoto(benchmark::State &state)
{
    const QByteArray photo = "\xFF\xD8\xFF\xE0" + QByteArray(12 * 1024 * 1024, '\x11');
    const QByteArray file = "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Ann Doe\r\nPHOTO;ENCODING=b;TYPE=JPEG:" + photo.toBase64()
        + "\r\nTEL;TYPE=CELL:+15550001\r\nEND:VCARD\r\n";
    Read(state, file);
}
BENCHMARK(BM_OversizedPhoto)->Unit(benchmark::kMillisecond);

void BM_OrdinaryExport(benchmark::State &state)
{
    QByteArray file;
    for (int i = 0; i < 2000; ++i) {
        file += "BEGIN:VCARD\r\nVERSION:2.1\r\nN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:M=C3=BCller" + QByteArray::number(i)
            + ";J=C3=BCrgen;;;\r\nTEL;CELL:+49 170 " + QByteArray::number(100000 + i)
            + "\r\nTEL;HOME:+49 30 1111\r\nEMAIL;INTERNET:j" + QByteArray::number(i) + "@ex.de\r\nEND:VCARD\r\n";
    }
    Read(state, file);
}
BENCHMARK(BM_OrdinaryExport)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
