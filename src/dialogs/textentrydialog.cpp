#include "dialogs/textentrydialog.h"

#include "compose/onelinetext.h"
#include "platform/ui/messagebox.h"
#include "render/programfonts.h"
#include "resources/controlids.h"
#include "resources/menuresources.h"
#include "resources/stringtable.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QValidator>
#include <QVBoxLayout>

#include <cmath>

namespace zv {

namespace {

inline constexpr int IDC_TEXT_ENTRY_LABEL = 1040;  // the label above the edit box
inline constexpr int IDC_TEXT_ENTRY_EDIT = 1003;   // the one-line edit box

// The dialog's design is 107 dialog units wide; the screen's width gives the unit.
inline constexpr double kDesignWidth = 107.0;

// At most `limit` characters of `text`, never ending in half of a surrogate pair.
QString LeftWhole(const QString &text, int limit)
{
    QString left = text.left(limit);
    if (left.size() < text.size() && !left.isEmpty() && left.back().isHighSurrogate())
        left.chop(1);
    return left;
}

// Keeps the entry on one line: a line edit takes a pasted line break into its text (and
// only draws it as a blank), so every change passes through here and a break becomes a
// space, the caret staying where it was in the text.
class OneLineValidator : public QValidator {
public:
    using QValidator::QValidator;

    State validate(QString &input, int &pos) const override
    {
        const QString oneLine = OneLineText(input);
        if (oneLine != input) {
            pos = int(OneLineText(input.left(pos)).size());
            input = oneLine;
        }
        return Acceptable;
    }
};

}  // namespace

int TextEntryDialog::Run(QWidget *owner, int titleStringId, int labelStringId, QString *value)
{
    if (!value)
        return -1;
    TextEntryDialog dialog(owner, titleStringId, labelStringId, value);
    return dialog.exec();
}

TextEntryDialog::TextEntryDialog(QWidget *owner, int titleStringId, int labelStringId, QString *value)
    : FullScreenDialog(owner), m_value(value)
{
    m_ready = SetUpDialog(MENU_DONE_CANCEL, true);
    SetTitle(LeftWhole(LoadResourceString(titleStringId), kMaxResourceTextLength));
    QString labelText = LeftWhole(LoadResourceString(labelStringId), kMaxResourceTextLength);
    if (!HasResourceString(labelStringId))
        labelText = QStringLiteral("Enter Text:");

    const QFont font = DescribeFont(Metrics().titleFontHeight, false, false);
    m_label = new QLabel(labelText, Content());
    m_label->setObjectName(QStringLiteral("label"));
    m_label->setProperty(kControlIdProperty, IDC_TEXT_ENTRY_LABEL);
    m_label->setFont(font);
    m_label->setWordWrap(true);
    m_edit = new QLineEdit(Content());
    m_edit->setObjectName(QStringLiteral("edit"));
    m_edit->setProperty(kControlIdProperty, IDC_TEXT_ENTRY_EDIT);
    m_edit->setFont(font);
    m_edit->setValidator(new OneLineValidator(m_edit));
    m_edit->setText(value ? *value : QString());
    m_edit->end(false);
    m_edit->setFocus();

    // The design in dialog units, spread over the screen's width; the label and the box
    // take their heights from the font:
    //
    //    12  13                         101    107
    //   +---------------------------------------+  0
    //   |    Enter Number:                      |  14  label
    //   |   [+15550100_                     ]   |  27  edit box
    //   |                                       |
    //   +---------------------------------------+
    const double unit = width() / kDesignWidth;
    auto *layout = new QVBoxLayout(Content());
    layout->setContentsMargins(int(std::lround(12 * unit)), int(std::lround(14 * unit)),
                               int(std::lround(6 * unit)), 0);
    layout->setSpacing(int(std::lround(4 * unit)));
    layout->addWidget(m_label);
    layout->addWidget(m_edit);
    layout->addStretch(1);
}

int TextEntryDialog::exec()
{
    if (!m_ready || !m_value)
        return -1;
    return FullScreenDialog::exec();
}

void TextEntryDialog::setVisible(bool visible)
{
    FullScreenDialog::setVisible(visible);
    if (!visible)
        return;
    // A dialog that shows hands its focus widget a tab-style focus, on which a line edit
    // selects all its text; the first key typed would then replace the starting value.
    m_edit->setFocus();
    m_edit->deselect();
    m_edit->end(false);
}

void TextEntryDialog::reject() { done(IDCANCEL); }

void TextEntryDialog::OnCommand(int id)
{
    if (id == IDM_EXIT_DONE && m_value)
        *m_value = LeftWhole(m_edit->text(), kMaxValueLength);
    FullScreenDialog::OnCommand(id);
}

void TextEntryDialog::OnBackKey()
{
    QWidget *focus = focusWidget();
    if (!focus || focus == this)
        return;
    QKeyEvent backspace(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
    QCoreApplication::sendEvent(focus, &backspace);
}

}  // namespace zv
