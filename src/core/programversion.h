#pragma once

// The version of the programs, as the build gives it ("1.0").
const char* programVersion();
