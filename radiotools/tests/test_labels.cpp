// Address labels: the address list laid out page after page inside 0.1 inch
// margins, shown in the mailing label preview, and printed to PDF.
#include "PrevPrint.h"
#include "PrntPrev.h"

#include "Dialogs.h"
#include "PdfText.h"
#include "TestApp.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

namespace radiotools {
namespace {

// Gives four lines per address, in which only the call and the house number change: addresses(3)
// is 12 lines, from K0ABC at 100 MAIN ST to K2ABC at 102 MAIN ST.
QStringList addresses(int n) {
    QStringList lines;
    for (int i = 0; i < n; ++i)
        lines << QStringLiteral("Amateur Radio Station K%1ABC").arg(i) << QStringLiteral("JOHN Q OPERATOR")
              << QStringLiteral("%1 MAIN ST").arg(100 + i) << QStringLiteral("SPRINGFIELD, OH 45501");
    return lines;
}

// Wires the label form to a preview whose device writes PDF into a temporary directory. A click on
// the form's preview button fills the preview's job, and the tests then measure its pages as
// images.
class LabelTest : public ::testing::Test {
protected:
    void SetUp() override {
        testApp();
        preview = std::make_unique<TPrintpreview>(dialogs);
        auto pdf = zent::PrinterDevice::pdf(dir.filePath(QStringLiteral("labels%1.pdf")), 100);
        // Taken before the move, because pdf is null afterwards. This pointer does not own the
        // device; it only lets a test look at the printed documents.
        device = pdf.get();
        preview->setDevice(std::move(pdf));
        form = std::make_unique<TPrtFm>(dialogs);
        form->setPreview(preview.get());
    }
    void TearDown() override { preview->close(); }

    QImage page(int n) const { return zent::test::jobPageImage(preview->job(), n); }
    static QRect inked(const QImage& image) { return zent::test::inkBox(image); }

    // Members are destroyed from the bottom up: the form goes before the preview it points to, and
    // both go before the dialogs they were built with.
    zent::ScriptedDialogs dialogs;
    QTemporaryDir dir;
    std::unique_ptr<TPrintpreview> preview;
    zent::PrinterDevice* device = nullptr;
    std::unique_ptr<TPrtFm> form;
};

TEST_F(LabelTest, StartsWithTheHeadingAndClearEmptiesIt) {
    EXPECT_EQ(form->Memo1->lines(), (QStringList{QStringLiteral("Callbook Addresses"), QString(), QString()}));
    form->Button2->click();
    EXPECT_TRUE(form->Memo1->text().isEmpty());
    // An empty list previews one empty page.
    form->PreviewBtn->click();
    EXPECT_TRUE(preview->isVisible());
    EXPECT_EQ(preview->job().pageCount(), 1);
    EXPECT_TRUE(inked(page(1)).isEmpty());
}

TEST_F(LabelTest, ShortListsFitOnePageFromTheTopLeftMargin) {
    form->Memo1->setLines(addresses(3));
    form->PreviewBtn->click();
    ASSERT_TRUE(preview->isVisible());
    EXPECT_EQ(preview->job().pageCount(), 1);
    EXPECT_EQ(preview->Panel2->caption(), QStringLiteral("Page 1 of 1"));
    const QRect ink = inked(page(1));
    // 0.1 inch at 100 pixels per inch, give or take the letters' own side bearing and leading.
    EXPECT_GE(ink.left(), 10);
    EXPECT_LE(ink.left(), 13);
    EXPECT_GE(ink.top(), 10);
    EXPECT_LE(ink.top(), 16);
}

TEST_F(LabelTest, LongListsRunOnToMorePagesInsideTheMargins) {
    form->Memo1->setLines(addresses(30)); // 120 lines
    form->PreviewBtn->click();
    const int pages = preview->job().pageCount();
    ASSERT_GE(pages, 3);
    EXPECT_EQ(preview->Panel2->caption(), QStringLiteral("Page 1 of %1").arg(pages));
    EXPECT_TRUE(preview->NextBtn->isEnabled());
    EXPECT_TRUE(preview->LastBtn->isEnabled());
    // The printable area is moved to the origin to match the page images, then shrunk by 10 pixels
    // a side, which is 0.1 inch at 100 pixels per inch.
    const QRect margin = QRect(QPoint(), preview->job().metrics().printable.size()).adjusted(10, 10, -10, -10);
    for (int p = 1; p <= pages; ++p) EXPECT_TRUE(margin.contains(inked(page(p)))) << "page " << p;
}

TEST_F(LabelTest, AFontTooLargeForThePageStopsWithAMessage) {
    // 1000 points is nearly 14 inches (1000 / 72), so a single line is already taller than a
    // Letter or A4 sheet.
    form->Memo1->setFont(QFont(QStringLiteral("Courier New"), 1000));
    form->PreviewBtn->click();
    EXPECT_FALSE(preview->isVisible());
    // Stops the test here if no dialog was shown, since the next lines dereference the record.
    ASSERT_NE(dialogs.last(), nullptr);
    EXPECT_EQ(dialogs.last()->kind, zent::DialogKind::Error);
    EXPECT_TRUE(dialogs.last()->text.contains(QLatin1String("does not fit")));
}

TEST_F(LabelTest, AddressesFromTheCallbookShowTheWindow) {
    // Hidden first, so that being visible afterwards can only come from addAddress.
    form->hide();
    form->addAddress({QStringLiteral(" "), QStringLiteral("Amateur Radio Station W1AW"), QStringLiteral(" ")});
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->Memo1->lines().mid(3, 3),
              (QStringList{QStringLiteral(" "), QStringLiteral("Amateur Radio Station W1AW"), QStringLiteral(" ")}));
    form->About1Click();
    EXPECT_EQ(dialogs.last()->text,
              QStringLiteral("Prints from the Callbook.  Add addresses from the Callbook module buttons."));
}

TEST_F(LabelTest, PrintedLabelsReadBackFromThePdf) {
    if (!zent::test::havePoppler()) GTEST_SKIP() << "poppler-utils not installed";
    form->Memo1->setLines(addresses(3));
    form->PreviewBtn->click();
    // The answer is queued before the click, because the print dialog asks for it while the click
    // is being handled.
    dialogs.answerNextPrint(zent::PrintChoice{});
    preview->PrintBtn->click();
    ASSERT_EQ(device->documents().size(), 1);
    const QString pdf = device->documents().first();
    const QString text = zent::test::pdfPageText(pdf, 1);
    for (const QString& line : addresses(3)) EXPECT_TRUE(text.contains(line)) << line.toStdString();
    // As an image the text still starts 0.1 inch in from the sheet's corner.
    const QImage png = zent::test::pdfPageImage(pdf, 1, 100, dir.filePath(QStringLiteral("labels")));
    ASSERT_FALSE(png.isNull());
    const QRect ink = inked(png);
    // The tolerances allow 7 to 13 pixels from the left and 8 to 16 from the top, as letters do
    // not fill their boxes to the edge.
    EXPECT_NEAR(ink.left(), 10, 3);
    EXPECT_NEAR(ink.top(), 12, 4);
}

} // namespace
} // namespace radiotools
