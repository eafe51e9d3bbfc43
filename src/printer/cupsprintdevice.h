#pragma once

#include "jobs/printdevice.h"

#include <QPrinter>

#include <memory>

// A printer of the system's print service (CUPS), printed to through Qt. Create and use it on the
// thread that prints.
class CupsPrintDevice : public PrintDevice {
public:
    // The named printer, or the system's default one when name is empty. Null when there is no such
    // printer (no print service, no queue, or no default).
    static std::unique_ptr<CupsPrintDevice> open(const QString& name = {});
    // Whether printing has anywhere to go: the named printer, or a default one, exists.
    static bool exists(const QString& name = {});

    int countQueue(int limit) override;
    QSize printableSize(bool landscape) override;
    bool printSheet(const PrintSheet& sheet) override;

    QString queueName() const;

private:
    struct Key {
        explicit Key() = default;
    };

public:
    CupsPrintDevice(Key, const class QPrinterInfo& info);

private:
    QPrinter m_printer;
};
