#pragma once
// Row heights reported to the owner-drawn list views, by screen class.
#include <QSize>
#include <cstdint>

namespace zv {

/// Conversation list (3000): 45 small, 76 large; medium 44 in portrait or square
/// (height above 319 or width below 241), else 46.
int ConversationRowHeight(QSize screen);
/// Message list in list form (3001): 27 with ONELINE not 0; otherwise 44/46 medium (as
/// above), 45 small, 80 large.
int MessageRowHeight(QSize screen, uint32_t oneLine);
/// The mail chooser (3003) and every owner-drawn dialog list: 26 medium, 20 small, 46 large.
int DialogRowHeight(QSize screen);
/// The height for the list with control id `listId`: 3000, 3001, or any other (dialog lists).
int ListRowHeight(int listId, QSize screen, uint32_t oneLine);

}  // namespace zv
