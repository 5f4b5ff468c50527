/*
 * Supplies the web engine's MapPage: one local page that is limited to qrc and data addresses and
 * can call back only to ask for a caption. makeWebEnginePage() first checks that the engine can
 * start here, then builds the profile, the view, the guarded page and the script channel. When
 * loading succeeds, the page first receives the earth picture and then the window is told through
 * OnLoaded. Requests are filtered by the profile's interceptor, navigation by the page itself.
 */
#include "WebMapPage.h"

#include "WebMap.h"
#include "WebMapScripts.h"
#include "WorldMapPicture.h"

#include <QBuffer>
#include <QImage>
#include <QWebChannel>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineView>

#include <unistd.h>

// Resources of a static library are brought in by name.
static void initWebMapResource() { Q_INIT_RESOURCE(webmap); }

namespace zent {

void MapCaptionBridge::setCaption(const QString& caption) {
    if (onCaption) onCaption(webmap::pageCaption(caption));
}

QString webMapPageUrl() { return QStringLiteral("qrc:/webmap/webmap.html"); }

// `whyNot` may be null and is written only when the answer is false. The sandbox variable counts
// as set with any value, even an empty one.
bool webEngineCanRun(QString* whyNot) {
    // The engine refuses to run as root with its sandbox on and ends the
    // whole process; only an explicit choice switches the sandbox off.
    if (::geteuid() != 0) return true;
    const QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    if (qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX") || flags.contains("--no-sandbox")) return true;
    if (whyNot)
        *whyNot = QStringLiteral("the web engine does not run as the root user unless "
                                 "QTWEBENGINE_DISABLE_SANDBOX=1 is set.");
    return false;
}

namespace {

// Only the page itself and pictures handed to it as data may load.
class LocalOnly : public QWebEngineUrlRequestInterceptor {
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;
    // Looks at the scheme alone, so http, https and file requests are blocked, while the earth
    // picture passes as a data address.
    void interceptRequest(QWebEngineUrlRequestInfo& info) override {
        const QString scheme = info.requestUrl().scheme();
        if (scheme != QLatin1String("qrc") && scheme != QLatin1String("data")) info.block(true);
    }
};

class GuardedPage : public QWebEnginePage {
public:
    GuardedPage(QWebEngineProfile* profile, QObject* parent) : QWebEnginePage(profile, parent) {}

protected:
    // Compares the whole address, so even another qrc page is refused, and so is navigation in a
    // frame inside the page.
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame) override {
        return isMainFrame && url == QUrl(webMapPageUrl());
    }
    QWebEnginePage* createWindow(WebWindowType) override { return nullptr; }
};

class WebEngineMapPage : public MapPage {
public:
    explicit WebEngineMapPage(QWidget* parent) {
        profile_ = new QWebEngineProfile(parent);   // off the record: no cookies or cache on disk
        interceptor_ = new LocalOnly(profile_);
        profile_->setUrlRequestInterceptor(interceptor_);
        view_ = new QWebEngineView(parent);
        view_->setObjectName(QStringLiteral("WebBrowser1"));
        view_->setAccessibleName(QStringLiteral("Map view"));
        // The page is a child of the view, the channel of the page and the bridge of the channel,
        // so deleting the view in the destructor removes all four.
        page_ = new GuardedPage(profile_, view_);
        QWebEngineSettings* s = page_->settings();
        s->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
        s->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
        s->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
        s->setAttribute(QWebEngineSettings::PluginsEnabled, false);
        channel_ = new QWebChannel(page_);
        bridge_ = new MapCaptionBridge;
        bridge_->setParent(channel_);
        // Reads OnCaption at the time of the call, because the window sets it only after this
        // constructor has ended.
        bridge_->onCaption = [this](const QString& c) {
            if (OnCaption) OnCaption(c);
        };
        channel_->registerObject(QStringLiteral("external"), bridge_);
        page_->setWebChannel(channel_);
        view_->setPage(page_);
        QObject::connect(page_, &QWebEnginePage::loadFinished, view_, [this](bool ok) {
            // Set before OnLoaded, whose receiver asks ready() to enable its buttons. The picture
            // is also sent ahead of any script the window runs from there.
            ready_ = ok;
            if (ok) page_->runJavaScript(webmap::setEarthImage(earthDataUrl()));
            if (OnLoaded) OnLoaded(ok);
        });
    }
    ~WebEngineMapPage() override {
        // The page goes before its profile.
        delete view_;
        delete profile_;
    }
    QWidget* view() override { return view_; }
    void load() override { page_->load(QUrl(webMapPageUrl())); }
    bool ready() const override { return ready_; }
    void runScript(const QString& script) override { page_->runJavaScript(script); }
    QImage snapshot() override { return view_->grab().toImage(); }

    QWebEnginePage* page() const { return page_; }

private:
    // 1440 columns for 360 degrees and 736 rows for 184 degrees are 4 pixels a degree. Cutting 2 x
    // 4 = 8 rows from the top and keeping 720 leaves 180 degrees.
    static QString earthDataUrl() {
        // The picture's frame reaches two degrees past each pole; the page wants 90 to 90.
        const QImage earth = makeWorldMapPicture(systemEarthImagePath(), QSize(1440, 736)).copy(0, 8, 1440, 720);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        earth.save(&buffer, "JPEG", 85);
        return QStringLiteral("data:image/jpeg;base64,") + QString::fromLatin1(bytes.toBase64());
    }

    QWebEngineProfile* profile_ = nullptr;
    LocalOnly* interceptor_ = nullptr;
    QWebEngineView* view_ = nullptr;
    GuardedPage* page_ = nullptr;
    QWebChannel* channel_ = nullptr;
    MapCaptionBridge* bridge_ = nullptr;
    bool ready_ = false;
};

}  // namespace

std::unique_ptr<MapPage> makeWebEnginePage(QWidget* parent, QString* whyNot) {
    // Comes before any engine object is made, because starting the engine as root would end the
    // process instead of returning an error.
    if (!webEngineCanRun(whyNot)) return nullptr;
    initWebMapResource();
    return std::make_unique<WebEngineMapPage>(parent);
}

}  // namespace zent
