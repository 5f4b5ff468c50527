#include "Hints.h"

#include <QVBoxLayout>

namespace radio {

THintBox::THintBox(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("HintBox"));
    setWindowTitle(QStringLiteral("HintBox"));
    resize(947, 84);
    auto* layout = new QVBoxLayout(this);
    Label1 = new zent::Label(QStringLiteral("Label1"), this);
    Label1->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    Label1->setWordWrap(true);
    QFont font(QStringLiteral("Arial"));
    font.setBold(true);
    font.setPixelSize(64);
    Label1->setFont(font);
    Label1->setAccessibleName(QStringLiteral("Hint"));
    layout->addWidget(Label1);
    layout->addStretch();
}

} // namespace radio
