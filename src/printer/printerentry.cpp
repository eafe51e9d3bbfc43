/*
 * The module's two C entry points, each handing a new object to the caller. The static_asserts
 * keep their signatures equal to the pointer types the loader casts to.
 */
#include "printer/printerentry.h"

#include "printer/cupsprintdevice.h"

#include <QGuiApplication>

#include <memory>

#define VANTORIX_EXPORT extern "C" __attribute__((visibility("default")))

// Printing paints sheets but shows nothing: Qt paints off screen, with or without a display.
VANTORIX_EXPORT QCoreApplication* vantorix_printer_application(int* argc, char** argv) {
    // A platform already chosen through the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    return std::make_unique<QGuiApplication>(*argc, argv).release();
}

VANTORIX_EXPORT PrintDevice* vantorix_printer_open(const QString* name) {
    // name must not be null; an empty string opens the default printer.
    return CupsPrintDevice::open(*name).release();
}

static_assert(std::is_same_v<decltype(&vantorix_printer_application), VantorixPrinterApplication>);
static_assert(std::is_same_v<decltype(&vantorix_printer_open), VantorixPrinterOpen>);
