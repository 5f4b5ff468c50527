// The logbook window's U.S. callbook commands: Check mode summarises a
// station's listing in the caption, Post mode also fills the contact entry.
// The mode is the caption of the hidden look-up button, which the callbook
// window reads after each look-up.
#include "PSKUnit1.h"

#include "LogIt.h"
#include "LogbookSchema.h"
#include "qorCallBTelnet.h"

#include "Dialogs.h"

#include <QAction>
#include <QGridLayout>
#include <QMenuBar>
#include <QNetworkInformation>

namespace zent::log2 {

namespace {

// A value from the service cut to the size of its logbook field.
QString fitField(const QString& value, Field f) { return value.left(logbookFields()[size_t(f)].size); }

} // namespace

void TForm1::bindCallbook() {
    Button8 = new Button(QStringLiteral("Button8"), TabSheet1);
    Button8->setToolTip(QStringLiteral("Callbook Fill Fields or Post Info"));
    Button8->setAccessibleName(QStringLiteral("Callbook look-up"));
    Button8->setMinimumSize(17, 17);
    Button8->hide();
    if (auto* grid = qobject_cast<QGridLayout*>(TabSheet1->layout())) grid->addWidget(Button8, 1, grid->columnCount());
    Button8->OnClick = [this] { Button8Click(); };

    // Before Help, as the last of the working menus.
    QMenu* menu = new QMenu(QStringLiteral("U. S CallBook"), this);
    const QList<QAction*> titles = menuBar()->actions();
    menuBar()->insertMenu(titles.isEmpty() ? nullptr : titles.last(), menu);
    CheckCallbook1 = menu->addAction(QStringLiteral("Check QQ4CB U.S. Callbook"));
    CheckCallbook1->setObjectName(QStringLiteral("CheckCallbook1"));
    CheckCallbook1->setCheckable(true);
    PostCallbook1 = menu->addAction(QStringLiteral("Post QQ4CB U.S. Callbook"));
    PostCallbook1->setObjectName(QStringLiteral("PostCallbook1"));
    PostCallbook1->setCheckable(true);
    // The marks are the commands' own: a click runs the command, which sets them.
    connect(CheckCallbook1, &QAction::triggered, this, [this] {
        CheckCallbook1->setChecked(!CheckCallbook1->isChecked());
        CheckCallbook1Click();
    });
    connect(PostCallbook1, &QAction::triggered, this, [this] {
        PostCallbook1->setChecked(!PostCallbook1->isChecked());
        PostCallbook1Click();
    });

    callbook::CallbookServices s;
    s.dialogs = svc_.dialogs;
    s.settings = callbook::readCallbookSettings(svc_.programDir);
    s.ownCall = config_.ownCall;
    s.mode = [this] { return Button8->caption(); };
    s.setMainCaption = [this](const QString& caption) { setWindowTitle(caption); };
    s.fill = [this](const callbook::Listing& l) {
        Edit3->setText(fitField(loggedName(l.firstName), fSPARE1));
        LogEdit6->setText(fitField(l.state, fSTATE));
        LogEdit9->setText(fitField(l.city, fCITY));
        logedit10->setText(fitField(l.grid, fGRIDSQR));
    };
    callbook_ = std::make_unique<callbook::TCallbookForm>(std::move(s));
}

bool TForm1::internetConnected() const {
    if (svc_.internetConnected) return svc_.internetConnected();
    if (!QNetworkInformation::instance()) QNetworkInformation::loadDefaultBackend();
    const QNetworkInformation* info = QNetworkInformation::instance();
    // Without a backend the system cannot say; the connect itself will tell.
    if (!info || info->reachability() == QNetworkInformation::Reachability::Unknown) return true;
    return info->reachability() == QNetworkInformation::Reachability::Online;
}

void TForm1::CheckCallbook1Click() {
    Button8->setCaption(QStringLiteral("C"));
    PostCallbook1->setChecked(false);
    if (CheckCallbook1->isChecked()) {
        CheckCallbook1->setChecked(false);
        Button8->hide();
        setWindowTitle(QStringLiteral("ZENT III"));
        Button8->setCaption(QString());
        return;
    }
    if (!internetConnected()) {
        information(QStringLiteral("An Internet connection is required to use this function."));
        return;
    }
    Button8->show();
    CheckCallbook1->setChecked(true);
    callbook_->Edit14->setText(LogEdit3->text());
    // Without a call there is nothing to look up: the window asks for one
    // and no connection is opened (whose failure would stack a second box).
    if (!LogEdit3->text().trimmed().isEmpty()) callbook_->Button40Click();
    callbook_->Button42Click();
}

void TForm1::PostCallbook1Click() {
    Button8->setCaption(QStringLiteral("CF"));
    CheckCallbook1->setChecked(false);
    if (!internetConnected()) {
        information(QStringLiteral("An Internet connection is required to use this Callbook function."));
        return;
    }
    if (!PostCallbook1->isChecked()) {
        // The callbook window works hidden; each look-up connects when needed.
        Button8->show();
        PostCallbook1->setChecked(true);
        return;
    }
    Button8->hide();
    PostCallbook1->setChecked(false);
    if (callbook_->isVisible()) callbook_->hide();
    Button8->setCaption(QString());
    setWindowTitle(QStringLiteral("ZENT II"));
    Edit3->setText(QString());
    LogEdit9->setText(QString());
    LogEdit6->setText(QString());
}

void TForm1::Button8Click() {
    const QString mode = Button8->caption();
    callbook_->Edit14->setText(LogEdit3->text());
    if (!LogEdit3->text().isEmpty()) {
        if (!callbook_->connected() && !callbook_->connecting()) callbook_->Button40Click();
        callbook_->Button42Click();
    } else if (mode == QLatin1String("CF")) {
        information(QStringLiteral("Please enter a callsign into the STATION logging field first."));
    }
    activateWindow();
}

} // namespace zent::log2
