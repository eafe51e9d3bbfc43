/*
 * Returns the version string the build defines as VANTORIX_VERSION.
 */
#include "core/programversion.h"

const char* programVersion() {
    return VANTORIX_VERSION;
}
