#pragma once

#include <QString>

#include <memory>

class PrintDevice;
class QCoreApplication;

// The printing module, vantorix-printer.so in the program's folder, loaded once by the print command
// and kept for the rest of the process.
namespace printerModule {

// Loads the module; false, and the loader's reason in *error, when it cannot be loaded.
bool load(QString* error);
// The application painting needs. The module must be loaded.
std::unique_ptr<QCoreApplication> makeApplication(int& argc, char** argv);
// The named printer, or the default one when the name is empty; null when there is none. The module
// must be loaded.
std::unique_ptr<PrintDevice> open(const QString& name);

}  // namespace printerModule
