#include "batch/printerloader.h"

#include "jobs/printdevice.h"
#include "printer/printerentry.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <dlfcn.h>

namespace printerModule {
namespace {

VantorixPrinterApplication application = nullptr;
VantorixPrinterOpen opener = nullptr;

// The module lies beside the program. No application exists yet to ask where that is.
QString modulePath() {
    return QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath()).path() +
           QStringLiteral("/vantorix-printer.so");
}

}  // namespace

// Qt's painting libraries cannot be unloaded safely: the module stays in the process.
bool load(QString* error) {
    const QString path = modulePath();
    void* handle = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (handle) {
        application =
            reinterpret_cast<VantorixPrinterApplication>(dlsym(handle, VANTORIX_PRINTER_APPLICATION));
        opener = reinterpret_cast<VantorixPrinterOpen>(dlsym(handle, VANTORIX_PRINTER_OPEN));
    }
    if (application && opener)
        return true;
    *error = handle ? QStringLiteral("the printing module %1 lacks its entries").arg(path)
                    : QStringLiteral("the printing module cannot be loaded: %1")
                          .arg(QString::fromLocal8Bit(dlerror()));
    return false;
}

std::unique_ptr<QCoreApplication> makeApplication(int& argc, char** argv) {
    return std::unique_ptr<QCoreApplication>(application(&argc, argv));
}

std::unique_ptr<PrintDevice> open(const QString& name) {
    return std::unique_ptr<PrintDevice>(opener(&name));
}

}  // namespace printerModule
