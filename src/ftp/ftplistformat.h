#pragma once

// The layout of a LIST reply, taken from its first line. NoDetails is never detected; it names
// listings of bare names.
enum class TFTPListFormat { Dos, Unix, Vms, NoDetails, Unknown };
