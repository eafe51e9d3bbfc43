#pragma once

// Time limits of a session, in milliseconds. A wait that passes one fails and, where a reply was
// still owed, closes the control connection so that no late reply answers a later command.
struct TFTPTimeLimits {
    int ConnectMs = 20000;      // name lookup aside: the TCP connect to the server
    int ReplyMs = 60000;        // each reply, from the moment its command went out
    int DataConnectMs = 20000;  // the server connecting back to the data port
    int DataIdleMs = 60000;     // no byte moving over an open data connection
};
