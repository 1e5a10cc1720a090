#include "compose/quicktextlist.h"

#include "compose/quicktextfile.h"

#include <QFile>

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
    QFile file(m_path);
    if (!file.exists()) {
        m_texts = DefaultTexts();
        SaveQuickTexts();
        return;
    }
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QByteArray contents = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return;
    m_texts = ParseQuickTextFile(contents);
}

bool QuickTextList::SaveQuickTexts()
{
    return ReplaceQuickTextFile(m_path, FormatQuickTextFile(m_texts), m_faults);
}

int QuickTextList::InsertSorted(const QString &text)
{
    int index = 0;
    while (index < m_texts.size() && QString::compare(m_texts[index], text, Qt::CaseInsensitive) <= 0)
        ++index;
    m_texts.insert(index, text);
    return index;
}

void QuickTextList::RemoveAt(int index)
{
    if (index >= 0 && index < m_texts.size())
        m_texts.removeAt(index);
}

}  // namespace zv
