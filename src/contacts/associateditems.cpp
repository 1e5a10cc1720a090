/*
 * Finds the link words of a message and maps link kinds to icon indexes and back. One walker,
 * ForEachLink, flattens the text and cuts it at spaces. FindAssociatedItems collects every link it
 * visits, HasAssociatedItem stops at the first, and RunAssociatedItem hands a chosen item to the
 * Launcher according to its kind.
 */
#include "contacts/associateditems.h"

#include "contacts/flattenlines.h"
#include "platform/launcher/launcher.h"

namespace zv {
namespace {

// Calls `visit` with each link of the flattened text and its kind, in text order, until
// it answers false. Works on positions, so a long text is walked once.
template <typename Visit>
void ForEachLink(const QString &text, Visit visit)
{
    // The text is flattened on a copy, so the caller's text is left as it was.
    QString flat = text;
    FlattenLines(flat);
    const QChar space(QLatin1Char(' '));
    qsizetype begin = 0;
    for (;;) {
        const qsizetype end = flat.indexOf(space, begin);
        const bool last = end < 0;
        // For "call +1555 now" the words are "call", "+1555" and finally "now"; two spaces in a
        // row give an empty word, which is skipped.
        QString word = flat.mid(begin, last ? flat.size() - begin : end - begin);
        if (!last)
            word = word.trimmed();  // the last word is classified as it stands
        if (!word.isEmpty()) {
            const LinkKind kind = ClassifyWord(word);
            if (kind != LINK_NONE && !visit(std::move(word), kind))
                return;
        }
        if (last)
            return;
        begin = end + 1;
    }
}

}  // namespace

int AssociatedItemIcon(LinkKind kind)
{
    switch (kind) {
    case LINK_PHONE:
        return ICON_ASSOCIATED_PHONE;
    case LINK_EMAIL:
        return ICON_ASSOCIATED_EMAIL;
    case LINK_WEB:
        return ICON_ASSOCIATED_WEB;
    case LINK_NONE:
        break;
    }
    // LINK_NONE, or any value outside the enum, ends up here and gives -1.
    return -1;
}

LinkKind AssociatedItemKind(int icon)
{
    switch (icon) {
    case ICON_ASSOCIATED_PHONE:
        return LINK_PHONE;
    case ICON_ASSOCIATED_EMAIL:
        return LINK_EMAIL;
    case ICON_ASSOCIATED_WEB:
        return LINK_WEB;
    default:
        return LINK_NONE;
    }
}

QList<AssociatedItem> FindAssociatedItems(const QString &text)
{
    QList<AssociatedItem> items;
    // The visitor always answers true, so every link is collected.
    ForEachLink(text, [&items](QString word, LinkKind kind) {
        items.append(AssociatedItem{std::move(word), kind});
        return true;
    });
    return items;
}

bool HasAssociatedItem(const QString &text)
{
    bool found = false;
    // Answering false stops ForEachLink after the first link, so the rest of a long text is never
    // classified.
    ForEachLink(text, [&found](QString, LinkKind) {
        found = true;
        return false;
    });
    return found;
}

void RunAssociatedItem(Launcher &launcher, const AssociatedItem &item)
{
    const QString word = item.word.left(kAssociatedWordMax);
    switch (item.kind) {
    case LINK_PHONE:
        launcher.PlaceCall(word);
        break;
    case LINK_EMAIL:
        launcher.OpenEmailAddress(word);
        break;
    case LINK_WEB:
        launcher.OpenWebAddress(word);
        break;
    case LINK_NONE:
        break;
    }
}

}  // namespace zv
