/*
 * Holds the quick texts in memory and joins them to the file functions. A load takes the defaults,
 * a refusal or the parsed contents, depending on what ReadQuickTextFile found. A save formats the
 * whole list and replaces the file. The m_unreadable flag set by a load gates every later change
 * and save through CanChange.
 */
#include "compose/quicktextlist.h"

#include "compose/onelinetext.h"
#include "compose/quicktextfile.h"

#include <utility>

namespace zv {

QStringList QuickTextList::DefaultTexts()
{
    return {QStringLiteral("Are you Around?"), QStringLiteral("Call "), QStringLiteral("lol"),
            QStringLiteral("Sounds good")};
}

QuickTextList::QuickTextList(QString path, FaultPlan &faults) : m_path(std::move(path)), m_faults(faults) {}

void QuickTextList::LoadQuickTexts()
{
    QByteArray contents;
    switch (ReadQuickTextFile(m_path, &contents)) {
    case QuickTextFileRead::Missing:
        m_unreadable = false;
        m_texts = DefaultTexts();
        // The defaults are written at once, so that the next load reads them from the file.
        SaveQuickTexts();
        return;
    case QuickTextFileRead::Unreadable:
        m_unreadable = true;
        // m_texts is left untouched, so texts from an earlier successful load stay in the list.
        return;
    case QuickTextFileRead::Read:
        m_unreadable = false;
        m_texts = ParseQuickTextFile(contents);
        return;
    }
}

bool QuickTextList::SaveQuickTexts()
{
    if (!CanChange())
        return false;
    // A file the next start would refuse to read is not written either.
    const QByteArray contents = FormatQuickTextFile(m_texts);
    return contents.size() <= kMaxQuickTextFileBytes && ReplaceQuickTextFile(m_path, contents, m_faults);
}

bool QuickTextList::TakeUnreadableNotice()
{
    if (!m_unreadable || m_unreadableTold)
        return false;
    m_unreadableTold = true;
    return true;
}

int QuickTextList::InsertSorted(const QString &input)
{
    if (!CanChange())
        return -1;
    const QString text = OneLineText(input);
    int index = 0;
    // Comparing with <= steps past equal entries: inserting "lol" into {"LOL", "zip"} stops at
    // "zip" and gives index 1, after "LOL".
    while (index < m_texts.size() && QString::compare(m_texts[index], text, Qt::CaseInsensitive) <= 0)
        ++index;
    m_texts.insert(index, text);
    return index;
}

void QuickTextList::RemoveAt(int index)
{
    if (CanChange() && index >= 0 && index < m_texts.size())
        m_texts.removeAt(index);
}

}  // namespace zv
