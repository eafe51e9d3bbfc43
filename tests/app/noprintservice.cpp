#include <QByteArray>

#include <gtest/gtest.h>

namespace {

// These tests see no printer of the machine: the print service is looked for at a socket that does
// not exist. Set before any test asks for a printer, since the print client keeps its first answer.
class NoPrintService : public ::testing::Environment {
public:
    void SetUp() override {
        qputenv("CUPS_SERVER", QByteArrayLiteral("/nonexistent/vantorix-tests/cups.sock"));
    }
};

[[maybe_unused]] ::testing::Environment* const noPrintService =
    ::testing::AddGlobalTestEnvironment(new NoPrintService);

}  // namespace
