#pragma once

// Tells the user on standard error that a stored password was wanted and the desktop's keyring did not
// answer, so that a refused login that follows has its cause named.
void printKeyringSilence();
