/*
 * Picks the pixel height of owner-drawn list rows from the screen class, splitting the medium
 * class by orientation. ListRowHeight routes a control id to one of three row kinds; any id other
 * than the two lists gets the dialog height.
 */
#include "render/rowheights.h"

#include "platform/core/screenclass.h"
#include "resources/controlids.h"
#include "settings/settings.h"

namespace zv {

static int MediumHeight(QSize screen)
{
    // For example, 240x320 has a height above 319, giving 44; 240x240 has a width below 241,
    // giving 44; 320x240 meets neither test, giving 46.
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
    // Any ONELINE value other than the two-line mode gives single-line rows of 27, whatever the
    // screen class.
    if (oneLine != ONELINE_TWO_LINES)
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
    if (listId == IDC_CONVERSATION_LIST)
        return ConversationRowHeight(screen);
    if (listId == IDC_MESSAGE_LIST)
        return MessageRowHeight(screen, oneLine);
    return DialogRowHeight(screen);
}

}  // namespace zv
