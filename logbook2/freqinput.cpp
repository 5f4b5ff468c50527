/*
 * Speaks text as it is typed into one large box and, on Enter, passes it to a field of the logbook
 * window. The handlers set in the constructor carry the work: entering the box names the field, a
 * printable key is spoken at once, Enter hands over, and leaving the box spells what it holds. The
 * form keeps no target of its own; main_.activeField() decides both where the text goes and how it
 * is read out.
 */
#include "freqinput.h"

#include "LogReaders.h"
#include "PSKUnit1.h"

#include "SapiMarkup.h"

#include <QVBoxLayout>

namespace zent::log2 {

TFreqForm::TFreqForm(TForm1& main) : QWidget(&main, Qt::Tool | Qt::WindowMinimizeButtonHint), main_(main) {
    setObjectName(QStringLiteral("FreqForm"));
    setWindowTitle(QStringLiteral("Input Form"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    Edit1 = new Edit(QStringLiteral("Edit1"), this);
    Edit1->setAccessibleName(QStringLiteral("Large print input"));
    QFont f = Edit1->font();
    f.setPixelSize(35);
    Edit1->setFont(f);
    layout->addWidget(Edit1);
    resize(420, 70);
    // The input window speaks whatever the Speak switch says.
    Edit1->OnEnter = [this] { Edit1Enter(); };
    Edit1->OnExit = [this] { Edit1Exit(); };
    Edit1->OnKeyPress = [this](QChar& c) {
        if (c.isPrint()) main_.sayAlways(escapeOutside(QString(c)));
    };
    Edit1->OnKeyDown = [this](int& key, Qt::KeyboardModifiers) { Edit1KeyDown(key); };
    main_.FreqForm = this;
}

TFreqForm::~TFreqForm() {
    // Edit1 is a child widget and is deleted only after this body, by the QWidget destructor. A
    // focus change at that point would call handlers of a form already half gone.
    Edit1->OnEnter = nullptr;
    Edit1->OnExit = nullptr;
    if (main_.FreqForm == this) main_.FreqForm = nullptr;
}

void TFreqForm::showAndFocus() {
    show();
    raise();
    activateWindow();
    Edit1->setFocus();
}

void TFreqForm::Edit1Enter() {
    using AF = TForm1::ActiveField;
    if (main_.activeField() == AF::Callsign) main_.sayAlways(QStringLiteral("Call "));
    else if (main_.activeField() == AF::Name) main_.sayAlways(QStringLiteral("Name "));
}

void TFreqForm::Edit1Exit() { main_.sayAlways(spelledText(Edit1->text())); }

void TFreqForm::Edit1KeyDown(int& key) {
    if (key != Qt::Key_Return && key != Qt::Key_Enter) return;
    using AF = TForm1::ActiveField;
    const QString text = Edit1->text();
    Edit* target = nullptr;
    switch (main_.activeField()) {
    case AF::Callsign: target = main_.LogEdit3; break;
    case AF::Name: target = main_.Edit3; break;
    case AF::City: target = main_.LogEdit9; break;
    case AF::Remarks: target = main_.Edit4; break;
    case AF::State: target = main_.LogEdit6; break;
    case AF::Sent: target = main_.LogEdit4; break;
    case AF::Qth:
    case AF::Grid:
    case AF::None: break; // no target
    }
    const QString handed = target ? text.toUpper() : text; // the entry fields are upper case
    if (target) target->setText(handed);
    // Names, remarks and cities are spoken as words; the rest, such as a call sign, goes through
    // spelledText.
    const AF a = main_.activeField();
    if (a == AF::Name || a == AF::Remarks || a == AF::City) main_.sayAlways(escapeOutside(handed));
    else main_.sayAlways(spelledText(handed, "</SPELL>"));
    // hide() takes the focus from Edit1, which would run Edit1Exit. The handler is put back
    // afterwards for the next time the window is used.
    Edit1->OnExit = nullptr; // the text was spoken already
    Edit1->setText(QString());
    hide();
    Edit1->OnExit = [this] { Edit1Exit(); };
    key = 0;
}

} // namespace zent::log2
