#pragma once
// Shared pieces of the render tests: settings with a chosen
// theme, a context over them, and sample conversations.
#include "model/conversation.h"
#include "render/rendercontext.h"
#include "settings/settings.h"

#include <QImage>
#include <memory>

namespace zvtest {

/// Settings with colour theme `theme` (0-8) applied.
zv::Settings ThemedSettings(int theme);
/// A context for `settings` at `screen`, with every bitmap loaded (the shared icons too); `withPictures` gives contact
/// 7 a picture (a plain square) and every other contact none.
zv::RenderContext TestContext(const zv::Settings &settings, QSize screen, bool withPictures = false);
/// A message of `kind` with `body` at 2026-04-17 hh:mm.
zv::TextMessage MakeMessage(int kind, const QString &body, int hour = 13, int minute = 7, bool unread = false);
/// A chat of a dozen messages with emoticons, links and a long one.
zv::Conversation SampleConversation();
/// The colour of pixel (x, y) as a colour reference.
uint32_t PixelRef(const QImage &image, int x, int y);

}  // namespace zvtest
