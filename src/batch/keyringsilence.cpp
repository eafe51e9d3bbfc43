/*
 * Prints the single message that names a silent keyring as the cause of a missing password.
 */
#include "batch/keyringsilence.h"

#include "batch/consoleline.h"

void printKeyringSilence() {
    printLine(stderr,
              QStringLiteral(
                  "vantorix-batch: no password: the desktop keyring did not answer; use --password-file"));
}
