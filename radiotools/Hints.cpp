#include "Hints.h"

#include <QTimer>
#include <QVBoxLayout>

namespace radio {

THintBox::THintBox(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("HintBox"));
    setWindowTitle(QStringLiteral("HintBox"));
    // Showing a hint never takes the keyboard from the control it describes.
    setAttribute(Qt::WA_ShowWithoutActivating);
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

void THintBox::setHintsOn(bool on) {
    hintsOn_ = on;
    // Switched on again later, the window waits for a new hint, not the last one.
    if (!on) Label1->setCaption(QString());
    follow();
}

void THintBox::setHint(const QString& text) {
    Label1->setCaption(text);
    if (!text.isEmpty()) {
        follow();
        return;
    }
    // The mouse going from one control to the next empties the hint and sets
    // the next one in the same turn: the window goes only if it stays empty.
    if (followQueued_) return;
    followQueued_ = true;
    QTimer::singleShot(0, this, [this] {
        followQueued_ = false;
        follow();
    });
}

void THintBox::follow() { setVisible(hintsOn_ && !Label1->caption().isEmpty()); }

} // namespace radio
