// The contact chooser on a large address book: 5,000 contacts (Latin, Cyrillic, Greek
// and Han names) opened and drawn, and three letters of find-as-you-type, each key with
// the redraw it causes. Run on demand: scripts/bench.sh choosers
#include "dialogs/chooserlist.h"
#include "contacts/contacttable.h"
#include "dialogs/selectcontactdialog.h"
#include "render/rendercontext.h"
#include "settings/settings.h"

#include <QApplication>
#include <QKeyEvent>
#include <benchmark/benchmark.h>
#include <memory>

using namespace zv;

namespace {

constexpr int kContacts = 5000;

ContactTable MakeTable()
{
    static const QStringList stems = {QStringLiteral("Smith"), QStringLiteral("Jones"), QStringLiteral("Петров"),
                                      QStringLiteral("Παπαδόπουλος"), QStringLiteral("王"), QStringLiteral("Müller")};
    QStringList sortNames;
    for (int i = 0; i < kContacts; ++i)
        sortNames << stems[i % stems.size()] + QString::number(i);
    sortNames.sort(Qt::CaseInsensitive);
    ContactTable table;
    for (int i = 0; i < kContacts; ++i) {
        ContactEntry e;
        e.id = 0x80000000u + uint32_t(i + 1);
        e.lastName = sortNames[i];
        e.firstName = QStringLiteral("Given%1").arg(i % 97);
        e.sortName = e.lastName + QLatin1Char(' ') + e.firstName;
        table.Append(e);
    }
    return table;
}

struct Scene {
    Scene() : table(MakeTable())
    {
        owner.setFixedSize(240, 320);
        owner.show();
        context = MakeRenderContext(settings, QSize(240, 320));
    }
    QWidget owner;
    Settings settings;
    RenderContext context;
    ContactTable table;
};

// Made in main, after the application object and gone before it.
Scene *g_scene = nullptr;

Scene &TheScene() { return *g_scene; }

// From nothing to the chooser filled and drawn on screen.
void BM_OpenContactChooser(benchmark::State &state)
{
    Scene &s = TheScene();
    for (auto _ : state) {
        SelectContactDialog dialog(&s.owner, s.table, s.context, -1);
        dialog.show();
        dialog.repaint();
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(dialog.List()->CurrentItemData());
        state.PauseTiming();
        dialog.hide();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenContactChooser)->Unit(benchmark::kMillisecond);

// Three keys of find-as-you-type, each with its redraw; each iteration types "mül"
// into a fresh chooser (made outside the timing): the time is for the three keys.
void BM_TypeAheadKey(benchmark::State &state)
{
    Scene &s = TheScene();
    const QString letters = QStringLiteral("mül");
    for (auto _ : state) {
        state.PauseTiming();
        auto dialog = std::make_unique<SelectContactDialog>(&s.owner, s.table, s.context, -1);
        dialog->show();
        QCoreApplication::processEvents();
        state.ResumeTiming();
        for (const QChar c : letters) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QCoreApplication::sendEvent(dialog->List(), &press);
            dialog->List()->viewport()->repaint();
        }
        state.PauseTiming();
        if (dialog->List()->CurrentItemData() == -1)
            state.SkipWithError("nothing selected");
        dialog.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * letters.size());
}
BENCHMARK(BM_TypeAheadKey)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    auto scene = std::make_unique<Scene>();
    g_scene = scene.get();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_scene = nullptr;
    return 0;
}
