#pragma once
// Where printed documents go: the system printer, or PDF files.
//
// The preview prints through this interface, so tests print to PDF files
// (one file per document) and never reach a real printer.
#include "PageMetrics.h"

#include <QPainter>
#include <QPrinter>
#include <QString>
#include <QStringList>

#include <memory>

namespace zent {

class PrintDevice {
public:
    virtual ~PrintDevice() = default;

    // The sheet as the device has it now.
    virtual PageMetrics metrics() const = 0;
    virtual void setOrientation(QPageLayout::Orientation orientation) = 0;
    virtual void setPageSize(const QPageSize& size) = 0;
    // What the print and printer setup dialogs work on.
    virtual QPrinter* printer() = 0;

    // One document: begin, a painter for its pages, newPage between pages, end.
    virtual bool begin(const QString& title) = 0;
    virtual bool newPage() = 0;
    virtual QPainter* painter() = 0;
    virtual bool end() = 0;
    // Drops a document in progress (nothing comes out).
    virtual void abort() = 0;
    virtual bool active() const = 0;
};

// A QPrinter: the system's default printer, or PDF output.
class PrinterDevice : public PrintDevice {
public:
    // The default printer of the system.
    PrinterDevice();
    // PDF files at `dpi` on US Letter with no unprintable border;
    // `pattern` names document n by its "%1" (numbered from 1).
    static std::unique_ptr<PrinterDevice> pdf(const QString& pattern, int dpi = 300);

    PageMetrics metrics() const override;
    void setOrientation(QPageLayout::Orientation orientation) override;
    void setPageSize(const QPageSize& size) override;
    QPrinter* printer() override { return &printer_; }
    bool begin(const QString& title) override;
    bool newPage() override;
    QPainter* painter() override { return painter_.isActive() ? &painter_ : nullptr; }
    bool end() override;
    void abort() override;
    bool active() const override { return painter_.isActive(); }

    // The files of the documents finished so far (PDF output only).
    const QStringList& documents() const { return documents_; }

private:
    QPrinter printer_{QPrinter::HighResolution};
    QPainter painter_;
    QString pattern_;
    QStringList documents_;
};

} // namespace zent
