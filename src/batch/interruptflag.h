#pragma once

// Ctrl-C as a cancel request: the first SIGINT sets the flag, a second one ends the process.
void installInterruptFlag();
bool interruptRequested();
