#pragma once

// The interface of the keychain module, a library the program loads only when it needs a password
// from the desktop's secret store. Plain C, so that the two sides share no C++ or Qt objects. Keys
// and secrets are UTF-8, each call returns once the store answered.

extern "C" {

// What a call found; the values of SecretStore::Answer.
enum VantorixSecretAnswer { VantorixSecretFound = 0, VantorixSecretAbsent = 1, VantorixSecretNoAnswer = 2 };

// Receives the secret a read found.
using VantorixSecretSink = void (*)(void* context, const char* secret, int length);

// Reads the secret under key; sink is called only when the answer is VantorixSecretFound.
using VantorixReadSecret = int (*)(const char* key, VantorixSecretSink sink, void* context);
// Stores secret under key, shown under label; 1 once the store confirmed it, else 0.
using VantorixWriteSecret = int (*)(const char* key, const char* secret, const char* label);
// Takes whatever is under key out of the store; 1 once the store confirmed that nothing is left.
using VantorixRemoveSecret = int (*)(const char* key);
}

#define VANTORIX_READ_SECRET "vantorix_read_secret_v1"
#define VANTORIX_WRITE_SECRET "vantorix_write_secret_v2"
#define VANTORIX_REMOVE_SECRET "vantorix_remove_secret_v1"
