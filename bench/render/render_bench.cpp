// Opening a conversation of 5,000 messages in the variable format (measuring every
// item, then the first paint) and one scroll step with its repaint; opening one
// message of 100,000 characters, of words and without a single space.
// Aim: under 200 ms to open 5,000, under 16 ms per step, under 50 ms for the long one.
#include "bigconversation.h"

#include "contacts/contacticons.h"
#include "model/modeltables.h"
#include "render/rendercontext.h"
#include "render/zvmsglist.h"

#include <QApplication>
#include <QPixmap>
#include <benchmark/benchmark.h>

using namespace zv;
using zvbench::BigConversation;

namespace {

// One message of `length` characters: words of 3 to 9 letters, or one unbroken run.
Conversation LongMessage(int length, bool spaces)
{
    TextMessage m;
    QString body;
    body.reserve(length);
    for (int i = 0; body.size() < length; ++i) {
        body += QChar(u'a' + i % 26);
        if (spaces && i % 7 == 6 && body.size() < length)
            body += QLatin1Char(' ');
    }
    m.body = body;
    m.kind = MESSAGE_RECEIVED;
    m.time = SystemTime{2026, 4, 0, 17, 13, 7, 0, 0};
    Conversation c;
    c.firstName = QStringLiteral("Anna");
    c.contactId = -1;
    c.messages.Append(m);
    return c;
}

struct Scene {
    Settings settings;
    RenderContext context = MakeRenderContext(settings, {240, 320});
    ModelTables model;
    ZVMsgList list{model, context};
    explicit Scene(Conversation conversation = BigConversation(5000))
    {
        const ContactIcons icons = LoadContactIcons(context.metrics);
        UseSharedIcons(context, icons.defaultContactPicture, icons.numberTypeIcons, icons.emoticonIcons);
        model.conversations.Append(std::move(conversation));
        list.resize(240, 272);
    }
    void Open()
    {
        model.conversations.ResetCachedHeights();
        list.SetCurrentConversation(0);
        list.PrepareMessageList();
        list.SetSelectedMessage(model.conversations.At(0).messages.Count() - 1);
        list.ScrollToLastItem();
        benchmark::DoNotOptimize(list.grab());  // the first paint
    }
};

void BM_OpenConversation5000(benchmark::State &state)
{
    Scene scene;
    for (auto _ : state)
        scene.Open();
    state.SetLabel("measure 5000 items + first paint");
}
BENCHMARK(BM_OpenConversation5000)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_OpenLongMessage(benchmark::State &state)
{
    const bool spaces = state.range(0) != 0;
    Scene scene(LongMessage(100000, spaces));
    for (auto _ : state)
        scene.Open();
    state.SetLabel(spaces ? "100000 characters of words: measure + first paint"
                          : "100000 characters, no space: measure + first paint");
}
BENCHMARK(BM_OpenLongMessage)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_ScrollStep(benchmark::State &state)
{
    Scene scene;
    scene.Open();
    scene.list.ScrollToItem(0);
    for (auto _ : state) {
        if (!scene.list.ScrollLineDown(false)) {
            state.PauseTiming();
            scene.list.ScrollToItem(0);
            state.ResumeTiming();
        }
        benchmark::DoNotOptimize(scene.list.grab());  // the repaint of the step
    }
}
BENCHMARK(BM_ScrollStep)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
