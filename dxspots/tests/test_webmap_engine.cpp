// The web map's page in the real web engine, off screen: it loads, takes a
// marker, refuses other addresses and offers the page nothing but the caption.
#include "Dialogs.h"
#include "WebMap.h"
#include "WebMapPage.h"
#include "WebMapScripts.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QWebEnginePage>
#include <QWebEngineView>

using namespace zent;

// The engine library frees some of its own objects through a base type's
// sized delete, which the address sanitizer reports from inside the library;
// that check is off for this program alone (the rest of the sanitizer stays on).
extern "C" const char* __asan_default_options() { return "new_delete_type_mismatch=0"; }

namespace {

template <class Pred>
bool waitFor(Pred done, int ms = 30000) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    return done();
}

QVariant evaluate(QWebEnginePage* page, const QString& script) {
    QVariant result;
    bool done = false;
    page->runJavaScript(script, [&](const QVariant& v) {
        result = v;
        done = true;
    });
    waitFor([&] { return done; }, 10000);
    return result;
}

}  // namespace

TEST(WebMapEngine, LocalPageMarkersGuardAndCaption) {
    // Tests run as root here; the engine only starts as root with its sandbox
    // switched off, which this test does for its own local page alone.
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    static int argc = 1;
    static char name[] = "test_webmap_engine";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);   // never destroyed, as the engine's context outlives it
    QString why;
    if (!webEngineCanRun(&why)) GTEST_SKIP() << why.toStdString();

    QTemporaryDir dir;
    ScriptedDialogs dialogs;
    TDXfunctionsMap map(dialogs, dir.path() + QLatin1Char('/'));
    map.Edit1->setText(QStringLiteral("38.8964"));
    map.Edit2->setText(QStringLiteral("-77.0262"));
    map.show();
    ASSERT_NE(map.page(), nullptr);
    ASSERT_TRUE(waitFor([&] { return map.page()->ready(); })) << "the page did not load";
    EXPECT_TRUE(map.PanMapAction->isEnabled());
    auto* view = qobject_cast<QWebEngineView*>(map.page()->view());
    ASSERT_NE(view, nullptr);
    QWebEnginePage* page = view->page();

    map.Button3->click();   // marker and centring
    EXPECT_EQ(evaluate(page, QStringLiteral("map.overlays.length")).toInt(), 1);
    EXPECT_EQ(evaluate(page, QStringLiteral("map.overlays[0].label")).toString(), QStringLiteral("test"));
    EXPECT_NEAR(evaluate(page, QStringLiteral("map.center.lng")).toDouble(), -77.0262, 1e-9);
    EXPECT_EQ(evaluate(page, QStringLiteral("map.zoom")).toInt(), 11);

    // Other addresses are refused, whether the page or the program asks.
    evaluate(page, QStringLiteral("location.href = 'https://example.invalid/'; 1"));
    page->load(QUrl(QStringLiteral("file:///etc/hostname")));
    QCoreApplication::processEvents();
    waitFor([] { return false; }, 1500);
    EXPECT_EQ(page->url(), QUrl(webMapPageUrl()));
    EXPECT_EQ(evaluate(page, QStringLiteral("typeof map")).toString(), QStringLiteral("object")) << "still our page";
    EXPECT_FALSE(evaluate(page, QStringLiteral("window.open('https://example.invalid/') !== null")).toBool());

    // The channel offers the caption setter and, from the base object, a
    // deleteLater that the channel refuses for registered objects; the rest
    // are the channel script's own helpers.
    ASSERT_TRUE(waitFor([&] { return evaluate(page, QStringLiteral("external !== null")).toBool(); }, 10000));
    const QString methods = evaluate(page, QStringLiteral(
        "Object.keys(external).filter(function (k) { return typeof external[k] === 'function' && k.indexOf('(') < 0; })"
        ".sort().join(',')")).toString();
    EXPECT_EQ(methods, QStringLiteral("deleteLater,propertyUpdate,setCaption,signalEmitted,unwrapProperties,unwrapQObject"));
    evaluate(page, QStringLiteral("external.deleteLater(); 1"));
    waitFor([] { return false; }, 500);
    evaluate(page, QStringLiteral("external.setCaption('x'.repeat(500) + '\\n'); 1"));
    ASSERT_TRUE(waitFor([&] { return map.windowTitle().startsWith(QLatin1Char('x')); }, 5000)) << "the bridge survived";
    EXPECT_EQ(map.windowTitle().size(), webmap::kMaxPageCaption);
}
