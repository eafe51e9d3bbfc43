/*
 * One QPrinter carries every setting of the device. printableSize and printSheet both set the
 * orientation on it, so a size asked for in landscape matches a sheet later drawn in landscape.
 * open and exists resolve an empty name to the default printer. The Key passkey limits
 * construction to open, while make_unique can still reach the public constructor.
 */
#include "printer/cupsprintdevice.h"

#include "printer/pictureimage.h"

#include <QPainter>
#include <QPrinterInfo>

#include <cups/cups.h>

namespace {

QPrinterInfo printerNamed(const QString& name) {
    return name.isEmpty() ? QPrinterInfo::defaultPrinter() : QPrinterInfo::printerInfo(name);
}

}  // namespace

std::unique_ptr<CupsPrintDevice> CupsPrintDevice::open(const QString& name) {
    const QPrinterInfo info = printerNamed(name);
    if (info.isNull())
        return nullptr;
    return std::make_unique<CupsPrintDevice>(Key{}, info);
}

bool CupsPrintDevice::exists(const QString& name) {
    return !printerNamed(name).isNull();
}

CupsPrintDevice::CupsPrintDevice(Key, const QPrinterInfo& info) : m_printer(info, QPrinter::HighResolution) {
    m_printer.setCopyCount(1);
}

// For example "office/duplex" gives "office"; a name without a slash stays whole.
QString CupsPrintDevice::queueName() const {
    // An instance of a queue is named "queue/instance"; the jobs belong to the queue.
    return m_printer.printerName().section(u'/', 0, 0);
}

int CupsPrintDevice::countQueue(int limit) {
    cups_job_t* jobs = nullptr;
    // cupsGetJobs gives the number of active jobs, or a negative value on failure. The list is
    // freed either way, and a failure counts as an empty queue; 7 jobs with limit 5 give 5.
    const int count = cupsGetJobs(&jobs, queueName().toUtf8().constData(), 0, CUPS_WHICHJOBS_ACTIVE);
    cupsFreeJobs(count > 0 ? count : 0, jobs);
    if (count < 0)
        return 0;
    return count < limit ? count : limit;
}

QSize CupsPrintDevice::printableSize(bool landscape) {
    m_printer.setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    return m_printer.pageRect(QPrinter::DevicePixel).toRect().size();
}

bool CupsPrintDevice::printSheet(const PrintSheet& sheet) {
    // The copy count is reset for every sheet, so each call prints exactly one page.
    m_printer.setCopyCount(1);
    m_printer.setDocName(sheet.title);
    m_printer.setPageOrientation(sheet.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    QPainter painter;
    if (!painter.begin(&m_printer))
        return false;
    const PrintRect& r = sheet.target;
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    // With smoothing off, the picture is scaled to the target rectangle by nearest pixels. imageOf
    // shares the sheet's bytes, which outlive the drawing.
    painter.drawImage(QRect(r.left, r.top, r.right - r.left, r.bottom - r.top), imageOf(sheet.picture));
    return painter.end();
}
