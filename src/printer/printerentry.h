#pragma once

// What the printing module (vantorix-printer.so) offers. vantorix-batch loads it only to print, so that
// its other commands, and the helper processes, start without Qt's painting libraries and the print
// service's client. Both entries hand their result to the caller, who owns it.

class PrintDevice;
class QCoreApplication;
class QString;

#define VANTORIX_PRINTER_APPLICATION "vantorix_printer_application"
#define VANTORIX_PRINTER_OPEN "vantorix_printer_open"

// A QGuiApplication, painting off screen unless a platform was chosen; argc must outlive it.
using VantorixPrinterApplication = QCoreApplication* (*)(int* argc, char** argv);
// The named printer, or the default one when the name is empty; null when there is none.
using VantorixPrinterOpen = PrintDevice* (*)(const QString* name);
