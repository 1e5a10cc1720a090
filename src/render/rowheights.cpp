#include "render/rowheights.h"

#include "platform/core/screenclass.h"

namespace zv {

static int MediumHeight(QSize screen)
{
    const bool portraitOrSquare = screen.height() > 319 || screen.width() < 241;
    return portraitOrSquare ? 44 : 46;
}

int ConversationRowHeight(QSize screen)
{
    switch (ClassifyScreen(screen)) {
    case ScreenClass::Small: return 45;
    case ScreenClass::Large: return 76;
    case ScreenClass::Medium: break;
    }
    return MediumHeight(screen);
}

int MessageRowHeight(QSize screen, uint32_t oneLine)
{
    if (oneLine != 0)
        return 27;
    switch (ClassifyScreen(screen)) {
    case ScreenClass::Small: return 45;
    case ScreenClass::Large: return 80;
    case ScreenClass::Medium: break;
    }
    return MediumHeight(screen);
}

int DialogRowHeight(QSize screen)
{
    switch (ClassifyScreen(screen)) {
    case ScreenClass::Small: return 20;
    case ScreenClass::Large: return 46;
    case ScreenClass::Medium: break;
    }
    return 26;
}

int ListRowHeight(int listId, QSize screen, uint32_t oneLine)
{
    if (listId == 3000)
        return ConversationRowHeight(screen);
    if (listId == 3001)
        return MessageRowHeight(screen, oneLine);
    return DialogRowHeight(screen);
}

}  // namespace zv
