// The exported functions of the keychain module.
#include "keychain/keychainmodule.h"
#include "keychain/keychainstore.h"

namespace {

QString text(const char* utf8) {
    return QString::fromUtf8(utf8);
}

}  // namespace

extern "C" {

// Each call builds its own KeychainStore and waits for its answer. The secret's bytes live only
// until sink returns, so the sink must copy them; the length excludes any terminating zero.
__attribute__((visibility("default"))) int vantorix_read_secret_v1(const char* key, VantorixSecretSink sink,
                                                                   void* context) {
    const SecretStore::Reading reading = KeychainStore().read(text(key));
    if (reading.answer == SecretStore::Answer::Found) {
        const QByteArray secret = reading.secret.toUtf8();
        sink(context, secret.constData(), int(secret.size()));
    }
    // The answer's value doubles as the VantorixSecretAnswer code, so Absent and NoAnswer reach
    // the caller without any call to sink.
    return int(reading.answer);
}

__attribute__((visibility("default"))) int vantorix_write_secret_v2(const char* key, const char* secret,
                                                                    const char* label) {
    // Only a confirmed write becomes 1.
    return KeychainStore().write(text(key), text(secret), text(label)) ? 1 : 0;
}

__attribute__((visibility("default"))) int vantorix_remove_secret_v1(const char* key) {
    return KeychainStore().remove(text(key)) ? 1 : 0;
}
}
