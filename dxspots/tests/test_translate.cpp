// The translation window: request addresses, replies, a fake network, the key
// file and the stored vocabulary.
#include "Dialogs.h"
#include "FakeNetwork.h"
#include "StationFiles.h"
#include "MSTranslate.h"
#include "TranslateService.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrlQuery>

using namespace zent;
namespace tr = zent::translate;

namespace {

QApplication* app() {
    static int argc = 1;
    static char name[] = "test_translate";
    static char* argv[] = {name, nullptr};
    // Never destroyed: the web engine's graphics context does not survive
    // an application torn down at exit.
    static QApplication* a = new QApplication(argc, argv);
    return a;
}

const char kEndpoint[] = "https://translate.example/v1/Translate";
const char kKey[] = "Ab12Cd34Ef56Gh78Ij90Kl12Mn34Op56Qr78St90Uv1";

QByteArray atom(const QStringList& texts) {
    QByteArray out = "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
                     "<feed xmlns=\"http://www.w3.org/2005/Atom\" "
                     "xmlns:d=\"http://schemas.microsoft.com/ado/2007/08/dataservices\" "
                     "xmlns:m=\"http://schemas.microsoft.com/ado/2007/08/dataservices/metadata\"><title/>";
    for (const QString& t : texts)
        out += "<entry><id>x</id><content type=\"application/xml\"><m:properties><d:Text>" + t.toHtmlEscaped().toUtf8() +
               "</d:Text></m:properties></content></entry>";
    return out + "</feed>";
}

using test::Answer;
using test::FakeNetwork;

template <class Pred>
bool waitFor(Pred done, int ms = 3000) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

QStringList& logged() {
    static QStringList lines;
    return lines;
}
void recordLog(QtMsgType, const QMessageLogContext&, const QString& m) { logged() << m; }

class Translate : public ::testing::Test, public test::StationFiles {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    TMSTranslateFm& form() {
        if (!form_) {
            form_ = std::make_unique<TMSTranslateFm>(dialogs, dir.path() + QLatin1Char('/'), &network);
            form_->Edit3->setText(QString::fromLatin1(kEndpoint));
            form_->Edit2->setText(QString::fromLatin1(kKey));
        }
        return *form_;
    }
    // Text and both languages chosen, as the operator would.
    void ready(const QString& text = QStringLiteral("Hello")) {
        form().Memo2->setText(text);
        form().ComboBox1->setItemIndex(tr::kEnglish);
        form().ComboBox2->setItemIndex(13);   // German
        form().ComboBox2Change();
    }
    QApplication* a = app();
    ScriptedDialogs dialogs;
    FakeNetwork network;
    std::unique_ptr<TMSTranslateFm> form_;
};

}  // namespace

TEST(TranslateRequest, TheTextCannotChangeTheQuery) {
    const QString base = QString::fromLatin1(kEndpoint);
    EXPECT_EQ(tr::requestUrl(base, "Hello World", "en", "de")->toEncoded(),
              QByteArray("https://translate.example/v1/Translate?Text=%27Hello%20World%27&To=%27de%27&From=%27en%27&$top=100"));
    struct Case { const char* text; const char* encoded; } cases[] = {
        {"a&To='fr'", "%27a%26To%3D%27%27fr%27%27%27"},
        {"1+1=2", "%271%2B1%3D2%27"},
        {"it's", "%27it%27%27s%27"},
        {"Grüße #5", "%27Gr%C3%BC%C3%9Fe%20%235%27"},
        {"", "%27%27"},
    };
    for (const auto& c : cases) {
        const auto url = tr::requestUrl(base, QString::fromUtf8(c.text), "zh-CHS", "en");
        ASSERT_TRUE(url) << c.text;
        const QByteArray query = url->toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority | QUrl::RemovePath);
        EXPECT_EQ(query, "?Text=" + QByteArray(c.encoded) + "&To=%27en%27&From=%27zh-CHS%27&$top=100") << c.text;
        // Read back as the service would, the text is whole.
        const QUrlQuery q(*url);
        EXPECT_EQ(q.queryItems().size(), 4) << c.text;
        EXPECT_EQ(q.queryItemValue("Text", QUrl::FullyDecoded),
                  "'" + QString::fromUtf8(c.text).replace("'", "''") + "'");
    }
    for (const char* bad : {"http://translate.example/", "ftp://translate.example/", "https:///path", "",
                            "https://user:pw@translate.example/", "https://translate.example/?a=1", "translate.example"}) {
        QString error;
        EXPECT_FALSE(tr::requestUrl(QString::fromLatin1(bad), "x", "en", "de", &error)) << bad;
        EXPECT_FALSE(error.isEmpty());
    }
    EXPECT_EQ(tr::basicAuthorization("key"), QByteArray("Basic a2V5OmtleQ=="));
}

TEST(TranslateReply, TheLastEntryCounts) {
    EXPECT_EQ(tr::parseReply(atom({"Hallo"})), QStringLiteral("Hallo"));
    EXPECT_EQ(tr::parseReply(atom({"eins", "zwei", "Grüße & <Freunde>"})), QStringLiteral("Grüße & <Freunde>"));
    // Other prefixes for the same elements.
    EXPECT_EQ(tr::parseReply("<a:feed xmlns:a='urn:x' xmlns:p='urn:y'><a:entry><a:content><p:properties>"
                             "<p:Text>ok</p:Text></p:properties></a:content></a:entry></a:feed>"),
              QStringLiteral("ok"));
    struct Case { QByteArray xml; const char* error; } cases[] = {
        {"<feed><entry><content><m:properties>", "Error in Xml Data"},
        {"not xml at all", "Error in Xml Data"},
        {atom({}), "The reply holds no translation."},
        {"<html><body>Text</body></html>", "The reply holds no translation."},
        {"<feed><entry><Text>loose</Text></entry></feed>", "The reply holds no translation."},
    };
    for (const auto& c : cases) {
        QString error;
        EXPECT_FALSE(tr::parseReply(c.xml, &error)) << c.xml.toStdString();
        EXPECT_TRUE(error.startsWith(QString::fromLatin1(c.error))) << error.toStdString();
    }
}

TEST_F(Translate, ATranslationIsAppended) {
    ready(QStringLiteral("Good morning & 73"));
    network.next = {200, QNetworkReply::NoError, atom({"Guten Morgen & 73"})};
    form().BitBtn1->click();
    ASSERT_EQ(network.requests.size(), 1u);
    const QNetworkRequest& r = network.requests[0];
    EXPECT_EQ(QUrlQuery(r.url()).queryItemValue("Text", QUrl::FullyDecoded), QStringLiteral("'Good morning & 73'"));
    EXPECT_EQ(QUrlQuery(r.url()).queryItemValue("To", QUrl::FullyDecoded), QStringLiteral("'de'"));
    EXPECT_EQ(r.rawHeader("Authorization"), tr::basicAuthorization(QString::fromLatin1(kKey)));
    EXPECT_EQ(r.sslConfiguration().protocol(), QSsl::TlsV1_2OrLater);
    EXPECT_EQ(r.sslConfiguration().peerVerifyMode(), QSslSocket::VerifyPeer);
    ASSERT_TRUE(waitFor([&] { return !form().requestRunning(); }));
    EXPECT_EQ(form().Memo1->lines(), QStringList{"Guten Morgen & 73"});
    EXPECT_EQ(form().Label1->text(), QStringLiteral("English:"));
    EXPECT_EQ(form().Label2->text(), QStringLiteral("German:"));
    EXPECT_TRUE(form().StatusLine->text().isEmpty());
}

TEST_F(Translate, FailuresGiveAShortLineAndAppendNothing) {
    struct Case { Answer answer; const char* line; } cases[] = {
        {{401, QNetworkReply::AuthenticationRequiredError, "denied"}, "The translation service refused the account key."},
        {{403, QNetworkReply::ContentAccessDenied, "denied"}, "The translation service refused the account key."},
        {{0, QNetworkReply::SslHandshakeFailedError, {}}, "The translation service's certificate could not be verified."},
        {{0, QNetworkReply::HostNotFoundError, {}}, "The translation service could not be reached."},
        {{200, QNetworkReply::NoError, "<feed><entry>"}, "The translation service gave a reply that could not be read."},
        {{0, QNetworkReply::NoError, {}, true}, "The translation service did not answer in time."},
    };
    logged().clear();
    const QtMessageHandler previous = qInstallMessageHandler(recordLog);
    for (const auto& c : cases) {
        ready();
        form().setRequestTimeout(50);
        network.next = c.answer;
        form().BitBtn1->click();
        ASSERT_TRUE(waitFor([&] { return !form().requestRunning(); })) << c.line;
        EXPECT_EQ(form().StatusLine->text(), QString::fromLatin1(c.line));
        EXPECT_TRUE(form().Memo1->text().isEmpty()) << c.line;
        EXPECT_TRUE(form().BitBtn1->isEnabled());
    }
    qInstallMessageHandler(previous);
    for (const QString& l : logged()) EXPECT_FALSE(l.contains(QLatin1String(kKey))) << l.toStdString();
    for (const auto& r : dialogs.records()) EXPECT_FALSE(r.text.contains(QLatin1String(kKey)));
}

TEST_F(Translate, NothingIsSentWithoutTextLanguagesOrASafeAddress) {
    form().Memo2->setText(QStringLiteral("Hello"));
    form().ComboBox1->setItemIndex(tr::kEnglish);   // the target still "Select Language"
    form().BitBtn1->click();
    EXPECT_TRUE(network.requests.empty());
    EXPECT_EQ(dialogs.last()->text, QStringLiteral("  Please enter text into the Text to Translate box first AND set "
                                                   "Translate From and Translate to the appropriate language selections."));
    ready();
    form().Edit3->setText(QStringLiteral("http://translate.example/v1/Translate"));
    form().BitBtn1->click();
    EXPECT_TRUE(network.requests.empty());
    EXPECT_EQ(form().StatusLine->text(), QStringLiteral("The translation service address must be an https address."));
}

TEST_F(Translate, TheKeyIsMaskedAndKeptForTheOwnerAlone) {
    EXPECT_EQ(form().Edit2->echoMode(), QLineEdit::Password);
    emit form().Edit2->editingFinished();
    const QFileInfo key(form().keyPath());
    ASSERT_TRUE(key.exists());
    const auto others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                        QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    EXPECT_EQ(key.permissions() & others, QFileDevice::Permissions());
    EXPECT_TRUE(key.permissions() & QFileDevice::ReadOwner);
    emit form().Edit3->editingFinished();
    TMSTranslateFm again(dialogs, dir.path() + QLatin1Char('/'), &network);
    EXPECT_EQ(again.Edit2->text(), QString::fromLatin1(kKey));
    EXPECT_EQ(again.Edit3->text(), QString::fromLatin1(kEndpoint));
}

TEST_F(Translate, TargetButtonChoosesTheLanguageItNames) {
    EXPECT_EQ(form().Button8->text(), QStringLiteral("English"));
    form().ComboBox2->setItemIndex(34);   // Spanish
    form().ComboBox2Change();
    EXPECT_EQ(form().Button8->text(), QStringLiteral("Spanish"));
    form().ComboBox2->setItemIndex(12);   // French, chosen from code: the button keeps its language
    form().Button8->click();
    EXPECT_EQ(form().ComboBox2->itemIndex(), 34);
    EXPECT_EQ(form().Label2->text(), QStringLiteral("Spanish:"));
    form().Button7->click();
    EXPECT_EQ(form().ComboBox1->itemIndex(), tr::kEnglish);
    EXPECT_EQ(form().Label1->text(), QStringLiteral("English:"));
}

TEST_F(Translate, VocabularyFilesAndSearch) {
    form().FormActivate();   // no files yet
    EXPECT_EQ(form().StatusLine->text(), QStringLiteral("The phrase file phrases.txt could not be read."));
    EXPECT_EQ(form().StringGrid1->rowCount(), 2);
    EXPECT_TRUE(form().StringGrid1->cells(0, 1).isEmpty());
    EXPECT_EQ(form().StringGrid1->cells(0, 0), QStringLiteral("ENGLISH"));

    writeFile("language.txt", "\"ENGLISH\",\"FRENCH\",\"GERMAN\",\"SPANISH\"\r\n\"Radio\",\"Radio\",\"Funk\",\"Radio\"\r\n"
                              "\"Antenna\",\"Antenne\",\"Antenne\",\"Antena\"\r\nlonely\r\n");
    writeFile("PHRASES.TXT", "header\r\n\"My radio\",\"Ma radio est un TS-2000\",\"x\",\"y\"\r\n"
                             "\"Antenna\",\"Mon antenne\",\"Meine Antenne\",\"Mi antena\"\r\n");
    form().FormActivate();
    EXPECT_EQ(form().StringGrid1->rowCount(), 4);
    EXPECT_EQ(form().StringGrid1->rowTexts(3), (QStringList{"lonely", "", "", ""}));
    EXPECT_EQ(form().StringGrid2->cells(1, 1), QStringLiteral("Ma radio est un TS-2000"));
    struct Case { const char* word; int vocabRow; int phraseRow; } cases[] = {
        {"radio", 1, 1}, {"ANTENNE", 2, 2}, {"Funk", 1, 0}, {"ante", 0, 2}, {"zzz", 0, 0},
    };
    for (const auto& c : cases) {
        form().Edit1->setText(QString::fromLatin1(c.word));
        form().Button4->click();
        EXPECT_EQ(form().StringGrid1->row() < 1 ? 0 : form().StringGrid1->row(), c.vocabRow) << c.word;
        EXPECT_EQ(form().FindPhrase(1, QString::fromLatin1(c.word)), c.phraseRow) << c.word;
    }
}
