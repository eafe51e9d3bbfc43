#pragma once

// How a session opens its data connections. Automatic starts in active mode and turns passive,
// for the rest of the connection, when active mode fails; the other two never switch.
enum class TFTPDataMode { Automatic, Passive, Active };
