// The translation window: a text sent to an online translation service, and
// the station's stored vocabulary and QSO phrases with a search.
#pragma once

#include "Controls.h"
#include "StringGrid.h"

#include <QMainWindow>
#include <QNetworkReply>
#include <QPointer>

class QNetworkAccessManager;
class QAction;

namespace zent {

class Dialogs;

class TMSTranslateFm : public QMainWindow {
public:
    // `folder` is the station folder (language.txt, phrases.txt, the service
    // settings); `network` carries the requests (the window's own when null).
    TMSTranslateFm(Dialogs& dialogs, const QString& folder, QNetworkAccessManager* network = nullptr,
                   QWidget* parent = nullptr);
    ~TMSTranslateFm() override;

    ComboBox* ComboBox1;     // translate from
    ComboBox* ComboBox2;     // translate to
    Label* Label1;           // source language
    Label* Label2;           // target language
    Memo* Memo2;             // text to translate
    Memo* Memo1;             // translations
    Button* BitBtn1;         // "Translate"
    Button* Button2;         // "Clear"
    Button* Button7;         // source English
    Button* Button8;         // target: the language its caption names
    Label* StatusLine;       // what went wrong, in one line
    Edit* Edit3;             // the service address
    Edit* Edit2;             // the account key, masked
    StringGrid* StringGrid1; // vocabulary
    StringGrid* StringGrid2; // phrases
    Edit* Edit1;             // search word
    Button* Button4;         // "Search for >"
    QAction* Help1;
    QAction* About1;

    static QString caption() {
        return QStringLiteral("Internet Translate Service and Stored Vocabulary/Phrases  Version 0.9");
    }
    // Request time limit, milliseconds.
    void setRequestTimeout(int ms) { timeoutMs_ = ms; }
    bool requestRunning() const { return reply_ != nullptr; }

    QString keyPath() const;
    QString settingsPath() const;

    void BitBtn1Click();
    void Button2Click();
    void Button3Click();   // vocabulary
    void Button5Click();   // phrases
    void Button4Click();   // search
    int FindPhrase(int Column, const QString& Text);
    void Button7Click();
    void Button8Click();
    void ComboBox1Change();
    void ComboBox2Change();
    void FormActivate();

protected:
    bool event(QEvent* e) override;

private:
    bool loadGrid(StringGrid* grid, const QString& name);
    void finished(QNetworkReply* reply, bool timedOut);
    void saveKey();
    void saveEndpoint();

    Dialogs& dialogs_;
    QString folder_;
    QNetworkAccessManager* network_;
    QPointer<QNetworkReply> reply_;
    int timeoutMs_ = 20000;
};

}  // namespace zent
