#include "MSTranslate.h"

#include "Accessibility.h"
#include "AnsiText.h"
#include "AtomicFile.h"
#include "Dialogs.h"
#include "FileNames.h"
#include "TranslateService.h"

#include <QAction>
#include <QFile>
#include <QFileDevice>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMenuBar>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QScrollArea>
#include <QSslConfiguration>
#include <QTimer>
#include <QVBoxLayout>

namespace zent {

namespace {

const QStringList kGridTitles{QStringLiteral("ENGLISH"), QStringLiteral("FRENCH"), QStringLiteral("GERMAN"),
                              QStringLiteral("SPANISH")};

QString languageName(int index) {
    const auto& l = translate::languages();
    return index >= 0 && index < int(l.size()) ? QString::fromLatin1(l[size_t(index)].name) : QString();
}

QString languageCode(int index) {
    const auto& l = translate::languages();
    return index >= 0 && index < int(l.size()) ? QString::fromLatin1(l[size_t(index)].code) : QString();
}

}  // namespace

TMSTranslateFm::TMSTranslateFm(Dialogs& dialogs, const QString& folder, QNetworkAccessManager* network,
                               QWidget* parent)
    : QMainWindow(parent), dialogs_(dialogs), folder_(folder), network_(network) {
    if (!network_) network_ = new QNetworkAccessManager(this);
    setObjectName(QStringLiteral("MSTranslateFm"));
    setWindowTitle(caption());
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    setCentralWidget(scroll);
    auto* central = new QWidget;
    scroll->setWidget(central);
    auto* top = new QVBoxLayout(central);

    top->addWidget(new Label(QStringLiteral("Label3"), QStringLiteral("Microsoft Text Translation"), central));
    auto* langs = new QGridLayout;
    top->addLayout(langs);
    QStringList names;
    for (const auto& l : translate::languages()) names << QString::fromLatin1(l.name);
    ComboBox1 = new ComboBox(QStringLiteral("ComboBox1"), central);
    ComboBox2 = new ComboBox(QStringLiteral("ComboBox2"), central);
    for (ComboBox* c : {ComboBox1, ComboBox2}) {
        c->setItems(names);
        c->setPlaceholderText(QStringLiteral("Select Language"));
        c->setItemIndex(-1);
    }
    langs->addWidget(labelFor(QStringLiteral("Translate from:"), ComboBox1, central), 0, 0);
    langs->addWidget(ComboBox1, 0, 1);
    Button7 = new Button(QStringLiteral("Button7"), QStringLiteral("English"), central);
    Button7->setToolTip(QStringLiteral("Translate from English"));
    Button7->setAccessibleName(QStringLiteral("Translate from English"));
    langs->addWidget(Button7, 0, 2);
    langs->addWidget(labelFor(QStringLiteral("Translate to:"), ComboBox2, central), 1, 0);
    langs->addWidget(ComboBox2, 1, 1);
    Button8 = new Button(QStringLiteral("Button8"), QStringLiteral("English"), central);
    Button8->setToolTip(QStringLiteral("Translate to this language"));
    langs->addWidget(Button8, 1, 2);

    Label1 = new Label(QStringLiteral("Label1"), QStringLiteral("Text to translate goes here:"), central);
    Memo2 = new Memo(QStringLiteral("Memo2"), central);
    Memo2->setAccessibleName(QStringLiteral("Text to translate"));
    Memo2->setMaximumHeight(80);
    Label2 = new Label(QStringLiteral("Label2"), QStringLiteral("Translated text:"), central);
    Memo1 = new Memo(QStringLiteral("Memo1"), central);
    Memo1->setAccessibleName(QStringLiteral("Translated text"));
    Memo1->setReadOnly(true);
    Memo1->setMaximumHeight(80);
    for (QWidget* w : std::initializer_list<QWidget*>{Label1, Memo2, Label2, Memo1}) top->addWidget(w);
    auto* buttons = new QHBoxLayout;
    top->addLayout(buttons);
    BitBtn1 = new Button(QStringLiteral("BitBtn1"), QStringLiteral("Translate"), central);
    Button2 = new Button(QStringLiteral("Button2"), QStringLiteral("Clear"), central);
    Button2->setToolTip(QStringLiteral("Clear the Translate text boxes"));
    buttons->addWidget(BitBtn1);
    buttons->addWidget(Button2);
    buttons->addStretch();
    StatusLine = new Label(QStringLiteral("StatusLine"), QString(), central);
    StatusLine->setTextFormat(Qt::PlainText);
    StatusLine->setAccessibleName(QStringLiteral("Status"));
    top->addWidget(StatusLine);
    top->addWidget(new Label(QStringLiteral("Label4"),
                             QStringLiteral("Microsoft Text Translation requires a PC - Internet connection. The "
                                            "service is a metered subscription: use it sparingly."),
                             central));
    auto* service = new QGridLayout;
    top->addLayout(service);
    Edit3 = new Edit(QStringLiteral("Edit3"), central);
    Edit3->setToolTip(QStringLiteral("The https address of the translation service"));
    Edit2 = new Edit(QStringLiteral("Edit2"), central);
    Edit2->setToolTip(QStringLiteral("Microsoft Azure Application ID goes here"));
    Edit2->setEchoMode(QLineEdit::Password);
    service->addWidget(labelFor(QStringLiteral("Service address:"), Edit3, central), 0, 0);
    service->addWidget(Edit3, 0, 1);
    service->addWidget(labelFor(QStringLiteral("Account key:"), Edit2, central), 1, 0);
    service->addWidget(Edit2, 1, 1);

    top->addWidget(new Label(QStringLiteral("Label5"), QStringLiteral("Amateur Radio QSO Vocabulary / Phrases"), central));
    auto* search = new QHBoxLayout;
    top->addLayout(search);
    Button4 = new Button(QStringLiteral("Button4"), QStringLiteral("Search for >"), central);
    Button4->setToolTip(QStringLiteral("Search for word typed to the right."));
    Edit1 = new Edit(QStringLiteral("Edit1"), central);
    Edit1->setText(QStringLiteral("Radio"));
    Edit1->setAccessibleName(QStringLiteral("Search word"));
    search->addWidget(Button4);
    search->addWidget(Edit1);
    StringGrid1 = new StringGrid(QStringLiteral("StringGrid1"), central);
    StringGrid1->setAccessibleName(QStringLiteral("Vocabulary"));
    top->addWidget(StringGrid1);
    top->addWidget(new Label(QStringLiteral("Label6"), QStringLiteral("QSO Phrases:"), central));
    StringGrid2 = new StringGrid(QStringLiteral("StringGrid2"), central);
    StringGrid2->setAccessibleName(QStringLiteral("QSO Phrases"));
    top->addWidget(StringGrid2);
    for (StringGrid* g : {StringGrid1, StringGrid2}) {
        g->setColCount(4);
        g->setFixedCols(0);
        g->setRowCount(2);
        g->setDefaultColWidth(150);
        g->setMinimumHeight(120);
        for (int c = 0; c < 4; ++c) g->setCells(c, 0, kGridTitles[c]);
    }
    top->addWidget(new Label(QStringLiteral("Label7"),
                             QStringLiteral("Modify the files languages.txt and phrases.txt to change these translations."),
                             central));

    Help1 = menuBar()->addMenu(QStringLiteral("Help"))->addAction(QStringLiteral("Help"));
    About1 = menuBar()->addMenu(QStringLiteral("About"))->addAction(QStringLiteral("About"));
    connect(Help1, &QAction::triggered, this, [this] {
        dialogs_.information({}, QStringLiteral("The translation service is a metered subscription: use it sparingly. "
                                                "Some characters may not display correctly  when translating from "
                                                "English to .. due to a compiler bug."));
    });
    connect(About1, &QAction::triggered, this, [this] {
        dialogs_.information({}, QStringLiteral("Internet Translate Service and Stored Vocabulary/Phrases, "
                                                "Version 0.9: the station's translation helper."));
    });

    ComboBox1->OnChange = [this] { ComboBox1Change(); };
    ComboBox2->OnChange = [this] { ComboBox2Change(); };
    BitBtn1->OnClick = [this] { BitBtn1Click(); };
    Button2->OnClick = [this] { Button2Click(); };
    Button4->OnClick = [this] { Button4Click(); };
    Button7->OnClick = [this] { Button7Click(); };
    Button8->OnClick = [this] { Button8Click(); };
    connect(Edit2, &QLineEdit::editingFinished, this, [this] { saveKey(); });
    connect(Edit3, &QLineEdit::editingFinished, this, [this] { saveEndpoint(); });

    // The service settings: the address in the settings file, the key in its own.
    if (const auto lines = readAnsiLines(settingsPath(), 64 * 1024)) Edit3->setText(lines->value(0).trimmed());
    QFile key(keyPath());
    if (key.open(QIODevice::ReadOnly)) Edit2->setText(QString::fromUtf8(key.read(4096)).trimmed());
    resize(720, 700);
}

TMSTranslateFm::~TMSTranslateFm() {
    if (reply_) reply_->abort();
}

QString TMSTranslateFm::keyPath() const { return resolveFileName(folder_, QStringLiteral("MSTranslate.key")); }
QString TMSTranslateFm::settingsPath() const { return resolveFileName(folder_, QStringLiteral("MSTranslate.cfg")); }

void TMSTranslateFm::saveKey() {
    QFile current(keyPath());
    if (current.open(QIODevice::ReadOnly) && QString::fromUtf8(current.read(4096)).trimmed() == Edit2->text().trimmed())
        return;
    const QByteArray bytes = Edit2->text().trimmed().toUtf8() + '\n';
    QString error;
    const bool ok = writeFileAtomic(keyPath(), [&](QIODevice& d) {
        // Readable by the owner alone, before the key is in it.
        auto* f = qobject_cast<QFileDevice*>(&d);
        return f && f->setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) && d.write(bytes) == bytes.size();
    }, &error);
    if (!ok) StatusLine->setCaption(QStringLiteral("The account key could not be saved."));
}

void TMSTranslateFm::saveEndpoint() {
    if (!writeAnsiLines(settingsPath(), {Edit3->text().trimmed()}))
        StatusLine->setCaption(QStringLiteral("The service address could not be saved."));
}

// ---- languages -----------------------------------------------------------------

void TMSTranslateFm::ComboBox1Change() { Label1->setCaption(languageName(ComboBox1->itemIndex()) + QLatin1Char(':')); }

void TMSTranslateFm::ComboBox2Change() {
    Label2->setCaption(languageName(ComboBox2->itemIndex()) + QLatin1Char(':'));
    Button8->setCaption(languageName(ComboBox2->itemIndex()));
}

void TMSTranslateFm::Button7Click() {
    ComboBox1->setItemIndex(translate::kEnglish);
    ComboBox1Change();
}

void TMSTranslateFm::Button8Click() {
    // The button names the last target chosen; pressing it chooses that one again.
    const auto& l = translate::languages();
    for (size_t i = 0; i < l.size(); ++i)
        if (Button8->caption() == QLatin1String(l[i].name)) {
            ComboBox2->setItemIndex(int(i));
            ComboBox2Change();
            return;
        }
}

void TMSTranslateFm::Button2Click() {
    Memo1->clear();
    Memo2->clear();
}

// ---- the request ---------------------------------------------------------------

void TMSTranslateFm::BitBtn1Click() {
    if (reply_) return;   // one request at a time
    dialogs_.yesNo({}, QStringLiteral("The translation service is a metered subscription. Please use it sparingly."));
    const int from = ComboBox1->itemIndex(), to = ComboBox2->itemIndex();
    if (Memo2->text().isEmpty() || from < 0 || to < 0) {
        dialogs_.error({}, QStringLiteral("  Please enter text into the Text to Translate box first AND set Translate "
                                          "From and Translate to the appropriate language selections."));
        return;
    }
    Label1->setCaption(languageName(from) + QLatin1Char(':'));
    Label2->setCaption(languageName(to) + QLatin1Char(':'));
    QString error;
    const auto url = translate::requestUrl(Edit3->text(), Memo2->text(), languageCode(from), languageCode(to), &error);
    if (!url) {
        StatusLine->setCaption(error);
        return;
    }
    if (Edit2->text().trimmed().isEmpty()) {
        StatusLine->setCaption(QStringLiteral("No account key is set for the translation service."));
        return;
    }
    QNetworkRequest request(*url);
    // Our default TLS configuration: 1.2 or later, the peer verified against the system's roots.
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setProtocol(QSsl::TlsV1_2OrLater);
    tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
    request.setSslConfiguration(tls);
    request.setRawHeader("Authorization", translate::basicAuthorization(Edit2->text().trimmed()));
    request.setRawHeader("Accept-Charset", "utf-8");
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    StatusLine->setCaption(QStringLiteral("Translating..."));
    BitBtn1->setEnabled(false);
    QNetworkReply* reply = network_->get(request);
    reply_ = reply;
    auto* timer = new QTimer(reply);
    timer->setSingleShot(true);
    connect(timer, &QTimer::timeout, this, [this, reply] { finished(reply, true); });
    timer->start(timeoutMs_);
    connect(reply, &QNetworkReply::finished, this, [this, reply] { finished(reply, false); });
}

void TMSTranslateFm::finished(QNetworkReply* reply, bool timedOut) {
    if (reply != reply_) return;
    reply_ = nullptr;
    BitBtn1->setEnabled(true);
    reply->disconnect(this);
    if (timedOut) reply->abort();
    reply->deleteLater();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    QString line;
    if (timedOut) {
        line = QStringLiteral("The translation service did not answer in time.");
    } else if (status == 401 || status == 403 || reply->error() == QNetworkReply::AuthenticationRequiredError) {
        line = QStringLiteral("The translation service refused the account key.");
    } else if (reply->error() == QNetworkReply::SslHandshakeFailedError) {
        line = QStringLiteral("The translation service's certificate could not be verified.");
    } else if (reply->error() != QNetworkReply::NoError) {
        line = QStringLiteral("The translation service could not be reached.");
    } else {
        QString error;
        if (const auto text = translate::parseReply(reply->readAll(), &error)) {
            Memo1->addLine(*text);
            StatusLine->setCaption(QString());
            return;
        }
        line = QStringLiteral("The translation service gave a reply that could not be read.");
    }
    StatusLine->setCaption(line);
}

// ---- vocabulary and phrases ----------------------------------------------------

bool TMSTranslateFm::loadGrid(StringGrid* grid, const QString& name) {
    const auto lines = readAnsiLines(resolveFileName(folder_, name), 8 * 1024 * 1024);
    grid->setRowCount(2);
    for (int c = 0; c < 4; ++c) grid->setCells(c, 1, QString());
    if (!lines) return false;
    grid->setRowCount(std::max<qsizetype>(2, lines->size()));
    for (int i = 1; i < lines->size(); ++i) {
        QString line = lines->at(i);
        line.remove(QLatin1Char('"'));
        grid->setRowTexts(i, line.split(QLatin1Char(',')).mid(0, 4));
    }
    for (int c = 0; c < 4; ++c) grid->setCells(c, 0, kGridTitles[c]);
    return true;
}

void TMSTranslateFm::Button3Click() {
    if (!loadGrid(StringGrid1, QStringLiteral("language.txt")))
        StatusLine->setCaption(QStringLiteral("The vocabulary file language.txt could not be read."));
}

void TMSTranslateFm::Button5Click() {
    if (!loadGrid(StringGrid2, QStringLiteral("phrases.txt")))
        StatusLine->setCaption(QStringLiteral("The phrase file phrases.txt could not be read."));
}

void TMSTranslateFm::Button4Click() {
    const QString word = Edit1->text();
    int found = 0;
    for (int c = 0; c < StringGrid1->colCount(); ++c)
        for (int r = 1; r < StringGrid1->rowCount(); ++r)
            if (StringGrid1->cells(c, r).compare(word, Qt::CaseInsensitive) == 0) {
                found = r;
                break;
            }
    if (found > 0) StringGrid1->moveTo(0, found);
    else StringGrid1->setCurrentItem(nullptr);
    FindPhrase(1, word);
}

int TMSTranslateFm::FindPhrase(int Column, const QString& Text) {
    const QString upper = Text.toUpper();
    for (int r = 1; r < StringGrid2->rowCount(); ++r)
        if (StringGrid2->cells(Column, r).toUpper().contains(upper)) {
            StringGrid2->moveTo(Column, r);
            return r;
        }
    return 0;
}

void TMSTranslateFm::FormActivate() {
    Button3Click();
    Button5Click();
}

bool TMSTranslateFm::event(QEvent* e) {
    if (e->type() == QEvent::WindowActivate) {
        FormActivate();
        ComboBox1->setFocus();
    }
    return QMainWindow::event(e);
}

}  // namespace zent
