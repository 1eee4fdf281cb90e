#include "dialogs/zsinglecapturedlg.h"

#include "look/zlook.h"
#include "platform/handsetkeys.h"

#include <QHash>
#include <QKeyEvent>
#include <QLineEdit>

namespace
{

// The line of the dialog. Keys arrive as handset codes; the ones that edit a line (the
// joystick's Left and Right, the C key, and the PC keyboard's Backspace, Delete, Home and End)
// are given back to the line edit as the keys it knows.
class CaptureLine : public QLineEdit
{
public:
    using QLineEdit::QLineEdit;

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        const int editKey = editingKey(event->key());
        if (!editKey) {
            QLineEdit::keyPressEvent(event);
            return;
        }
        QKeyEvent edit(event->type(), editKey, event->modifiers(), event->text());
        QLineEdit::keyPressEvent(&edit);
        event->setAccepted(edit.isAccepted());
    }

private:
    static int editingKey(int code)
    {
        static const QHash<int, int> editing = {
            {HandsetKey::Left, Qt::Key_Left},
            {HandsetKey::Right, Qt::Key_Right},
            {HandsetKey::Clear, Qt::Key_Backspace},
            {HandsetKey::fromQtKey(Qt::Key_Backspace), Qt::Key_Backspace},
            {HandsetKey::fromQtKey(Qt::Key_Delete), Qt::Key_Delete},
            {HandsetKey::fromQtKey(Qt::Key_Home), Qt::Key_Home},
            {HandsetKey::fromQtKey(Qt::Key_End), Qt::Key_End}};
        return editing.value(code);
    }
};

} // namespace

ZSingleCaptureDlg::ZSingleCaptureDlg(const QString &title, const QString &text, int type,
                                     QWidget *parent, const char *name, bool modal, int flags)
    : ZPopup(ZPopup::Normal, parent, name, modal, flags), line(new CaptureLine)
{
    setTitle(title);
    setInstructText(text);
    setSoftkeyText(tr("TXT_RID_SOFTKEY_OK"), tr("TXT_RID_SOFTKEY_CANCEL"));
    if (type == Password)
        line->setEchoMode(QLineEdit::Password);
    line->setFont(font());
    line->setStyleSheet(QStringLiteral("QLineEdit { border: 1px solid %1; border-radius: 3px;"
                                       " padding: 2px 4px; background: white; color: %2;"
                                       " selection-background-color: %3;"
                                       " selection-color: %4; }")
                            .arg(ZLook::accent().name(), ZLook::text().name(),
                                 ZLook::accent().name(), ZLook::accentText().name()));
    insertChild(line);
}

QString ZSingleCaptureDlg::getResultText() const
{
    return line->text();
}
