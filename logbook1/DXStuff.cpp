/*
 * Looks up the entity name of a typed call and hands it to the main form. A change in Edit1 runs
 * Button1Click, which writes the name into Edit2; Edit2's own change handler then passes that text
 * to the form. The form is held by reference and must outlive this window.
 */
#include "DXStuff.h"

#include "PSKUnit1.h"

#include "QORDX.h"

#include <QFormLayout>

#include <algorithm>
#include <array>
#include <cstring>

namespace zent::log1 {

QString EntityOfCall(const QString& call) {
    // The library writes over the caller's buffer: 200 bytes, the call at
    // most 199 of them and a zero.
    std::array<char, 200> buf{};
    const std::string bytes = ansiBytes(call);
    // At most 199 bytes are copied into the zeroed buffer, so the last byte stays zero however
    // long the call is.
    std::memcpy(buf.data(), bytes.data(), std::min(bytes.size(), buf.size() - 1));
    const char* name = DDXCheck(buf.data());
    // A null name becomes an empty text, and strnlen stops after 200 bytes if no zero is met.
    return name ? ansiText(std::string(name, strnlen(name, buf.size()))) : QString();
}

TDXStuff::TDXStuff(TForm1& form) : form_(form) {
    setObjectName(QStringLiteral("DXStuff"));
    setWindowTitle(QStringLiteral("DXChecker Using A DLL"));
    auto* layout = new QFormLayout(this);
    Edit1 = new Edit(QStringLiteral("Edit1"), this);
    upperCase(Edit1);
    Edit1->setAccessibleName(QStringLiteral("Call Sign"));
    Edit2 = new Edit(QStringLiteral("Edit2"), this);
    Edit2->setAccessibleName(QStringLiteral("DXCC entity"));
    Edit2->setReadOnly(true);
    Button1 = new Button(QStringLiteral("Button1"), QStringLiteral("Check"), this);
    Button1->hide();
    layout->addRow(QStringLiteral("Call Sign"), Edit1);
    layout->addRow(QStringLiteral("Entity"), Edit2);
    layout->addRow(Button1);
    Edit1->OnChange = [this] { Button1Click(); };
    Button1->OnClick = [this] { Button1Click(); };
    Edit2->OnChange = [this] { Edit2Change(); };
}

void TDXStuff::Button1Click() { Edit2->setText(EntityOfCall(Edit1->text())); }

void TDXStuff::Edit2Change() { form_.entityFound(Edit2->text()); }

}  // namespace zent::log1
