// The contact lookup after a full load: 2,000 contacts with three numbers each, and
// for each of 1,000 conversations the walk of the table with NameFitsContact and
// ContactMatchesAddress. Run on demand:
//   cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DZV_BENCH=ON
//   cmake --build build-bench --target contacts_bench && build-bench/bench/contacts/contacts_bench
#include "contacts/contactmatching.h"
#include "contacts/contactsloader.h"
#include "platform/pim/contactsapp.h"
#include "platform/pim/pimvolumewriter.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace zv;

namespace {

constexpr int kContacts = 2000;
constexpr int kConversations = 1000;

QString FirstName(int i) { return QStringLiteral("Given%1x").arg(i % 400); }
QString LastName(int i) { return QStringLiteral("Family%1y").arg(i % 500); }
QString Mobile(int i) { return QStringLiteral("+44 7700 %1").arg(100000 + i); }

struct Device {
    QTemporaryDir dir;
    QString volume;
    ContactTable table;
    std::unique_ptr<ContactsApp> app;

    // `sharedFirstNames`: every contact's first name is one of twenty and it has no
    // last name, so each conversation name fits about a hundred contacts and the
    // number comparison runs for each of them: the rule's worst case.
    explicit Device(bool sharedFirstNames)
    {
        volume = dir.filePath("pim.vol");
        PimVolumeWriter writer;
        writer.Open(volume);
        writer.Begin();
        for (int i = 0; i < kContacts; ++i) {
            PimContactRecord r;
            r.firstName = sharedFirstNames ? QStringLiteral("Name%1z").arg(i % 20) : FirstName(i);
            r.lastName = sharedFirstNames ? QString() : LastName(i);
            r.sortName = r.lastName + QLatin1String(", ") + r.firstName;
            r.homeTelephoneNumber = QStringLiteral("+44 20 7946 %1").arg(1000 + i);
            r.mobileTelephoneNumber = Mobile(i);
            r.businessTelephoneNumber = QStringLiteral("(0161) 496 %1").arg(2000 + i);
            writer.AddContact(r);
        }
        writer.Commit();
        LoadContacts(volume, table, nullptr, nullptr);
        ContactsApp::Create(volume, nullptr, app);
        app->Logon();
    }
};

struct ConversationKey {
    QString name;
    QString number;
};

// Four in five conversations belong to a contact (name as the store gives it and the
// mobile number without its country code); the rest are strangers, named by their number.
std::vector<ConversationKey> Conversations(bool sharedFirstNames)
{
    std::vector<ConversationKey> list;
    for (int c = 0; c < kConversations; ++c) {
        const int i = (c * 7) % kContacts;
        if (c % 5 == 4) {
            const QString number = QStringLiteral("07911 %1").arg(300000 + c);
            list.push_back({number, number});
            continue;
        }
        const QString name = sharedFirstNames ? QStringLiteral("Name%1z").arg(i % 20)
                                              : FirstName(i) + QLatin1Char(' ') + LastName(i);
        list.push_back({name, QStringLiteral("7700 %1").arg(100000 + i)});
    }
    return list;
}

void Lookup(benchmark::State &state, bool sharedFirstNames)
{
    Device device(sharedFirstNames);
    const std::vector<ConversationKey> conversations = Conversations(sharedFirstNames);
    int found = 0;
    for (auto _ : state) {
        found = 0;
        for (const ConversationKey &c : conversations)
            found += FindContactForAddress(device.table, device.app.get(), c.name, c.number).index >= 0;
        benchmark::DoNotOptimize(found);
    }
    state.counters["matched"] = found;
    state.counters["s_per_conversation"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * kConversations, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_LookUpAllContacts(benchmark::State &state) { Lookup(state, false); }
void BM_LookUpAllContacts_ManyNameFits(benchmark::State &state) { Lookup(state, true); }

void BM_LoadContacts(benchmark::State &state)
{
    Device device(false);
    for (auto _ : state) {
        ContactTable table;
        LoadContacts(device.volume, table, nullptr, nullptr);
        benchmark::DoNotOptimize(table.Count());
    }
}

void BM_ContactMatchesAddress(benchmark::State &state)
{
    Device device(false);
    const QString address = QStringLiteral("07700100042");
    for (auto _ : state)
        benchmark::DoNotOptimize(ContactMatchesAddress(device.app.get(), device.table.At(42).id, address));
}

}  // namespace

BENCHMARK(BM_LookUpAllContacts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LookUpAllContacts_ManyNameFits)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadContacts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ContactMatchesAddress)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
