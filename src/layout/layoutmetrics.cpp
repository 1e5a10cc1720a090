/*
 * Builds the pixel sizes for a screen. The struct's defaults are the medium sizes, and ForScreen
 * overrides only what differs on small and large screens, plus the medium landscape row height.
 * ListRowHeight and OfferedFontHeights then read the chosen fields.
 */
#include "layout/layoutmetrics.h"

#include "resources/controlids.h"
#include "settings/settings.h"

namespace zv {
namespace {

constexpr uint32_t kFontHeights[] = {16, 18, 20};
constexpr uint32_t kLargeFontHeights[] = {22, 24, 26, 28};

}  // namespace

LayoutMetrics LayoutMetrics::ForScreen(QSize screen)
{
    LayoutMetrics m;
    m.screenClass = ClassifyScreen(screen);
    switch (m.screenClass) {
    case ScreenClass::Small:
        m.conversationRowHeight = 45;
        m.messageRowHeight = 45;
        m.dialogRowHeight = 20;
        m.numberTypeIconSize = 8;
        m.conversationLineGap = 0;
        m.conversationTitleFitted = false;
        m.contactChooserIconSize = 16;
        break;
    case ScreenClass::Medium: {
        // A medium screen counts as landscape only when its height is at most 319 and its width at
        // least 241: 320x240 gives 46-pixel rows, and 240x320 gives 44.
        const bool portraitOrSquare = screen.height() > 319 || screen.width() < 241;
        m.conversationRowHeight = portraitOrSquare ? 44 : 46;
        // On medium screens message rows follow conversation rows, so both change together in
        // landscape.
        m.messageRowHeight = m.conversationRowHeight;
        break;
    }
    case ScreenClass::Large:
        m.titleFontHeight = 26;
        m.fontHeightDefault = 26;
        m.pictureSize = 70;
        m.headerPictureSize = 34;
        m.replyAreaHeight = 88;
        m.newMessageHeaderHeight = 80;
        m.messageViewHeaderHeight = 90;
        m.loadingPictureSize = 250;
        m.titleStripHeight = 36;
        m.titleStripFontHeight = 31;
        m.softKeyBarHeight = 44;
        m.softKeyMenuFontHeight = 28;
        m.conversationRowHeight = 76;
        m.conversationTitleTop = 10;
        m.conversationLineGap = 10;
        m.messageRowHeight = 80;
        m.dialogRowHeight = 46;
        m.numberTypeIconSize = 22;
        m.statusIconSize = 30;
        m.statusIconAdvance = 36;
        m.emoticonSize = 32;
        m.emoticonGap = 4;
        m.emoticonCentred = true;
        m.conversationTitleFitted = false;
        m.contactChooserIconSize = 44;
        m.dialogArtworkScale = 2;
        m.messageViewDateDrop = 8;
        m.messageBodyLeft = 12;
        m.messageBodyGap = 18;
        m.choiceHeaderFontHeight = 27;
        m.optionIconSize = 23;
        m.optionIconTop = 13;
        m.optionBoxInset = 36;
        m.optionTapInset = 40;
        m.optionChoiceExtra = 56;
        m.optionChoiceTextLeft = 25;
        m.optionRightArrowInset = 25;
        m.optionArrowTop = 9;
        break;
    }
    return m;
}

int LayoutMetrics::ListRowHeight(int listId, uint32_t oneLine) const
{
    if (listId == IDC_CONVERSATION_LIST)
        return conversationRowHeight;
    if (listId == IDC_MESSAGE_LIST)
        return oneLine != ONELINE_TWO_LINES ? oneLineRowHeight : messageRowHeight;
    // Every other id, known or not, gets the dialog row height.
    return dialogRowHeight;
}

std::span<const uint32_t> LayoutMetrics::OfferedFontHeights() const
{
    // Both tables are namespace-scope constant arrays, so the returned span stays valid after the
    // metrics object is gone.
    if (screenClass == ScreenClass::Large)
        return kLargeFontHeights;
    return kFontHeights;
}

}  // namespace zv
